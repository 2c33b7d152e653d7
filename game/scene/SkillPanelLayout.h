// The opening-skill panel (the controller's skillPanel): a dialog over a dim backdrop that opens with its
// animator's "open" (skillPanelAnim), a ribbon "开局技能", the banner of the first unlock (tioaofu, over the
// card), three skill cards in one place of which the panel shows one (sk_1 bonus, sk_2 elastic, sk_3
// shrink), each with its picture, name, what it does and two buttons that take it: free ("noadbtn1" ...,
// the controller's noadbtns) or with the video mark ("haveadbtn1" ..., haveadbtns); and the close button
// "CloseSkillBtn" that starts the game without a skill.
#pragma once

namespace eng::ui {
class PanelBuilder;
}

namespace game {

class GameManager;

class SkillPanelLayout {
 public:
  static void Build(eng::ui::PanelBuilder& canvas, GameManager& gm);
};

}  // namespace game
