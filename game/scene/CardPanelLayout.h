// The prop manager's card panel: the card that slides down from above the screen to offer the revive (and,
// with the props, the rescue). A white card under a red ribbon title (t2 "复活机会" for the revive, t1 for
// the rescue, each with its line of explanation), the offer's picture with its amount, the offer button
// with the video mark and the button's own countdown strip, the card's countdown bar, the note that an ad
// follows, and a close mark that gives the offer up. Every reference of PropManager's card is wired here.
#pragma once

namespace eng::ui {
class PanelBuilder;
}

namespace game {

class PropManager;

class CardPanelLayout {
 public:
  static void Build(eng::ui::PanelBuilder& canvas, PropManager& props);
};

}  // namespace game
