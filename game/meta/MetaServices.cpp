/*
 * The shared instance is created on the first call and then kept.
 */
#include "game/meta/MetaServices.h"

namespace game {

const std::shared_ptr<MetaServices>& MetaServices::None() {
  static const std::shared_ptr<MetaServices> none = std::make_shared<MetaServices>();
  return none;
}

}  // namespace game
