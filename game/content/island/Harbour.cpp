// Scene 2, the harbour: a stone quay round a blue basin with boats, white and blue houses, a warehouse, a
// crane and a red and white lighthouse. Its fence is a row of bollards on a rope.
#include "game/content/island/IslandKit.h"
#include "game/content/island/IslandThemes.h"

namespace game::islands {

namespace {

using S = IslandShape;
using namespace paint;

// Each level's base is the sum of the heights below it: 0.6 for the foot, plus 7.0 is 7.6 for the
// gallery, plus 0.25 is 7.85 for the lamp room, plus 1.0 is 8.85 for the roof.
void Lighthouse(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 2.0f);
  k.Stand(S::Cylinder, base, {3.2f, 0.6f, 3.2f}, RockDark).segments = 12;
  IslandPiece& shaft = k.Stand(S::Cone, base + glm::vec3(0, 0.6f, 0), {2.4f, 7.0f, 2.4f}, White);
  shaft.segments = 16;
  shaft.detail = 0.7f;
  for (float y : {1.6f, 4.0f}) {
    // The band narrows with its height to follow the shaft's taper, 2.34 wide at 1.6 and 2.1 at
    // 4.0, so that it keeps lying just outside the shaft.
    IslandPiece& band = k.Stand(S::Cone, base + glm::vec3(0, 0.6f + y, 0), {2.5f - y * 0.1f, 1.2f, 2.5f - y * 0.1f}, Accent1);
    band.segments = 16;
    band.detail = 0.94f;
  }
  k.Stand(S::Cylinder, base + glm::vec3(0, 7.6f, 0), {2.2f, 0.25f, 2.2f}, Accent5).segments = 14;
  k.Stand(S::Cylinder, base + glm::vec3(0, 7.85f, 0), {1.3f, 1.0f, 1.3f}, Accent4).segments = 12;
  k.Stand(S::Cone, base + glm::vec3(0, 8.85f, 0), {1.8f, 1.1f, 1.8f}, Accent1).segments = 12;
}

// The parts of the boat are offset from one another in height alone, so giving the same yaw to
// each piece turns the whole boat and no offset has to be rotated. The mast is round and centred
// and goes without.
void Boat(IslandKit& k, glm::vec3 at, float yaw, int hull) {
  const glm::vec3 water = at + glm::vec3(0, 0.05f, 0);
  IslandPiece& body = k.Stand(S::Rounded, water, {1.5f, 0.7f, 3.6f}, hull, {0, yaw, 0});
  body.detail = 0.3f;
  k.Stand(S::Box, water + glm::vec3(0, 0.7f, 0), {1.3f, 0.1f, 3.2f}, Accent3, {0, yaw, 0});
  // 0.8 is the hull's 0.7 plus the deck's 0.1, so cabin and mast stand on the deck.
  k.Stand(S::Rounded, water + glm::vec3(0, 0.8f, 0), {1.0f, 0.8f, 1.2f}, White, {0, yaw, 0}).detail = 0.15f;
  k.Stand(S::Cylinder, water + glm::vec3(0, 0.8f, 0), {0.12f, 2.4f, 0.12f}, Trunk).segments = 6;
}

void Crate(IslandKit& k, glm::vec3 base, float size, float yaw) {
  k.Stand(S::Box, base, glm::vec3(size), Accent3, {0, yaw, 0});
  // The lid starts at `size`, the top of the box, which lets one crate be stacked on another by
  // passing the lower one's size as the base height.
  k.Stand(S::Box, base + glm::vec3(0, size, 0), glm::vec3(size * 0.9f, 0.04f, size * 0.9f), Trunk, {0, yaw, 0});
}

}  // namespace

