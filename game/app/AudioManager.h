// Sounds of the game (merge, load, clicks) and the combo window. Inert until its feature lands.
#pragma once

#include "engine/runtime/Component.h"

namespace game {

class AudioManager : public eng::Component {
 public:
  static inline AudioManager* instance = nullptr;

  void OnMIX() {}
  void OnCreateBox() {}
  void OnClickBtn() {}
  void OnSuccess() {}
  void OnGameOver() {}

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace game
