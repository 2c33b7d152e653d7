// Prop counters and reward offers. Inert until its feature lands.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class PropManager : public eng::Component {
 public:
  bool flyinnow = false;
  bool fullovernow = false;
  bool over = false;
  bool on2048 = false;

  // Per-game reset at every start of play.
  void ResetAready() {}
  // A big merge's offer flying in (merge offer or launch-pool offer for that value).
  void TriggerFlyIn(int /*size*/) {}

  // Rewards of rewarded videos (the ad controller calls them when a video was watched). Inert until their
  // offers land.
  void AdBack() {}               // the fly-in offer: 2 universal cubes or 2 bombs
  void AdBack2() {}              // the rescue card
  void AdBackBomb() {}           // 1 bomb
  void AdBackWan() {}            // 1 universal cube
  void AdBack248Card() {}        // 1 clear card
  void AdBack888() {}            // the revive card
  void OnUpGradePoolAdBack() {}  // the upgraded launch pool
  // Every closed ad: closes the fly-in panel and clears its pending offers.
  void OnCloseAdCheckNoBug() {}
};

}  // namespace game
