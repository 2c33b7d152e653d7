// Scene 3, the snow village: deep snow and dark pines, log cabins under white roofs with warm windows, a
// frozen pond with an igloo, a chapel, a snowman and a lit fir. Its fence is a picket with snow on the posts.
#include "game/content/island/IslandKit.h"
#include "game/content/island/IslandThemes.h"

namespace game::islands {

namespace {

using S = IslandShape;
using namespace paint;

// The balls overlap so they look pressed together: they span 0 to 1.35, 1.1 to 2.05 and 1.9 to
// 2.62. The hat brim starts at 2.5, inside the head, so it doesn't hover.
void Snowman(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 0.9f);
  k.Stand(S::Blob, base, {1.5f, 1.35f, 1.5f}, White).segments = 8;
  k.Stand(S::Blob, base + glm::vec3(0, 1.1f, 0), {1.05f, 0.95f, 1.05f}, White).segments = 8;
  k.Stand(S::Blob, base + glm::vec3(0, 1.9f, 0), {0.75f, 0.72f, 0.75f}, White).segments = 8;
  // A quarter turn about x makes the cone point along +z, out of the face. Its position is given
  // to Add, so kGround is added by hand, as for the buttons below.
  k.Add(S::Cone, base + glm::vec3(0, 2.2f + IslandKit::kGround, 0.5f), {0.16f, 0.5f, 0.16f}, Flower2, {90, 0, 0}).segments = 6;
  k.Stand(S::Cylinder, base + glm::vec3(0, 2.5f, 0), {0.7f, 0.08f, 0.7f}, Accent1).segments = 10;
  k.Stand(S::Cylinder, base + glm::vec3(0, 2.55f, 0), {0.46f, 0.5f, 0.46f}, Accent1).segments = 10;
  k.Stand(S::Cylinder, base + glm::vec3(0, 1.72f, 0), {0.86f, 0.16f, 0.86f}, Flower1).segments = 10;
  for (float y : {0.9f, 1.3f}) k.Add(S::Blob, base + glm::vec3(0, y + IslandKit::kGround, 0.62f), glm::vec3(0.12f), Accent1).segments = 4;
}

void Igloo(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 2.0f);
  // Add centres the blob on its point, so half of the 3.0 height lies under the snow and a dome
  // 1.5 high remains. Using Stand here would show the whole ball.
  k.Add(S::Blob, base + glm::vec3(0, IslandKit::kGround, 0), {3.4f, 3.0f, 3.4f}, Accent3).segments = 10;
  // After the quarter turn the cylinder's 1.2 length runs along z and its 1.4 size becomes the
  // height. The tunnel spans z 0.9 to 2.1, so its inner end is buried in the dome.
  k.Add(S::Cylinder, base + glm::vec3(0, 0.55f + IslandKit::kGround, 1.5f), {1.1f, 1.2f, 1.4f}, Accent3, {90, 0, 0}).segments = 10;
  k.Add(S::Cylinder, base + glm::vec3(0, 0.5f + IslandKit::kGround, 2.22f), {0.7f, 0.02f, 0.9f}, Accent1, {90, 0, 0}).segments = 10;
}

void Chapel(IslandKit& k, glm::vec3 base) {
  IslandKit::House h;
  h.width = 3.2f;
  h.depth = 4.2f;
  h.height = 3.0f;
  h.wall = WallAlt;
  h.roof = Roof;
  h.roofHeight = 2.0f;
  h.windows = 2;
  k.MakeHouse(base, h);
  // The tower starts at 3.0, the wall height set above, and ends at 5.4, where the spire begins.
  // Its front face is at z 1.8, so the thin window centred on 1.82 pokes out just enough to be
  // seen.
  k.Stand(S::Box, base + glm::vec3(0, 3.0f, 1.2f), {1.2f, 2.4f, 1.2f}, WallAlt);
  k.Stand(S::Cone, base + glm::vec3(0, 5.4f, 1.2f), {1.7f, 2.2f, 1.7f}, RoofAlt).segments = 4;
  k.Stand(S::Box, base + glm::vec3(0, 4.2f, 1.82f), {0.5f, 0.7f, 0.06f}, Window);
}

void Fir(IslandKit& k, glm::vec3 base) {
  k.Pine(base, 6.5f, true);
  const int paints[4] = {Flower1, Flower2, Flower3, Accent5};
  for (int i = 0; i < 12; ++i) {
    // A step of 2.4 radians is about 137.5 degrees, close to the golden angle, so the ornaments
    // climb in a spiral without lining up in columns.
    const float a = static_cast<float>(i) * 2.4f, y = 1.6f + 0.35f * static_cast<float>(i);
    // The radius follows the tree's taper plus 0.1 to keep the balls outside the needles. It falls
    // from about 1.39 at height 1.6 to 0.40 at 5.45, so a change to the 6.5 tree height needs new
    // numbers here.
    const float r = 1.45f * (1.0f - (y - 1.0f) / 5.6f) + 0.1f;
    k.Add(S::Blob, base + glm::vec3(std::cos(a) * r, y + IslandKit::kGround, std::sin(a) * r), glm::vec3(0.3f), paints[i % 4])
        .segments = 4;
  }
  // The top piece starts 0.1 below the tree's 6.5 height so that it sits on the tip.
  k.Stand(S::Cone, base + glm::vec3(0, 6.4f, 0), {0.5f, 0.5f, 0.5f}, Accent5).segments = 5;
}

}  // namespace

