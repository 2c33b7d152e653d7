// Scene 4, the desert oasis: golden dunes round a turquoise pool with palms, adobe houses with white and
// blue domes, striped tents, a market stall, a minaret, a pyramid and a camel. Its fence is a low adobe wall.
#include "game/content/island/IslandKit.h"
#include "game/content/island/IslandThemes.h"

namespace game::islands {

namespace {

using S = IslandShape;
using namespace paint;

// Heights here build on Stand, which takes the middle of a piece's bottom measured from the
// ground. Both tents are made inside a Part, where Shade returns at once without adding a disc.
void Tent(IslandKit& k, glm::vec3 base, int paint) {
  k.Shade(base, 1.8f);
  k.Stand(S::Cone, base, {3.2f, 2.6f, 3.2f}, paint).segments = 6;
  // At 1.2 up, a straight-sided cone 3.2 wide and 2.6 high has narrowed to about 1.7, so the 1.9
  // wide foot of this one shows as a band round the cloth.
  k.Stand(S::Cone, base + glm::vec3(0, 1.2f, 0), {1.9f, 0.4f, 1.9f}, White).segments = 6;
  k.Stand(S::Box, base + glm::vec3(0, 0, 1.2f), {0.7f, 0.9f, 0.2f}, Accent5, {-20, 0, 0});
  k.Stand(S::Cylinder, base + glm::vec3(0, 2.5f, 0), {0.08f, 0.7f, 0.08f}, Trunk).segments = 5;
  // Add takes the piece's centre and not its bottom, so kGround has to be added by hand. Half the
  // flag's width, 0.25, is its x offset, which puts one edge on the pole.
  k.Add(S::Box, base + glm::vec3(0.25f, 3.0f + IslandKit::kGround, 0), {0.5f, 0.3f, 0.04f}, Accent4);
}

void Camel(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 1.2f);
  // The ground point for the pieces placed with Add. The legs use Stand on plain `base`, which
  // lifts them by the same kGround; using `g` there would apply it twice.
  const glm::vec3 g = base + glm::vec3(0, IslandKit::kGround, 0);
  for (float x : {-0.5f, 0.5f})
    for (float z : {-0.22f, 0.22f}) k.Stand(S::Cylinder, base + glm::vec3(x, 0, z), {0.16f, 1.0f, 0.16f}, Trunk).segments = 5;
  // Spans 0.9 to 1.6 above the ground, so the 1.0 high legs end inside the body and no gap shows.
  k.Add(S::Blob, g + glm::vec3(0, 1.25f, 0), {1.6f, 0.7f, 0.75f}, WallAlt).segments = 7;
  k.Add(S::Blob, g + glm::vec3(-0.1f, 1.65f, 0), {0.7f, 0.6f, 0.6f}, WallAlt).segments = 6;
  // Tilting by -35 about z leans the neck towards +x: its lower end lies near x 0.59 inside the
  // body, its upper end near (1.11, 2.02) inside the head.
  k.Add(S::Cylinder, g + glm::vec3(0.85f, 1.65f, 0), {0.24f, 0.9f, 0.24f}, WallAlt, {0, 0, -35}).segments = 6;
  k.Add(S::Blob, g + glm::vec3(1.2f, 2.05f, 0), {0.55f, 0.3f, 0.3f}, WallAlt).segments = 6;
  k.Add(S::Box, g + glm::vec3(-0.1f, 1.52f, 0), {0.8f, 0.06f, 0.8f}, Accent3);
}

void Palace(IslandKit& k, glm::vec3 base) {
  IslandKit::House h;
  h.width = 5.4f;
  h.depth = 3.6f;
  h.height = 2.8f;
  h.roofKind = IslandKit::RoofKind::Dome;
  h.roof = RoofAlt;
  h.roofHeight = 1.6f;
  h.windows = 4;
  k.MakeHouse(base, h);
  for (float x : {-3.2f, 3.2f}) {
    // The 1.1 wide towers start at x 2.65, just inside the hall's side wall at 2.7, so they join
    // it. Each dome starts at 3.9, sunk 0.3 into its 4.2 high tower.
    k.Stand(S::Cylinder, base + glm::vec3(x, 0, 0.6f), {1.1f, 4.2f, 1.1f}, Wall).segments = 12;
    k.Stand(S::Blob, base + glm::vec3(x, 3.9f, 0.6f), {1.2f, 1.3f, 1.2f}, Roof).segments = 8;
  }
}

}  // namespace

