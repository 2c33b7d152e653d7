// The islands of the scene-building game: one per scene, each in its own theme, made the same way every
// time from the scene's number.
//
//   scene 1  meadow village   (owned from the start: no building parts)
//   scene 2  harbour          scene 3  snow village    scene 4  desert oasis
//   scene 5  lantern town     scene 6  candy land      scene 7  sky garden
//
// Scenes 2 ... 7 carry 12 to 20 building parts in build order, the first 3 to 5 of them a fence across the
// lane's far end. Layouts are plain numbers (IslandLayout.h) and cost well under a millisecond each;
// meshes are made from them only where something draws (IslandMesh.h).
#pragma once

#include <string>

#include "game/content/island/IslandLayout.h"

namespace game {

class Islands {
 public:
  static constexpr int kCount = 7;

  // Makes the layout of scene 1 ... kCount afresh; an empty layout (scene 0, no pieces) for any other number.
  static IslandLayout Make(int scene);
  // The same, made once per process and kept (safe from any thread).
  static const IslandLayout& Layout(int scene);

  static int PartCount(int scene) { return static_cast<int>(Layout(scene).parts.size()); }
  static int FenceCount(int scene) { return Layout(scene).fence; }
};

}  // namespace game
