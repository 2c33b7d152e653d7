// Scene 1, the meadow village: the island every player starts on, complete from the first launch. Green
// lawns round a pond, cream cottages under red and orange roofs, a windmill, sheep, a white picket fence.
#include "game/content/island/IslandKit.h"
#include "game/content/island/IslandThemes.h"

namespace game::islands {

namespace {

using S = IslandShape;
using namespace paint;

void Windmill(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 2.0f);
  IslandPiece& body = k.Stand(S::Cone, base, {3.0f, 5.6f, 3.0f}, Wall);
  body.segments = 8;
  body.detail = 0.62f;
  k.Stand(S::Cone, base + glm::vec3(0, 5.6f, 0), {2.4f, 1.6f, 2.4f}, Roof).segments = 8;
  k.Stand(S::Box, base + glm::vec3(0, 0, 1.2f), {0.8f, 1.2f, 0.3f}, Door);
  const glm::vec3 hub = base + glm::vec3(0, 4.9f + IslandKit::kGround, 1.45f);
  // A quarter turn about X lays the upright cylinder along Z, so its height of 0.4 becomes the
  // hub's depth.
  k.Add(S::Cylinder, hub, {0.5f, 0.4f, 0.5f}, Trim, {90, 0, 0}).segments = 10;
  for (int i = 0; i < 4; ++i) {
    // The sails point at 20, 110, 200 and 290 degrees. Each is turned by the angle it is placed
    // at, so its length lies along its own spoke: 3.4 long about 1.9 covers 0.2 to 3.6 from the
    // hub. Its spar is 0.1 longer at both ends.
    const float a = 20.0f + 90.0f * static_cast<float>(i);
    const float r = glm::radians(a);
    k.Add(S::Box, hub + glm::vec3(std::cos(r) * 1.9f, std::sin(r) * 1.9f, 0.25f), {3.4f, 0.7f, 0.08f}, Accent1, {0, 0, a});
    k.Add(S::Box, hub + glm::vec3(std::cos(r) * 1.9f, std::sin(r) * 1.9f, 0.2f), {3.6f, 0.12f, 0.14f}, Trim, {0, 0, a});
  }
}

void Sheep(IslandKit& k, glm::vec3 base, float yaw) {
  k.Shade(base, 0.7f);
  IslandPiece& wool = k.Stand(S::Blob, base + glm::vec3(0, 0.35f, 0), {1.3f, 0.9f, 0.9f}, Accent2, {0, yaw, 0});
  wool.detail = 0.25f;
  // Each sheep draws its own seed, so no two need share the same lumps.
  wool.seed = k.Seed();
  wool.segments = 6;
  const float r = glm::radians(yaw);
  // This is +X turned by yaw about Y, matching the turn given to the wool; a yaw of 30 looks along
  // about (0.87, 0, -0.5).
  const glm::vec3 ahead{std::cos(r), 0, -std::sin(r)};
  k.Stand(S::Blob, base + ahead * 0.7f + glm::vec3(0, 0.62f, 0), {0.45f, 0.42f, 0.4f}, Accent3).segments = 6;
  // (-ahead.z, 0, ahead.x) is ahead turned by a right angle, so the legs stand 0.35 fore and aft
  // and 0.25 to either side whatever the yaw.
  for (float s : {-1.0f, 1.0f})
    for (float f : {-0.35f, 0.35f})
      k.Stand(S::Cylinder, base + ahead * f + glm::vec3(-ahead.z, 0, ahead.x) * (0.25f * s), {0.12f, 0.4f, 0.12f}, Accent3)
          .segments = 5;
}

}  // namespace

