// Scene 5, the lantern town: stone paving, a canal under a red arched bridge, houses with red pillars and
// dark tiled roofs, a gate, a pagoda, blossom trees and strings of red and gold lanterns. Its fence is a red
// railing.
#include "game/content/island/IslandKit.h"
#include "game/content/island/IslandThemes.h"

namespace game::islands {

namespace {

using S = IslandShape;
using namespace paint;

// Sizes scale together, so the caps always bite into the body: at size 1 the body ends 0.575 from
// the centre, while the upper cap covers 0.53 to 0.67 and the lower one 0.56 to 0.68.
void Lantern(IslandKit& k, glm::vec3 centre, float size, int paint) {
  k.Add(S::Blob, centre, {size, size * 1.15f, size}, paint).segments = 7;
  k.Add(S::Cylinder, centre + glm::vec3(0, size * 0.6f, 0), {size * 0.5f, size * 0.14f, size * 0.5f}, Metal).segments = 8;
  k.Add(S::Cylinder, centre - glm::vec3(0, size * 0.62f, 0), {size * 0.4f, size * 0.12f, size * 0.4f}, Metal).segments = 8;
}

void LanternPost(IslandKit& k, glm::vec3 base, float height) {
  k.Stand(S::Box, base, {0.22f, height, 0.22f}, Trim);
  // The arm is 1.0 long about x + 0.4, so it reaches from 0.1 behind the post's middle to 0.9
  // ahead, and the lantern at 0.75 hangs under its outer end.
  k.Add(S::Box, base + glm::vec3(0.4f, height + IslandKit::kGround - 0.1f, 0), {1.0f, 0.14f, 0.14f}, Trim);
  Lantern(k, base + glm::vec3(0.75f, height + IslandKit::kGround - 0.7f, 0), 0.7f, Accent1);
}

void Hall(IslandKit& k, glm::vec3 base, float width, float depth, float height, int wall) {
  IslandKit::House h;
  h.width = width;
  h.depth = depth;
  h.height = height;
  h.wall = wall;
  h.roof = Roof;
  h.roofKind = IslandKit::RoofKind::Pagoda;
  h.roofHeight = 1.9f;
  h.windows = 2;
  k.MakeHouse(base, h);
  // The pillars stand half the width plus 0.15 to each side, so a hall 3.4 wide has them at -1.85
  // and 1.85 from its base.
  for (float x : {-0.5f, 0.5f}) k.Stand(S::Cylinder, base + glm::vec3(x * (width + 0.3f), 0, depth * 0.5f + 0.35f), {0.3f, height, 0.3f}, Trim).segments = 8;
  Lantern(k, base + glm::vec3(-width * 0.3f, height - 0.3f + IslandKit::kGround, depth * 0.5f + 0.6f), 0.5f, Accent1);
  Lantern(k, base + glm::vec3(width * 0.3f, height - 0.3f + IslandKit::kGround, depth * 0.5f + 0.6f), 0.5f, Accent1);
}

void Pagoda(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 2.6f);
  k.Stand(S::Box, base, {4.0f, 0.5f, 4.0f}, Rock);
  float y = 0.5f, w = 3.0f;
  for (int tier = 0; tier < 4; ++tier) {
    const float h = 1.6f - 0.15f * static_cast<float>(tier);
    k.Stand(S::Box, base + glm::vec3(0, y, 0), {w, h, w}, tier % 2 ? Wall : WallAlt);
    // With four segments the cone is a square block with sloping sides, and its size is measured
    // from corner to corner. The factor, the root of 2, turns the wanted side into that diagonal:
    // for w = 3 a side of 4.6 needs about 6.5.
    IslandPiece& eave = k.Stand(S::Cone, base + glm::vec3(0, y + h, 0), {(w + 1.6f) * 1.4142f, 0.8f, (w + 1.6f) * 1.4142f}, Roof);
    eave.segments = 4;
    eave.detail = 0.6f;
    // Centred on the front face, so half of its 0.06 depth shows.
    k.Stand(S::Box, base + glm::vec3(0, y + h * 0.35f, w * 0.5f), {0.6f, 0.6f, 0.06f}, Window);
    y += h + 0.8f;
    w *= 0.8f;
  }
  k.Stand(S::Cylinder, base + glm::vec3(0, y, 0), {0.16f, 1.4f, 0.16f}, Metal).segments = 6;
  k.Stand(S::Blob, base + glm::vec3(0, y + 1.2f, 0), glm::vec3(0.4f), Metal).segments = 5;
}

void Blossom(IslandKit& k, glm::vec3 base, float height) { k.Tree(base, height, Flower1); }

}  // namespace

