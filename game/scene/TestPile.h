// A resting pile of numbered cubes beyond the red line, for measuring a busy lane: benchmarks and the
// game's --pile runs (frame cost on the desktop and in a page). Rows of six, in layers of 60; values 2 to
// 32 by (row * 7 + column) mod 5, so no two touching cubes of a layer share a value and a single layer
// stays as placed. The cubes never end the session (canover is off); the rules still run on them.
#pragma once

namespace game {

class GameManager;

class TestPile {
 public:
  // Places `cubes` cubes into the shoot pool of a started session, the first row at local z `nearZ`.
  static void Place(GameManager& gm, int cubes, float nearZ = -18.5f);
};

}  // namespace game
