// Where one board lies and how it is mirrored: the lane in the local coordinates of the container that
// holds the board's cubes, and the mirror constant C of that board (see MirrorMapping.h).
//
// The lane comes from the scene settings as plain numbers (x within the half width, y from the floor to
// the lid, z from the far end to behind the launcher), so this code needs nothing of the scene. Cubes may
// stray a little beyond the lane while flying or bouncing, so both ends accept positions up to kLaneMargin
// outside it; anything farther is a fault or a hostile text.
#pragma once

#include "game/net/MirrorMapping.h"
#include "game/net/PositionBox.h"

namespace game {

inline constexpr float kLaneMargin = 10.0f;

struct BoardSpace {
  PositionBox lane;
  float mirror = kTwoSceneMirror;

  // Where the own cubes may be, in the container's local coordinates.
  PositionBox OwnBox() const { return lane.Widened(kLaneMargin); }
  // Where the cubes of the other player's texts may be: the other player's lane as it is written, that is
  // mirrored into this side's view.
  PositionBox PeerBox() const { return MirrorBox(lane, mirror).Widened(kLaneMargin); }
};

}  // namespace game
