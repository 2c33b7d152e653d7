/*
 * Takes the real window size into the fields before classifying; headless, the size already set
 * there is classified.
 */
#include "game/app/Device.h"

#include "engine/render/Screen.h"
#include "engine/runtime/World.h"

namespace game {

void Device::OnSceneLoaded() {
  BindInstance();
  if (!world().headless()) {
    screenWidth = eng::Screen::Width();
    screenHeight = eng::Screen::Height();
  }
  Classify(screenWidth, screenHeight);
}

}  // namespace game
