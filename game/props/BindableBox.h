// An obstacle that can carry a binding (the ice cube and the sealed cube): the level builder binds it with
// InitKunBang(1), which lays the binding's decoration over it; the obstacle decides when the binding is
// freed.
#pragma once

#include "game/props/ObstacleBox.h"

#include <string>
#include <vector>

namespace game {

class BindableBox : public ObstacleBox {
 public:
  bool haveKunBang = false;
  int kunbangType = 0;
  std::vector<std::string> typeItems;  // binding templates by kind; entry 0 is also the loose binding

  void InitKunBang(int type) override;
  void Report(nlohmann::json& out) const override;

 protected:
  using ObstacleBox::ObstacleBox;
  // A loose binding of kind 1 at the obstacle's place, with the flash.
  void ReleaseBinding();
};

}  // namespace game