// Nothing here is put inside a Part, so the whole village belongs to the ground and shows in
// colour from the start; hence the 0 given to Finish.
IslandLayout MeadowVillage() {
  IslandKit k(1, "meadow village");
  k.StandardLand();

  // The pond and the path through the village.
  k.Patch({-11.5f, -57}, {7.5f, 5.5f}, WaterDeep, 0.002f);
  // Smaller and slightly higher than the deep water, which is left showing as a rim.
  k.Patch({-11.5f, -57}, {6.3f, 4.4f}, Water, 0.004f);
  k.Patch({0, -57}, {2.6f, 16}, Path, 0.003f, false);
  k.Patch({0, 3}, {12, 5}, Path, 0.003f);
  for (int i = 0; i < 3; ++i) k.Rock({-14.8f + 1.2f * static_cast<float>(i), 0, -54.2f - 0.6f * static_cast<float>(i)}, 0.7f);

  // Cottages, the windmill and a barn.
  IslandKit::House h;
  // One House is changed step by step, so each cottage inherits what the earlier ones set: the
  // fourth is still 2.8 wide and has the chimney. Reordering these blocks changes the houses.
  h.chimney = true;
  k.MakeHouse({-5.6f, 0, -53}, h);
  h.roof = RoofAlt;
  h.wall = WallAlt;
  h.width = 3.4f;
  k.MakeHouse({5.4f, 0, -53.4f}, h);
  h.roof = Roof;
  h.wall = Wall;
  h.width = 2.8f;
  h.yaw = 12;
  k.MakeHouse({-4, 0, -61}, h);
  h.yaw = -10;
  h.roof = RoofAlt;
  k.MakeHouse({5, 0, -60.5f}, h);
  // Back to the defaults, so the chimney and yaw of the cottages do not carry over to the barn.
  h = {};
  h.width = 4.4f;
  h.depth = 3.2f;
  h.height = 2.8f;
  h.wall = Roof;
  h.roof = Trunk;
  h.roofHeight = 1.8f;
  h.windows = 0;
  k.MakeHouse({-1, 0, -67}, h);
  Windmill(k, {12.5f, 0, -56});

  // A picket fence at the lane's far end and round the pond.
  IslandKit::FenceStyle picket;
  picket.post = White;
  picket.rail = White;
  // The two runs stop at -1.6 and 1.6, leaving a gap of 3.2 for the path.
  k.Fence({-11.2f, 0, -49.4f}, {-1.6f, 0, -49.4f}, picket);
  k.Fence({1.6f, 0, -49.4f}, {11.2f, 0, -49.4f}, picket);

  Sheep(k, {8.5f, 0, -66}, 30);
  Sheep(k, {13.5f, 0, -64}, 160);
  Sheep(k, {-13.5f, 0, -63}, -20);

  // Trees and bushes along the lane's sides and round the village.
  for (int i = 0; i < 6; ++i) {
    // The sides are staggered by 4: at i = 0 the left has a tree at -4 and a bush at -8, the right
    // a bush at -4 and a tree at -8.
    const float z = -4.0f - 8.0f * static_cast<float>(i);
    k.Tree({-14.6f + k.Random(-0.6f, 0.6f), 0, z}, k.Random(3.6f, 4.6f));
    k.Tree({14.6f + k.Random(-0.6f, 0.6f), 0, z - 4}, k.Random(3.6f, 4.6f));
    k.Bush({-13.4f, 0, z - 4}, 0.8f);
    k.Bush({13.4f, 0, z}, 0.8f);
    k.Flowers({-15.0f, 0, z - 2}, 1.0f, 4);
    k.Flowers({15.0f, 0, z - 6}, 1.0f, 4);
  }
  k.Tree({-15.5f, 0, -50}, 4.4f);
  k.Tree({15.8f, 0, -49}, 4.2f);
  k.Tree({-8.5f, 0, -66}, 4.0f);
  k.Tree({9.5f, 0, -67.5f}, 4.6f);
  k.Tree({15.5f, 0, -60.5f}, 3.8f);
  for (float x : {-9.0f, -3.0f, 3.0f, 9.0f}) k.Bush({x, 0, 4.0f}, 0.7f);
  k.Flowers({-6, 0, 2.5f}, 1.6f, 8);
  k.Flowers({6, 0, 2.5f}, 1.6f, 8);
  k.Flowers({0, 0, -63.5f}, 1.3f, 6);
  // The lamps flank the path 1.1 beyond the gap in the fence.
  k.Lamp({-2.0f, 0, -50.5f});
  k.Lamp({2.0f, 0, -50.5f});
  return k.Finish(0);
}

}  // namespace game::islands
