// The local test ad network's full-screen "video" panel (AdVideoPanel) on the UI canvas:
//
//   top          the "广告" mark (left), the countdown pill and the close button "AdCloseBtn" (right)
//   centre       the clip: a sky-blue frame with a title, the climbing cube, bouncing cubes, a slogan and a
//                play button, a progress bar under it; the "reward earned" badge over its lower part
//   bottom       the hint line
//
// The panel covers the whole canvas, catches every press, and is inactive until an ad opens it.
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class AdVideoPanel;

class AdPanelLayout {
 public:
  static AdVideoPanel& Build(eng::World& world, eng::GameObject& canvas);
};

}  // namespace game