IslandLayout LanternTown() {
  IslandKit k(5, "lantern town");
  k.StandardLand();
  // Paving beyond the lane, the canal across it, a pond with stepping stones near the launcher.
  k.Patch({0, -58}, {34, 21}, Path, 0.003f);
  // The last height grows from layer to layer (paving 0.003, canal bed 0.005, water 0.007), so
  // overlapping patches do not share a plane. The bed is wider than the water and shows as its
  // edge.
  k.Patch({0, -58.8f}, {35, 2.6f}, RockDark, 0.005f, false);
  k.Patch({0, -58.8f}, {35, 2.0f}, Water, 0.007f, false);
  k.Patch({0, 3}, {13, 5}, Path, 0.003f);
  k.Patch({-11, 3}, {4, 3}, Water, 0.005f);

  IslandKit::FenceStyle railing;
  railing.post = Trim;
  railing.rail = Trim;
  railing.pointedPosts = false;
  railing.cap = Metal;
  railing.height = 1.0f;
  railing.spacing = 1.4f;
  // The fence must come before any other part, since the layout counts its fence as the first
  // parts; the 3 here and the one given to Finish go together.
  k.FenceParts(3, railing);

  // The pieces inside a part are written in the island's frame, not from the origin, so moving a
  // part means changing both the origin and the places inside.
  k.Part("Gate", {0, 0, -51.6f}, [&] {
    for (float x : {-2.2f, 2.2f}) {
      k.Stand(S::Cylinder, {x, 0, -51.6f}, {0.45f, 3.6f, 0.45f}, Trim).segments = 10;
      k.Stand(S::Cylinder, {x, 0, -51.6f}, {0.8f, 0.4f, 0.8f}, Rock).segments = 10;
    }
    // The beam covers 3.2 to 3.55, the sign 3.55 to 4.05, and the roof starts there, so a change
    // to one height shifts those above it.
    k.Stand(S::Box, {0, 3.2f, -51.6f}, {5.4f, 0.35f, 0.4f}, Trim);
    k.Stand(S::Box, {0, 3.55f, -51.6f}, {1.4f, 0.5f, 0.12f}, Metal);
    k.Stand(S::Roof, {0, 4.05f, -51.6f}, {6.6f, 0.8f, 1.5f}, Roof);
  });
  k.Part("HallLeft", {-6.8f, 0, -53.2f}, [&] {
    Hall(k, {-6.8f, 0, -53.2f}, 3.4f, 2.6f, 2.3f, WallAlt);
  });
  k.Part("HallRight", {6.8f, 0, -53.2f}, [&] {
    Hall(k, {6.8f, 0, -53.2f}, 3.4f, 2.6f, 2.3f, Wall);
  });
  k.Part("LanternsLeft", {-3.4f, 0, -55.5f}, [&] {
    // The post stands 0.4 to the left of the part's origin, which puts the origin under the middle
    // of the arm; the right-hand post does the same.
    LanternPost(k, {-3.8f, 0, -55.5f}, 3.0f);
  });
  k.Part("LanternsRight", {3.4f, 0, -55.5f}, [&] {
    LanternPost(k, {3.0f, 0, -55.5f}, 3.0f);
  });
  k.Part("Bridge", {0, 0, -58.8f}, [&] {
    for (int i = 0; i < 7; ++i) {
      // t runs from -1 to 1 over the seven planks and shapes the arch: the middle one (i = 3, t =
      // 0) is centred at 0.55, the end ones at 0.1.
      const float t = -1.0f + 2.0f * static_cast<float>(i) / 6.0f;
      k.Add(S::Box, {0, 0.55f - 0.45f * t * t, -58.8f + t * 2.2f}, {2.6f, 0.25f, 0.75f}, Trim, {-22.0f * t, 0, 0});
    }
    for (float x : {-1.35f, 1.35f})
      for (int i = 0; i < 4; ++i) {
        // The posts follow the same curve as the planks, 0.45 higher. Being 0.8 tall, they start
        // 0.05 above the plank's centre line and so are sunk into the deck. A change to the arch
        // must be made in both loops.
        const float t = -0.8f + 1.6f * static_cast<float>(i) / 3.0f;
        k.Add(S::Box, {x, 1.0f - 0.45f * t * t, -58.8f + t * 2.2f}, {0.14f, 0.8f, 0.14f}, Trim);
      }
  });
  k.Part("TeaHouse", {-11.8f, 0, -55.5f}, [&] {
    Hall(k, {-11.8f, 0, -55.5f}, 3.0f, 2.4f, 2.1f, Wall);
  });
  k.Part("BlossomLeft", {-5.5f, 0, -61.5f}, [&] {
    Blossom(k, {-5.5f, 0, -61.5f}, 4.2f);
  });
  k.Part("Shop", {5.2f, 0, -62}, [&] {
    Hall(k, {5.2f, 0, -62}, 3.0f, 2.4f, 2.2f, WallAlt);
  });
  k.Part("Pagoda", {12.5f, 0, -63}, [&] {
    Pagoda(k, {12.5f, 0, -63});
  });
  k.Part("GreatHall", {-1.5f, 0, -66.5f}, [&] {
    Hall(k, {-1.5f, 0, -66.5f}, 6.0f, 3.6f, 3.0f, WallAlt);
  });
  k.Part("DrumTower", {-12, 0, -64}, [&] {
    k.Tower({-12, 0, -64}, 1.2f, 4.4f, WallAlt, RoofAlt, 1.8f);
  });
  k.Part("BigLantern", {10.8f, 0, -56}, [&] {
    // The posts leave 1.6 between their inner faces, 0.1 to spare on each side of the lantern,
    // which is 1.4 wide.
    for (float x : {-0.9f, 0.9f}) k.Stand(S::Box, {10.8f + x, 0, -56}, {0.2f, 3.6f, 0.2f}, Trunk);
    k.Stand(S::Box, {10.8f, 3.6f, -56}, {2.2f, 0.2f, 0.24f}, Trunk);
    Lantern(k, {10.8f, 2.3f, -56}, 1.4f, Accent2);
  });
  k.Part("BlossomRight", {1.5f, 0, -62}, [&] {
    Blossom(k, {1.5f, 0, -62}, 3.6f);
  });

  // Bamboo and blossom along the lane, lantern posts near the launcher.
  for (int i = 0; i < 6; ++i) {
    // Six steps of 8 run from -4 to -44, just short of the lane's far end at -46.
    const float z = -4.0f - 8.0f * static_cast<float>(i);
    if (i % 2 == 0) Blossom(k, {-14.6f, 0, z}, k.Random(3.6f, 4.4f));
    else k.Tree({-14.6f, 0, z}, k.Random(3.6f, 4.4f));
    // Four stems per clump zigzag between x = 14.0 and 14.5, each 0.6 nearer the launcher than the
    // last.
    for (int b = 0; b < 4; ++b)
      k.Stand(S::Cylinder, {14.0f + 0.5f * static_cast<float>(b % 2), 0, z - 4 + 0.6f * static_cast<float>(b)},
              {0.22f, k.Random(3.0f, 4.6f), 0.22f}, LeafLight).segments = 6;
    k.Bush({13.2f, 0, z}, 0.8f, LeafDark);
    k.Rock({-13.4f, 0, z - 4}, 0.7f);
  }
  for (float x : {-6.0f, 6.0f}) LanternPost(k, {x, 0, 4.2f}, 2.6f);
  k.Rock({-9.5f, 0, 4.2f}, 0.8f);
  return k.Finish(3);
}

}  // namespace game::islands