IslandLayout Harbour() {
  IslandKit k(2, "harbour");
  k.StandardLand();
  // The quay's paving beyond the lane, and the basin cut into it.
  k.Patch({0, -51.5f}, {30, 6}, Path, 0.003f, false);
  k.Patch({-11, -60}, {11, 10}, Path, 0.003f);
  k.Patch({11, -61}, {10, 11}, Path, 0.003f);
  // The basin is layered by lift: rock at 0.004 over the paving at 0.003, then water at 0.006,
  // then the edging at 0.008. Patches that overlap in different paints need different lifts.
  k.Patch({0, -62}, {10.5f, 13}, Rock, 0.004f, false);
  k.Patch({0, -63}, {9, 12.4f}, Water, 0.006f, false);
  // Each strip covers x 4.45 to 4.75 and so hides the water's edge at 4.5.
  for (float x : {-4.6f, 4.6f}) k.Patch({x, -63}, {0.3f, 12}, RockDark, 0.008f, false);

  // Bollards on a rope across the lane's far end.
  IslandKit::FenceStyle rope;
  rope.post = RockDark;
  rope.rail = Accent3;
  rope.roundPosts = true;
  rope.pointedPosts = false;
  rope.cap = Accent5;
  rope.spacing = 1.6f;
  rope.height = 0.8f;
  // Three runs, the number given to Finish(3), made before the other parts. A run is about 7.17
  // long after its gaps; at a spacing of 1.6 it gets five posts about 1.79 apart.
  k.FenceParts(3, rope);

  IslandKit::House h;
  h.wall = White;
  h.roof = Roof;
  k.HousePart("HouseBlue", {-6, 0, -53}, h);
  // Wall, roof, width and height change here, while depth and roof height keep their defaults.
  h.wall = WallAlt;
  h.roof = RoofAlt;
  h.width = 2.6f;
  h.height = 2.8f;
  k.HousePart("HouseTall", {-2.6f, 0, -53.4f}, h);
  k.Part("Warehouse", {5.6f, 0, -53.4f}, [&] {
    IslandKit::House store;
    store.width = 5.0f;
    store.depth = 3.0f;
    store.height = 2.6f;
    store.wall = Accent3;
    store.roof = RoofAlt;
    store.windows = 4;
    k.MakeHouse({5.6f, 0, -53.4f}, store);
  });
  k.Part("Crates", {1.4f, 0, -52.4f}, [&] {
    Crate(k, {1.0f, 0, -52.2f}, 0.8f, 10);
    Crate(k, {1.9f, 0, -52.6f}, 0.7f, -15);
    // The base height of 0.8 is the first crate's size, so this one rests on it and the lid, 0.04
    // thick, disappears into its underside.
    Crate(k, {1.3f, 0.8f, -52.3f}, 0.6f, 25);
  });
  k.Part("Crane", {-12.5f, 0, -56}, [&] {
    k.Shade({-12.5f, 0, -56}, 1.2f);
    k.Stand(S::Box, {-12.5f, 0, -56}, {0.7f, 6.0f, 0.7f}, Accent4);
    // These three are placed by their centres. The cable spans 3.3 to 5.5, with its top inside the
    // jib (5.35 to 5.85) and its foot inside the load (2.9 to 3.5).
    k.Add(S::Box, {-10.8f, 5.6f, -56}, {4.2f, 0.5f, 0.5f}, Accent4);
    k.Add(S::Box, {-9.1f, 4.4f, -56}, {0.06f, 2.2f, 0.06f}, Accent5);
    k.Add(S::Box, {-9.1f, 3.2f, -56}, {0.9f, 0.6f, 0.9f}, Accent1);
  });
  // Without the reset this house would take over HouseTall's width and height.
  h = {};
  h.wall = Wall;
  h.roof = RoofAlt;
  h.chimney = true;
  k.HousePart("HouseQuay", {-11, 0, -60}, h);
  k.Part("FishShop", {10.4f, 0, -57.5f}, [&] {
    IslandKit::House shop;
    shop.width = 3.4f;
    shop.depth = 2.4f;
    shop.height = 2.0f;
    shop.wall = White;
    shop.roof = Accent1;
    shop.roofKind = IslandKit::RoofKind::Flat;
    k.MakeHouse({10.4f, 0, -57.5f}, shop);
    // Five strips as wide as their step make an awning 3.5 wide over the 3.4 wide shop; its back
    // edge meets the front wall near z -56.3.
    for (int i = 0; i < 5; ++i)
      k.Add(S::Box, {9.0f + 0.7f * static_cast<float>(i), 1.95f, -55.9f}, {0.7f, 0.08f, 0.9f}, i % 2 ? White : Accent1, {-18, 0, 0});
  });
  k.Part("Pier", {-2.5f, 0, -58}, [&] {
    for (int i = 0; i < 4; ++i)
      for (float x : {-3.4f, -1.6f}) k.Stand(S::Cylinder, {x, -0.6f, -58.0f - 1.6f * static_cast<float>(i)}, {0.3f, 1.4f, 0.3f}, Trunk).segments = 6;
    k.Add(S::Box, {-2.5f, 0.6f, -60.4f}, {2.4f, 0.16f, 6.2f}, Accent3);
  });
  k.Part("BoatRed", {2.2f, 0, -60.5f}, [&] {
    Boat(k, {2.2f, 0, -60.5f}, 8, Accent1);
  });
  k.Part("BoatBlue", {-1, 0, -66}, [&] {
    Boat(k, {-1, 0, -66}, -80, Roof);
  });
  k.Part("Lighthouse", {12, 0, -63}, [&] {
    Lighthouse(k, {12, 0, -63});
  });
  // Drops HouseQuay's chimney along with its paints.
  h = {};
  h.wall = WallAlt;
  h.roof = Roof;
  h.width = 3.6f;
  h.height = 2.6f;
  k.HousePart("HouseHill", {-11.5f, 0, -65.5f}, h);
  k.Part("ClockTower", {6.8f, 0, -66.5f}, [&] {
    k.Tower({6.8f, 0, -66.5f}, 1.1f, 5.5f, White, Roof, 2.2f);
    k.Stand(S::Cylinder, {6.8f, 3.9f, -65.4f}, {0.9f, 0.9f, 0.12f}, Accent4, {90, 0, 0}).segments = 14;
  });

  // Decoration: lamps on the quay, trees and crates along the lane.
  for (float x : {-8.5f, 8.5f}) k.Lamp({x, 0, -50.5f}, 2.4f, Accent4);
  // The left side gets a tree at each step; the right side gets a crate at odd steps and a tree at
  // even ones. x from 13.2 outwards keeps the row off the lane.
  for (int i = 0; i < 6; ++i) {
    const float z = -4.0f - 8.0f * static_cast<float>(i);
    k.Tree({-14.6f, 0, z + k.Random(-1.0f, 1.0f)}, k.Random(3.4f, 4.2f));
    if (i % 2) Crate(k, {14.2f, 0, z}, 0.9f, k.Random(0.0f, 40.0f));
    else k.Tree({14.8f, 0, z}, k.Random(3.4f, 4.2f));
    k.Bush({-13.2f, 0, z - 4}, 0.7f);
    k.Flowers({15.0f, 0, z - 4}, 1.0f, 4);
  }
  for (float x : {-9.0f, -4.5f, 4.5f, 9.0f}) k.Rock({x, 0, 4.0f}, 0.9f, RockDark);
  k.Patch({0, 3}, {14, 4.6f}, Path, 0.003f);
  k.Lamp({-3, 0, 2.5f}, 2.2f, Accent4);
  k.Lamp({3, 0, 2.5f}, 2.2f, Accent4);
  // Must equal the count passed to FenceParts above.
  return k.Finish(3);
}

}  // namespace game::islands
