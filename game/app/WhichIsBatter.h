// Editor switches choosing between UI variants. Only `whichOnes` is read: with chooseOne the level-mode
// universal-cube button is shown (GameManager::StartInit). `sHOW_MAP` and `mapShop_btn` are kept as the
// scene sets them.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/ProcessInstance.h"

namespace game {

enum class whichOne { noChoose = 0, chooseOne = 1, chooseTwo = 2 };
enum class SHOW_MAP { notShow = 0, show = 1 };

class WhichIsBatter : public eng::ProcessInstance<WhichIsBatter> {
 public:
  whichOne whichOnes = whichOne::noChoose;
  SHOW_MAP sHOW_MAP = SHOW_MAP::notShow;
  eng::ObjectRef mapShop_btn;
};

}  // namespace game
