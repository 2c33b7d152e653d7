// Scene 6, candy land: pink frosting with sprinkles, a chocolate river under a biscuit bridge, gumdrop and
// cupcake houses, lollipops, candy canes, a mushroom, an ice-cream tower and a layered cake castle. Its
// fence is a row of candy canes.
#include "game/content/island/IslandKit.h"
#include "game/content/island/IslandThemes.h"

namespace game::islands {

namespace {

using S = IslandShape;
using namespace paint;

// Builds a stick with a disc head. Stand takes `base` as it is, while the Add calls get
// IslandKit::kGround added by hand; the head needs it to meet the top of the stick.
void Lollipop(IslandKit& k, glm::vec3 base, float height, int swirl) {
  k.Shade(base, 0.6f);
  k.Stand(S::Cylinder, base, {0.2f, height, 0.2f}, White).segments = 8;
  const glm::vec3 head = base + glm::vec3(0, height + IslandKit::kGround, 0);
  // The quarter turn about x makes the disc face along z. Each smaller disc is shifted 0.05
  // further and is 0.01 thicker than the first, so the coloured faces lie on different planes and
  // do not flicker through each other.
  k.Add(S::Cylinder, head, {1.8f, 0.35f, 1.8f}, swirl, {90, 0, 0}).segments = 18;
  k.Add(S::Cylinder, head + glm::vec3(0, 0, 0.05f), {1.2f, 0.36f, 1.2f}, White, {90, 0, 0}).segments = 18;
  k.Add(S::Cylinder, head + glm::vec3(0, 0, 0.1f), {0.6f, 0.36f, 0.6f}, swirl, {90, 0, 0}).segments = 14;
}

void Cane(IslandKit& k, glm::vec3 base, float height) {
  for (int i = 0; i < 6; ++i) {
    const float y = height * static_cast<float>(i) / 6.0f;
    k.Stand(S::Cylinder, base + glm::vec3(0, y, 0), {0.3f, height / 6.0f, 0.3f}, i % 2 ? White : Accent1).segments = 8;
  }
  // The crook: a half ring of beads over to one side.
  const glm::vec3 top = base + glm::vec3(0, height + IslandKit::kGround, 0);
  for (int i = 0; i <= 6; ++i) {
    // Seven beads in steps of 30 degrees: x goes from 0 over the stem to 1, and y rises to 0.5 and
    // returns to 0. The crook is one unit wide whatever the height. The last band is white and the
    // first bead is Accent1, so the stripes carry on.
    const float a = glm::radians(180.0f * static_cast<float>(i) / 6.0f);
    k.Add(S::Blob, top + glm::vec3(0.5f - std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0), glm::vec3(0.34f), i % 2 ? White : Accent1)
        .segments = 5;
  }
}

// `scale` multiplies offsets and sizes alike, so the proportions hold. Each part starts below the
// top of the one under it, which hides the joins: at scale 1 the cup is 1.6 high and the frosting
// begins at 1.2.
void Cupcake(IslandKit& k, glm::vec3 base, float scale, int frosting) {
  k.Shade(base, 1.4f * scale);
  IslandPiece& cup = k.Stand(S::Cone, base, glm::vec3(2.4f, 1.6f, 2.4f) * scale, WallAlt);
  cup.segments = 14;
  cup.detail = 1.25f;
  k.Stand(S::Blob, base + glm::vec3(0, 1.2f, 0) * scale, glm::vec3(3.0f, 1.6f, 3.0f) * scale, frosting).segments = 10;
  k.Stand(S::Blob, base + glm::vec3(0, 2.2f, 0) * scale, glm::vec3(1.8f, 1.1f, 1.8f) * scale, frosting).segments = 8;
  k.Stand(S::Blob, base + glm::vec3(0, 3.1f, 0) * scale, glm::vec3(0.6f) * scale, Accent1).segments = 6;
  k.Stand(S::Box, base + glm::vec3(0, 0, 1.05f) * scale, glm::vec3(0.6f, 0.9f, 0.1f) * scale, Door);
}

void Mushroom(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 1.6f);
  k.Stand(S::Cylinder, base, {1.4f, 2.2f, 1.4f}, Wall).segments = 14;
  k.Stand(S::Blob, base + glm::vec3(0, 1.6f, 0), {3.6f, 2.0f, 3.6f}, Flower1).segments = 10;
  for (int i = 0; i < 6; ++i) {
    // Steps of 1.05 radians are close to a sixth of a turn, so the six spots are spread almost
    // evenly around the cap.
    const float a = static_cast<float>(i) * 1.05f;
    k.Add(S::Blob, base + glm::vec3(std::cos(a) * 1.1f, 2.75f + IslandKit::kGround, std::sin(a) * 1.1f), {0.5f, 0.2f, 0.5f}, White)
        .segments = 5;
  }
  k.Stand(S::Box, base + glm::vec3(0, 0, 0.7f), {0.6f, 1.0f, 0.1f}, Door);
  k.Stand(S::Blob, base + glm::vec3(0.45f, 1.1f, 0.66f), {0.4f, 0.4f, 0.1f}, Window).segments = 5;
}

void Cake(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 3.2f);
  // These go in as the cylinders' x and z sizes, so they act as widths: the door at z = 2.75 sits
  // at the lowest layer's edge, half of 5.6.
  const float radii[3] = {5.6f, 4.2f, 2.8f};
  const int paints[3] = {WallAlt, Wall, Roof};
  float y = 0.0f;
  for (int i = 0; i < 3; ++i) {
    k.Stand(S::Cylinder, base + glm::vec3(0, y, 0), {radii[i], 1.4f, radii[i]}, paints[i]).segments = 24;
    k.Stand(S::Cylinder, base + glm::vec3(0, y + 1.3f, 0), {radii[i] + 0.2f, 0.25f, radii[i] + 0.2f}, White).segments = 24;
    // A layer is 1.4 high and its icing runs from 1.3 to 1.55, so the next layer starts on top of
    // the icing. After the loop y is 4.65, where the candles stand.
    y += 1.55f;
  }
  for (int i = 0; i < 5; ++i) {
    // A fifth of a full turn per candle.
    const float a = static_cast<float>(i) * 1.2566f;
    const glm::vec3 c = base + glm::vec3(std::cos(a) * 0.9f, y, std::sin(a) * 0.9f);
    k.Stand(S::Cylinder, c, {0.18f, 0.8f, 0.18f}, i % 2 ? Accent2 : Accent3).segments = 6;
    k.Stand(S::Blob, c + glm::vec3(0, 0.8f, 0), {0.2f, 0.3f, 0.2f}, Flower2).segments = 4;
  }
  k.Stand(S::Box, base + glm::vec3(0, 0, 2.75f), {1.0f, 1.2f, 0.14f}, Door);
}