IslandLayout DesertOasis() {
  IslandKit k(4, "desert oasis");
  k.StandardLand(Grass, Sand);
  // Dunes at the edges, the pool at the heart of the village.
  for (int i = 0; i < 7; ++i) {
    const float z = -2.0f - 7.0f * static_cast<float>(i);
    // Centred at -0.4 with a height of 1.6, a dune rises to about 0.4 and the rest is buried. Its
    // inner edge, near x 13.7, stays outside kLaneHalfWidth.
    IslandPiece& left = k.Add(S::Blob, {-16.2f, -0.4f, z}, {5.0f, 1.6f, 4.2f}, GrassDark);
    left.detail = 0.2f;
    // Finish with `left` before adding `right`: the next Add may move the list that the reference
    // points into.
    left.seed = k.Seed();
    IslandPiece& right = k.Add(S::Blob, {16.2f, -0.4f, z - 3}, {5.0f, 1.6f, 4.2f}, GrassDark);
    right.detail = 0.2f;
    right.seed = k.Seed();
  }
  // Three ellipses on one centre, each smaller and lifted 0.002 higher than the one before, so the
  // order of the layers comes from their heights and they don't flicker.
  k.Patch({-1, -60.5f}, {9.5f, 6}, LeafDark, 0.002f);
  k.Patch({-1, -60.5f}, {8.2f, 5}, WaterDeep, 0.004f);
  k.Patch({-1, -60.5f}, {7, 4}, Water, 0.006f);
  k.Patch({0, 3}, {13, 5}, Path, 0.003f);

  IslandKit::FenceStyle wall;
  wall.post = WallAlt;
  wall.rail = Wall;
  wall.pointedPosts = false;
  wall.height = 0.8f;
  wall.spacing = 2.2f;
  // Has to come before the other parts, since Finish(5) counts the fence as the first five. Each
  // run is 4.48 wide less 0.3 for the gaps, which gives three posts about 2.09 apart.
  k.FenceParts(5, wall);

  IslandKit::House adobe;
  adobe.roofKind = IslandKit::RoofKind::Flat;
  adobe.roof = WallAlt;
  adobe.wall = Wall;
  k.HousePart("AdobeLeft", {-6.2f, 0, -53}, adobe);
  // HousePart has built the first house before it returns, so the same House can be changed for
  // the next one. Whatever is not set again, such as the wall paint, carries over.
  adobe.roofKind = IslandKit::RoofKind::Dome;
  adobe.roof = Roof;
  adobe.roofHeight = 1.2f;
  adobe.width = 3.2f;
  k.HousePart("DomeHouse", {5, 0, -53.2f}, adobe);
  k.Part("PalmGate", {0, 0, -52}, [&] {
    // The last argument is a heading in radians, not an amount: 0.5 and -0.4 turn the two palms
    // towards each other over the gate.
    k.Palm({-1.6f, 0, -52}, 4.6f, 0.5f);
    k.Palm({1.6f, 0, -52}, 4.2f, -0.4f);
  });
  k.Part("TentOrange", {10.8f, 0, -56}, [&] {
    Tent(k, {10.8f, 0, -56}, Accent2);
  });
  k.Part("Stall", {-11.5f, 0, -56}, [&] {
    k.Shade({-11.5f, 0, -56}, 1.8f);
    k.Stand(S::Box, {-11.5f, 0, -55.6f}, {2.8f, 0.9f, 1.2f}, Trim);
    for (float x : {-12.8f, -10.2f}) k.Stand(S::Cylinder, {x, 0, -56.6f}, {0.14f, 2.2f, 0.14f}, Trunk).segments = 5;
    // The step equals the strip width of 0.55, so the strips meet edge to edge, and five of them
    // put Accent3 at both ends.
    for (int i = 0; i < 5; ++i)
      k.Add(S::Box, {-12.6f + 0.55f * static_cast<float>(i), 2.2f, -56.1f}, {0.55f, 0.08f, 1.7f}, i % 2 ? White : Accent3, {-14, 0, 0});
    for (int i = 0; i < 4; ++i)
      k.Stand(S::Blob, {-12.5f + 0.65f * static_cast<float>(i), 0.9f, -55.4f}, glm::vec3(0.45f), i % 2 ? Flower2 : Flower1).segments = 5;
  });
  k.Part("PalmPool", {-5.6f, 0, -59}, [&] {
    k.Palm({-5.6f, 0, -59}, 5.0f, 0.8f);
  });
  k.Part("Well", {4.4f, 0, -59.5f}, [&] {
    k.Stand(S::Cylinder, {4.4f, 0, -59.5f}, {1.5f, 0.8f, 1.5f}, WallAlt).segments = 12;
    // A base above zero stacks pieces: the posts start on the 0.8 high ring and end at 1.9, where
    // the roof begins.
    for (float x : {3.85f, 4.95f}) k.Stand(S::Box, {x, 0.8f, -59.5f}, {0.14f, 1.1f, 0.14f}, Trunk);
    k.Stand(S::Cone, {4.4f, 1.9f, -59.5f}, {1.8f, 0.7f, 1.8f}, Accent2).segments = 6;
  });
  k.Part("TentPurple", {8.6f, 0, -61}, [&] {
    Tent(k, {8.6f, 0, -61}, Accent3);
  });
  k.Part("Minaret", {12.8f, 0, -64.5f}, [&] {
    k.Tower({12.8f, 0, -64.5f}, 0.8f, 7.0f, Wall, RoofAlt, 1.8f);
    k.Stand(S::Cylinder, {12.8f, 5.0f, -64.5f}, {2.0f, 0.3f, 2.0f}, Trim).segments = 14;
  });
  k.Part("Pyramid", {-12.5f, 0, -64}, [&] {
    k.Shade({-12.5f, 0, -64}, 3.2f);
    k.Stand(S::Cone, {-12.5f, 0, -64}, {7.0f, 4.6f, 7.0f}, Sand).segments = 4;
    // Starts at 3.7 and is 0.9 high, so its tip meets the big cone's at 4.6.
    k.Stand(S::Cone, {-12.5f, 3.7f, -64}, {1.6f, 0.9f, 1.6f}, Accent4).segments = 4;
  });
  k.Part("Camel", {1.8f, 0, -64.5f}, [&] {
    Camel(k, {1.8f, 0, -64.5f});
  });
  k.Part("AdobeHill", {-5.5f, 0, -66}, [&] {
    // Clears the dome, roof height and width left from DomeHouse back to the defaults before this
    // house is described.
    adobe = {};
    adobe.roofKind = IslandKit::RoofKind::Flat;
    adobe.roof = Wall;
    adobe.wall = WallAlt;
    adobe.width = 3.6f;
    adobe.height = 3.0f;
    k.MakeHouse({-5.5f, 0, -66}, adobe);
  });
  k.Part("Palace", {5.5f, 0, -68}, [&] {
    Palace(k, {5.5f, 0, -68});
  });

  // Palms and cacti along the lane.
  for (int i = 0; i < 6; ++i) {
    const float z = -5.0f - 8.0f * static_cast<float>(i);
    // Headings of 2.6 to 3.6 radians lie round pi, so these palms lean mostly towards -z. The
    // draws advance the kit's stream, so adding or removing one changes what is drawn after it.
    k.Palm({-15.0f, 0, z + k.Random(-1.0f, 1.0f)}, k.Random(4.0f, 5.0f), k.Random(2.6f, 3.6f));
    k.Stand(S::Cylinder, {14.4f, 0, z - 3}, {0.55f, 1.8f, 0.55f}, Accent1).segments = 8;
    k.Add(S::Cylinder, {14.9f, 1.2f, z - 3}, {0.3f, 0.9f, 0.3f}, Accent1, {0, 0, -30}).segments = 8;
    k.Rock({13.2f, 0, z + 1.5f}, 0.8f);
    k.Flowers({-13.4f, 0, z - 4}, 0.8f, 3);
  }
  k.Palm({-16, 0, -52.5f}, 4.6f, 0.9f);
  k.Palm({16, 0, -52}, 4.4f, -0.7f);
  for (float x : {-9.0f, 9.0f}) k.Rock({x, 0, 5}, 1.0f);
  k.Palm({-5, 0, 4.2f}, 3.6f, 1.0f);
  k.Palm({5, 0, 4.2f}, 3.4f, -1.0f);
  return k.Finish(5);
}

}  // namespace game::islands
