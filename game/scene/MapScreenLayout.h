// The scene screen's panel, as an editor would hold it, wired to MapManager's fields: a canvas group of
// its own over the menu (faded in as the camera moves onto the island), the scene's name on a ribbon with
// the page markers under it, the browse arrows at the sides, the lock over a locked island, and at the
// bottom the info card (the state circle with its build ring and text, the unlock or build bar with its
// numbers and task, the unlock, boost and trial buttons) over the back / use button.
//
//   top      ribbon (map_nameText), page markers (pointParent: one "MapPoint" per scene)
//   middle   left_Arrow, right_Arrow, locker; the island itself is the world's
//   bottom   infoPanel: circelImg + fillBuildAmount + map_infoText | unlockProgressBar or buildProgressBar
//            (buildTipText, buildValuText) | unlockItBtn, addUnlockBtn (addUnlckShow), addBuildBtn, tiyanBtn;
//            backBtn / chooseBtn under it
#pragma once

namespace eng {
class World;
}
namespace eng::ui {
class PanelBuilder;
}

namespace game {

class MapManager;

class MapScreenLayout {
 public:
  // The template of a page marker: a dot whose bool "show" marks the scene shown.
  static constexpr const char* kPoint = "MapPoint";
  static constexpr float kPointSpacing = 58.0f;

  static void Build(eng::World& world, eng::ui::PanelBuilder& canvas, MapManager& map);
};

}  // namespace game