// Scatters `count` flat pieces over a rectangle; `spread` is the half size, its y meaning z, so
// {9.5, 2} covers 19 by 4. Every piece takes three draws from k.Random, so changing a count also
// changes how many draws come before the tree heights in CandyLand.
void Sprinkles(IslandKit& k, glm::vec2 centre, glm::vec2 spread, int count) {
  const int paints[5] = {Accent1, Accent2, Accent3, Accent4, Accent5};
  for (int i = 0; i < count; ++i) {
    // Lifted by half the piece's thickness of 0.06 so that it rests on the ground.
    const glm::vec3 at{centre.x + k.Random(-spread.x, spread.x), IslandKit::kGround + 0.03f, centre.y + k.Random(-spread.y, spread.y)};
    k.Add(S::Box, at, {0.5f, 0.06f, 0.14f}, paints[i % 5], {0, k.Random(0.0f, 180.0f), 0});
  }
}

}  // namespace

// Builds the scene from the ground up: land, patches and sprinkles, then the fence, the named
// parts and the lane decoration. Positions are scene coordinates, with the lane running towards
// negative z and the village beyond z = -50.
IslandLayout CandyLand() {
  IslandKit k(6, "candy land");
  k.StandardLand(Grass, Sand);
  // The chocolate river and its biscuit bridge, a soda pond, sprinkles everywhere.
  k.Patch({0, -58.5f}, {35, 2.6f}, RoofAlt, 0.005f, false);
  k.Patch({0, -58.5f}, {3.2f, 3.4f}, Path, 0.02f, false);
  k.Patch({-11, 3}, {5, 3.4f}, Water, 0.005f);
  k.Patch({0, 3}, {9, 4}, Path, 0.003f);
  Sprinkles(k, {0, 2.6f}, {9.5f, 2.0f}, 36);
  // Two strips along the lane, x from 12.3 to 16.7 on either side and z from -44 to -4.
  Sprinkles(k, {-14.5f, -24}, {2.2f, 20}, 30);
  Sprinkles(k, {14.5f, -24}, {2.2f, 20}, 30);
  // This field ends at z = -55.5 and the next begins at -60, which keeps the band around the
  // river's centre line free of sprinkles.
  Sprinkles(k, {0, -53}, {14, 2.5f}, 30);
  Sprinkles(k, {0, -64}, {15, 4}, 40);

  IslandKit::FenceStyle canes;
  canes.post = Accent1;
  canes.rail = White;
  canes.roundPosts = true;
  canes.pointedPosts = false;
  canes.cap = White;
  canes.spacing = 1.0f;
  k.FenceParts(4, canes);

  // The position is given twice, once to Part and again to the pieces inside, which are placed in
  // scene coordinates and not relative to the part. Move both together; the same holds for the
  // parts below.
  k.Part("GumdropHouse", {-6, 0, -53}, [&] {
    IslandKit::House gumdrop;
    gumdrop.wall = Wall;
    gumdrop.roof = Accent2;
    gumdrop.roofKind = IslandKit::RoofKind::Dome;
    gumdrop.roofHeight = 1.4f;
    gumdrop.width = 3.0f;
    k.MakeHouse({-6, 0, -53}, gumdrop);
  });
  k.Part("Lollipop", {-1.8f, 0, -51.8f}, [&] {
    Lollipop(k, {-1.8f, 0, -51.8f}, 3.2f, Accent1);
  });
  k.Part("CupcakeHouse", {5.5f, 0, -53.2f}, [&] {
    Cupcake(k, {5.5f, 0, -53.2f}, 1.0f, Roof);
  });
  k.Part("LollipopBlue", {1.8f, 0, -52}, [&] {
    Lollipop(k, {1.8f, 0, -52}, 2.6f, Accent2);
  });
  k.Part("CaneArch", {-11.2f, 0, -55}, [&] {
    // Cane has no direction argument, so both crooks curl towards positive x: this one from -12.4
    // to -11.4, the next from -10.4 to -9.4.
    Cane(k, {-12.4f, 0, -55}, 3.0f);
    Cane(k, {-10.4f, 0, -55}, 2.6f);
  });
  k.Part("IceCreamTower", {11, 0, -56}, [&] {
    k.Shade({11, 0, -56}, 1.4f);
    // Turned upside down so that the cone's point is at the bottom. The scoops start at 3.1, 4.4,
    // 5.5 and 6.5, each a little below the top of the piece under it, so no gaps show.
    k.Stand(S::Cone, {11, 0, -56}, {2.2f, 3.6f, 2.2f}, WallAlt, {180, 0, 0}).segments = 14;
    k.Stand(S::Blob, {11, 3.1f, -56}, {2.4f, 1.8f, 2.4f}, Flower1).segments = 9;
    k.Stand(S::Blob, {11, 4.4f, -56}, {2.0f, 1.5f, 2.0f}, Sand).segments = 9;
    k.Stand(S::Blob, {11, 5.5f, -56}, {1.6f, 1.2f, 1.6f}, Accent5).segments = 8;
    k.Stand(S::Blob, {11, 6.5f, -56}, glm::vec3(0.55f), Accent1).segments = 6;
  });
  k.Part("Mushroom", {-6.5f, 0, -61.5f}, [&] {
    Mushroom(k, {-6.5f, 0, -61.5f});
  });
  k.Part("JellyHouse", {6, 0, -61.5f}, [&] {
    IslandKit::House jelly;
    jelly.wall = Accent4;
    jelly.roof = White;
    jelly.roofKind = IslandKit::RoofKind::Flat;
    jelly.width = 2.8f;
    k.MakeHouse({6, 0, -61.5f}, jelly);
    // A soft cap laid over the flat roof; being wider than it is deep, it follows the house's 2.8
    // width.
    k.Stand(S::Blob, {6, 2.4f, -61.5f}, {2.8f, 0.8f, 2.4f}, White).segments = 8;
  });
  k.Part("Bridge", {0, 0, -58.5f}, [&] {
    // The deck is 0.4 thick around y = 0.25, so its top is at 0.45, which is where the side rails,
    // 0.5 high around 0.7, begin.
    k.Add(S::Rounded, {0, 0.25f, -58.5f}, {3.0f, 0.4f, 3.6f}, Path).detail = 0.15f;
    for (float x : {-1.4f, 1.4f}) k.Add(S::Rounded, {x, 0.7f, -58.5f}, {0.3f, 0.5f, 3.6f}, RoofAlt).detail = 0.3f;
  });
  k.Part("CakeCastle", {0, 0, -65.5f}, [&] {
    Cake(k, {0, 0, -65.5f});
  });
  k.Part("ChocolateHouse", {-12, 0, -63}, [&] {
    IslandKit::House choc;
    choc.wall = RoofAlt;
    choc.roof = Roof;
    choc.width = 3.2f;
    k.MakeHouse({-12, 0, -63}, choc);
  });
  k.Part("Gingerbread", {8.5f, 0, -66.5f}, [&] {
    IslandKit::House ginger;
    ginger.wall = WallAlt;
    ginger.roof = White;
    ginger.width = 3.4f;
    ginger.chimney = true;
    k.MakeHouse({8.5f, 0, -66.5f}, ginger);
  });
  k.Part("CandyTower", {13.5f, 0, -62.5f}, [&] {
    k.Tower({13.5f, 0, -62.5f}, 1.0f, 5.0f, Wall, Accent4, 2.4f);
    for (float y : {1.0f, 2.4f, 3.8f}) k.Stand(S::Cylinder, {13.5f, y, -62.5f}, {2.1f, 0.35f, 2.1f}, Accent1).segments = 18;
  });
  k.Part("CupcakeSmall", {-6.5f, 0, -67}, [&] {
    Cupcake(k, {-6.5f, 0, -67}, 0.8f, Accent2);
  });

  // Lollipop trees and gumdrops along the lane.
  for (int i = 0; i < 6; ++i) {
    // z runs from -4 to -44 in steps of 8. Offsetting half of the pieces by 4 makes large and
    // small ones alternate along each side, with a tree on the left facing a gumdrop on the right.
    const float z = -4.0f - 8.0f * static_cast<float>(i);
    k.Tree({-14.6f, 0, z}, k.Random(3.6f, 4.4f), i % 2 ? Leaf : Flower3);
    Lollipop(k, {14.8f, 0, z - 4}, 2.8f, i % 2 ? Accent3 : Accent4);
    k.Stand(S::Blob, {-13.4f, 0, z - 4}, {1.2f, 1.0f, 1.2f}, Accent5).segments = 7;
    k.Stand(S::Blob, {13.4f, 0, z}, {1.1f, 0.9f, 1.1f}, Accent3).segments = 7;
  }
  for (float x : {-6.0f, 6.0f}) Cane(k, {x, 0, 4.0f}, 2.4f);
  // Comes last because its result is the finished layout; pieces added to k afterwards could not
  // be part of what is returned.
  return k.Finish(4);
}

}  // namespace game::islands
