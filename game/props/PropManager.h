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
};

}  // namespace game
