// What happens in the presentation demo over time, as a component of the world: the background music
// loops; every 0.4 s a cube of the pile merges (it pops, flashes, the next note of the merge ladder plays,
// the score and the target bar go up); half a second after the eighth merge the game is over and the result panel opens with
// a revive countdown. Its buttons work: "复活" revives (a celebration, the game goes on), "再来一局" and
// the close button start again from a fresh score. Every button press clicks.
#pragma once

#include "engine/runtime/Component.h"

namespace eng {
class AudioSource;
}
namespace game {
class ContentLibrary;
}

namespace demo {

class DemoHud;
class DemoLane;

struct DemoTimings {
  float mergeEvery = 0.4f;   // seconds between two merges
  int mergesPerGame = 8;     // merges before the game is over
  float gameOverDelay = 0.5f;  // seconds from the last merge to the result panel
  float countdown = 6.0f;    // seconds the revive offer lasts
};

class DemoDirector final : public eng::Component {
 public:
  DemoDirector(DemoLane& lane, DemoHud& hud, game::ContentLibrary& content, eng::AudioSource& music,
               eng::AudioSource& effects, DemoTimings timings = {});

  int score() const { return score_; }
  int merges() const { return merges_; }
  int totalMerges() const { return totalMerges_; }
  int clicks() const { return clicks_; }

  void Start() override;
  void Update() override;

 private:
  void Merge();
  void GameOver();
  void Resume(bool fresh);
  void Click(const char* button);

  DemoLane& lane_;
  DemoHud& hud_;
  game::ContentLibrary& content_;
  eng::AudioSource& music_;
  eng::AudioSource& effects_;
  DemoTimings timings_;

  int score_ = 776;
  int best_ = 4096;
  int merges_ = 0;        // in this game
  int totalMerges_ = 0;
  int clicks_ = 0;
  int shots_ = 4;         // the lane's shot counter, one more per merge
  int ladder_ = 0;        // next note of the merge ladder, 0 … 9
  int nextCube_ = 0;
  float sinceMerge_ = 0.0f;
  float countdownLeft_ = 0.0f;
};

}  // namespace demo
