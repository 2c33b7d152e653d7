// The prop manager's two sliding panels and the offer's action they share. A panel's place is the lower edge
// of its card, so a panel parked at `devicePos` is wholly above the screen:
//
//   cardPanel    the card that slides down from above the screen to offer the revive or the rescue: a white
//                card under a red ribbon title (t2 "复活机会" for the revive, t1 "救援来了" for the rescue, each
//                with its line of explanation), the offer's action, the card's countdown bar, and a close mark
//                that gives the offer up
//   flyInPanel   the merge offer: "恭喜达成了{0}" on its ribbon (achieveText), the prize (propIcon with its
//                amount achieveCountText), and the offer's action
//   offerAction  the picture of what the button gives (propIcon2) with its amount (achieveCountTextDown), the
//                offer button "btn" with the video mark (adimg) or the free mark (adimg2) and its own
//                countdown strip (btnFillc), and the note that an ad follows (thisTimeShowText); it sits on the
//                panel of the offer that is open (each panel has its slot)
//
// Every reference of PropManager's panels is wired here.
#pragma once

namespace eng::ui {
class PanelBuilder;
}

namespace game {

class PropManager;

class CardPanelLayout {
 public:
  static constexpr float kWidth = 860.0f;
  static constexpr float kActionHeight = 240.0f;

  static void Build(eng::ui::PanelBuilder& canvas, PropManager& props);
};

}  // namespace game