IslandLayout SnowVillage() {
  IslandKit k(3, "snow village");
  k.StandardLand(Grass, Sand);
  // Drifts, the frozen pond and the trodden path.
  k.Patch({11.5f, -58}, {8, 6}, WaterDeep, 0.002f);
  // The ice is smaller than the dark patch under it, which leaves a dark rim round the pond. Its
  // larger last value keeps it on top.
  k.Patch({11.5f, -58}, {7, 5.1f}, Accent3, 0.004f);
  k.Patch({0, -58}, {2.4f, 18}, Path, 0.003f, false);
  k.Patch({0, 3}, {13, 5}, Path, 0.003f);

  IslandKit::FenceStyle picket;
  picket.post = Fence;
  picket.rail = Fence;
  picket.pointedPosts = false;
  picket.cap = White;
  picket.height = 1.0f;
  k.FenceParts(4, picket);

  IslandKit::House cabin;
  cabin.wall = Wall;
  cabin.roof = Roof;
  cabin.chimney = true;
  cabin.roofHeight = 1.6f;
  k.HousePart("CabinLeft", {-6, 0, -53}, cabin);
  k.Part("Snowman", {-1.8f, 0, -52.2f}, [&] {
    Snowman(k, {-1.8f, 0, -52.2f});
  });
  // CabinRight reuses the same settings, so it keeps the chimney, roof paint and roof height of
  // CabinLeft. Changes have to be made before the HousePart call they are meant for.
  cabin.width = 3.4f;
  cabin.wall = Trim;
  k.HousePart("CabinRight", {5, 0, -53.2f}, cabin);
  k.Part("Sled", {1.8f, 0, -52.6f}, [&] {
    // The seat starts at 0.25, the height of the runners, and ends at 0.37, where both parcels
    // begin.
    k.Stand(S::Box, {1.8f, 0.25f, -52.6f}, {1.0f, 0.12f, 1.8f}, RoofAlt);
    for (float x : {1.35f, 2.25f}) k.Stand(S::Box, {x, 0, -52.6f}, {0.08f, 0.25f, 1.9f}, Metal);
    k.Stand(S::Box, {1.7f, 0.37f, -52.9f}, {0.6f, 0.5f, 0.6f}, Flower3);
    k.Stand(S::Box, {2.0f, 0.37f, -52.2f}, {0.45f, 0.4f, 0.45f}, Accent5);
  });
  k.Part("Igloo", {11.5f, 0, -58}, [&] {
    Igloo(k, {11.5f, 0, -58});
  });
  // The reset drops the chimney, roof height and width of the earlier cabins. CabinHill further
  // down is not reset again and so keeps this hut's width of 2.8.
  cabin = {};
  cabin.wall = RoofAlt;
  cabin.roof = Roof;
  cabin.width = 2.8f;
  k.HousePart("SkiHut", {-11.5f, 0, -57.5f}, cabin);
  k.Part("Chapel", {-4.5f, 0, -61}, [&] {
    Chapel(k, {-4.5f, 0, -61});
  });
  k.Part("Well", {3.5f, 0, -59}, [&] {
    k.Stand(S::Cylinder, {3.5f, 0, -59}, {1.5f, 0.8f, 1.5f}, Rock).segments = 12;
    // The posts stand on the 0.8 wall and end at 1.9, the height where the little roof starts.
    for (float x : {2.95f, 4.05f}) k.Stand(S::Box, {x, 0.8f, -59}, {0.14f, 1.1f, 0.14f}, Trim);
    k.Stand(S::Roof, {3.5f, 1.9f, -59}, {1.7f, 0.6f, 1.3f}, Roof);
  });
  k.Part("Lodge", {4, 0, -65.5f}, [&] {
    // Wall and roof paints are left at the House defaults here.
    IslandKit::House lodge;
    lodge.width = 5.2f;
    lodge.depth = 3.4f;
    lodge.height = 3.0f;
    lodge.roofHeight = 2.0f;
    lodge.windows = 4;
    lodge.chimney = true;
    k.MakeHouse({4, 0, -65.5f}, lodge);
  });
  k.Part("Fir", {13.5f, 0, -65}, [&] {
    Fir(k, {13.5f, 0, -65});
  });
  cabin.wall = Wall;
  cabin.roof = Roof;
  k.HousePart("CabinHill", {-11, 0, -65}, cabin);

  // Pines along the lane, snow drifts and a few rocks.
  for (int i = 0; i < 6; ++i) {
    const float z = -4.0f - 8.0f * static_cast<float>(i);
    // Up to one unit of jitter along the lane breaks the regular 8 unit spacing. The pines on the
    // other side are half a step further on, opposite the bushes.
    k.Pine({-14.8f, 0, z + k.Random(-1.0f, 1.0f)}, k.Random(4.0f, 5.2f), true);
    k.Pine({14.8f, 0, z - 4 + k.Random(-1.0f, 1.0f)}, k.Random(4.0f, 5.2f), true);
    k.Bush({-13.4f, 0, z - 4}, 0.8f, GrassDark);
    k.Bush({13.4f, 0, z}, 0.8f, GrassDark);
  }
  k.Pine({-16, 0, -52}, 4.8f, true);
  k.Pine({16, 0, -51}, 4.4f, true);
  k.Pine({-1, 0, -69}, 4.6f, true);
  for (float x : {-9.0f, -3.0f, 3.0f, 9.0f}) k.Bush({x, 0, 4.0f}, 0.75f, GrassDark);
  k.Rock({-7, 0, 2}, 0.8f);
  k.Rock({7.5f, 0, 2.3f}, 0.7f);
  k.Lamp({-2, 0, -50.5f}, 2.2f, Window);
  k.Lamp({2, 0, -50.5f}, 2.2f, Window);
  return k.Finish(4);
}

}  // namespace game::islands
