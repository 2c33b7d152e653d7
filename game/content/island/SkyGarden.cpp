// Scene 7, the sky garden: lawns and clipped hedges on a bank of clouds, white marble with lavender and
// gold domes, a fountain, a round temple, a gazebo, flower beds and hot-air balloons. Its fence is a white
// balustrade.
#include "game/content/island/IslandKit.h"
#include "game/content/island/IslandThemes.h"

namespace game::islands {

namespace {

using S = IslandShape;
using namespace paint;

// A cloud of a few puffs on the coast, spilling out to sea (never in over the land).
void Cloud(IslandKit& k, glm::vec2 at, glm::vec2 out, float size) {
  // Turns out a quarter turn in the ground plane, so for out (1, 0) along is (0, 1), running
  // beside the coast.
  const glm::vec2 along{-out.y, out.x};
  for (int i = 0; i < 4; ++i) {
    // The outward draw starts at 0.1 and can't be negative, which keeps a puff's centre on the sea
    // side of at. With size 1.6 the centre moves 0.16 to 1.44 outward and up to 1.6 to either
    // side.
    const glm::vec2 p = at + out * (k.Random(0.1f, 0.9f) * size) + along * (k.Random(-1.0f, 1.0f) * size);
    IslandPiece& puff = k.Add(S::Blob, {p.x, -0.7f + k.Random(-0.2f, 0.3f) * size, p.y},
                              glm::vec3(size * k.Random(1.0f, 1.5f), size * 0.9f, size * k.Random(1.0f, 1.3f)), i % 2 ? White : Foam);
    puff.detail = 0.15f;
    puff.seed = k.Seed();
    puff.segments = 5;
  }
}

void Column(IslandKit& k, glm::vec3 base, float height) {
  k.Stand(S::Box, base, {0.6f, 0.25f, 0.6f}, Rock);
  k.Stand(S::Cylinder, base + glm::vec3(0, 0.25f, 0), {0.38f, height - 0.5f, 0.38f}, White).segments = 10;
  k.Stand(S::Box, base + glm::vec3(0, height - 0.25f, 0), {0.6f, 0.25f, 0.6f}, Rock);
}

// The heights are chained by hand. The floor is 0.4 thick and the columns are 2.8 tall, so the
// ring above starts at 3.2; changing one means moving what stands on it.
void Temple(IslandKit& k, glm::vec3 base, float radius, int dome) {
  k.Shade(base, radius + 0.6f);
  k.Stand(S::Cylinder, base, {2 * radius + 0.8f, 0.4f, 2 * radius + 0.8f}, Rock).segments = 20;
  for (int i = 0; i < 8; ++i) {
    // Starting at 22.5 degrees puts gaps rather than columns on the x and z axes, so the temple is
    // open straight ahead, between the columns at 67.5 and 112.5 degrees.
    const float a = glm::radians(22.5f + 45.0f * static_cast<float>(i));
    Column(k, base + glm::vec3(std::cos(a) * radius, 0.4f, std::sin(a) * radius), 2.8f);
  }
  k.Stand(S::Cylinder, base + glm::vec3(0, 3.2f, 0), {2 * radius + 0.6f, 0.35f, 2 * radius + 0.6f}, White).segments = 20;
  // The dome starts at 2.9, below the ring at 3.2, so its narrow underside is sunk and no slit
  // shows. It ends at 5.5, and the metal ball starts 0.2 lower for the same reason.
  k.Stand(S::Blob, base + glm::vec3(0, 2.9f, 0), {2 * radius, 2.6f, 2 * radius}, dome).segments = 12;
  k.Stand(S::Blob, base + glm::vec3(0, 5.3f, 0), glm::vec3(0.45f), Metal).segments = 6;
}

void Fountain(IslandKit& k, glm::vec3 base) {
  k.Shade(base, 1.9f);
  k.Stand(S::Cylinder, base, {3.4f, 0.6f, 3.4f}, Rock).segments = 20;
  // The water reaches 0.66, just above the 0.6 basin, because a lower top would be hidden inside
  // the stone. Being 3.0 wide against 3.4, it leaves a stone rim of 0.2 all round.
  k.Stand(S::Cylinder, base + glm::vec3(0, 0.1f, 0), {3.0f, 0.56f, 3.0f}, Water).segments = 20;
  k.Stand(S::Cylinder, base, {0.4f, 2.0f, 0.4f}, White).segments = 10;
  // Half a turn about x points the cone downward, so its wide end faces up and serves as the bowl.
  k.Stand(S::Cone, base + glm::vec3(0, 2.0f, 0), {1.6f, 0.5f, 1.6f}, White, {180, 0, 0}).segments = 14;
  k.Stand(S::Blob, base + glm::vec3(0, 2.4f, 0), {0.9f, 0.8f, 0.9f}, WaterDeep).segments = 6;
}

void Balloon(IslandKit& k, glm::vec3 at, int paint) {
  // Lifting by kGround here makes at.y a height above the lawn. The envelope, struts and basket
  // are placed relative to g, while the rope and peg are worked out from the ground up.
  const glm::vec3 g = at + glm::vec3(0, IslandKit::kGround, 0);
  k.Add(S::Blob, g + glm::vec3(0, 2.2f, 0), {2.6f, 3.0f, 2.6f}, paint).segments = 10;
  k.Add(S::Cone, g + glm::vec3(0, 0.75f, 0), {1.2f, 0.6f, 1.2f}, paint, {180, 0, 0}).segments = 10;
  // Even strips take the balloon's paint and odd ones white. The count has to stay even, or two
  // strips of one colour would meet where the ring closes.
  for (int i = 0; i < 6; ++i) {
    const float a = glm::radians(60.0f * static_cast<float>(i));
    k.Add(S::Blob, g + glm::vec3(std::cos(a) * 0.95f, 2.3f, std::sin(a) * 0.95f), {0.9f, 2.6f, 0.9f}, i % 2 ? White : paint).segments = 6;
  }
  // The struts are centred 0.2 above g and 0.8 long, so they run from -0.2 to 0.6 and reach into
  // the basket, whose top is at 0.
  for (float x : {-0.3f, 0.3f}) k.Add(S::Box, g + glm::vec3(x, 0.2f, 0), {0.04f, 0.8f, 0.04f}, Trunk);
  k.Add(S::Rounded, g + glm::vec3(0, -0.3f, 0), {0.9f, 0.6f, 0.9f}, Trunk).detail = 0.15f;
  // Tethered to a peg on the lawn below.
  const float rope = at.y - 0.6f;
  // The box is centred on its point, hence half the length above the ground. For at.y 3 the rope
  // is 2.4 long, ending level with the underside of the basket; at.y must stay above 0.6 for it to
  // have a length.
  k.Add(S::Box, {at.x + 0.6f, IslandKit::kGround + rope * 0.5f, at.z}, {0.03f, rope, 0.03f}, Trunk, {0, 0, -8});
  k.Stand(S::Cylinder, {at.x + 0.8f, 0, at.z}, {0.22f, 0.3f, 0.22f}, Trunk).segments = 6;
}

void Hedge(IslandKit& k, glm::vec3 base, glm::vec3 size) {
  k.Stand(S::Rounded, base, size, LeafDark).detail = 0.2f;
}

}  // namespace

IslandLayout SkyGarden() {
  IslandKit k(7, "sky garden");
  k.StandardLand(Grass, Sand, 1.0f, 1.0f);
  // The cloud bank the garden rests on, all along its coast.
  for (const IslandKit::CoastPoint& c : k.Coast(3.6f)) Cloud(k, c.at, c.out, 1.6f);
  k.Patch({0, -60}, {3, 18}, Path, 0.003f, false);
  k.Patch({0, 3}, {13, 5}, Path, 0.003f);

  IslandKit::FenceStyle balustrade;
  balustrade.post = White;
  balustrade.rail = White;
  balustrade.roundPosts = true;
  balustrade.pointedPosts = false;
  balustrade.cap = Rock;
  balustrade.spacing = 0.9f;
  balustrade.height = 0.9f;
  // The same 5 is passed to Finish at the end of this function.
  k.FenceParts(5, balustrade);

  // Pieces inside a part use scene coordinates, not offsets from the part's point. Moving a part
  // therefore means changing the point and the position of each piece in its body.
  k.Part("HedgeArch", {0, 0, -51.8f}, [&] {
    for (float x : {-1.8f, 1.8f}) Hedge(k, {x, 0, -51.8f}, {1.0f, 2.8f, 1.0f});
    // The crown starts at 2.4, 0.4 below the tops of the side hedges, so the three grow together.
    // Its 4.6 width matches their outer edges at -2.3 and 2.3.
    k.Stand(S::Blob, {0, 2.4f, -51.8f}, {4.6f, 1.2f, 1.1f}, LeafDark).segments = 8;
    for (int i = 0; i < 5; ++i) k.Stand(S::Blob, {-1.6f + 0.8f * static_cast<float>(i), 3.2f, -51.4f}, glm::vec3(0.3f), Flower1).segments = 4;
  });
  k.Part("Fountain", {-5.5f, 0, -53}, [&] {
    Fountain(k, {-5.5f, 0, -53});
  });
  k.Part("FlowerBed", {5.5f, 0, -52.8f}, [&] {
    k.Stand(S::Rounded, {5.5f, 0, -52.8f}, {4.0f, 0.45f, 2.2f}, Rock).detail = 0.2f;
    // The soil tops out at 0.5, just over the 0.45 stone border, or the stone would cover it. The
    // flowers are set at 0.45 so their feet are in the soil.
    k.Stand(S::Box, {5.5f, 0.2f, -52.8f}, {3.6f, 0.3f, 1.8f}, Trunk);
    k.Flowers({5.5f, 0.45f, -52.8f}, 1.2f, 14);
  });
  k.Part("Topiary", {-11.5f, 0, -55.5f}, [&] {
    k.Stand(S::Cylinder, {-11.5f, 0, -55.5f}, {1.2f, 0.6f, 1.2f}, Rock).segments = 10;
    // The balls measure 1.6, 1.25 and 0.9 and start 1.0 apart, so neighbours overlap. The sizes
    // shrink faster than the step: a fourth ball would start at 3.6, above the third one's top at
    // 3.5, and float.
    for (int i = 0; i < 3; ++i)
      k.Stand(S::Blob, {-11.5f, 0.6f + 1.0f * static_cast<float>(i), -55.5f}, glm::vec3(1.6f - 0.35f * static_cast<float>(i)), LeafDark).segments = 8;
  });
  k.Part("Temple", {11, 0, -57}, [&] {
    Temple(k, {11, 0, -57}, 1.8f, Roof);
  });
  k.Part("Gazebo", {-5, 0, -60}, [&] {
    for (int i = 0; i < 6; ++i) {
      // The 30 degree offset places posts at 90 and 270 degrees, on the z axis. They start at
      // ground level, pass through the 0.25 floor and end at 2.4, where the roof cone begins.
      const float a = glm::radians(60.0f * static_cast<float>(i) + 30.0f);
      k.Stand(S::Cylinder, {-5 + std::cos(a) * 1.5f, 0, -60 + std::sin(a) * 1.5f}, {0.22f, 2.4f, 0.22f}, White).segments = 6;
    }
    k.Stand(S::Cylinder, {-5, 0, -60}, {3.6f, 0.25f, 3.6f}, Rock).segments = 6;
    k.Stand(S::Cone, {-5, 2.4f, -60}, {4.2f, 1.6f, 4.2f}, RoofAlt).segments = 6;
  });
  k.Part("MarbleHouse", {4.5f, 0, -60.5f}, [&] {
    // Fields not set here keep the defaults of House.
    IslandKit::House marble;
    marble.wall = White;
    marble.roof = Roof;
    marble.width = 3.2f;
    k.MakeHouse({4.5f, 0, -60.5f}, marble);
  });
  k.Part("Colonnade", {0, 0, -56}, [&] {
    for (float x : {-2.4f, -0.8f, 0.8f, 2.4f}) Column(k, {x, 0, -56}, 2.6f);
    // The beam rests at 2.6, the height given to the columns, so the two numbers must change
    // together.
    k.Stand(S::Box, {0, 2.6f, -56}, {5.6f, 0.4f, 0.9f}, White);
  });
  k.Part("BalloonRed", {-13.5f, 0, -62}, [&] {
    Balloon(k, {-13.5f, 3.0f, -62}, Accent1);
  });
  k.Part("Palace", {0, 0, -66}, [&] {
    IslandKit::House palace;
    palace.wall = White;
    palace.roof = Roof;
    palace.roofKind = IslandKit::RoofKind::Dome;
    palace.width = 5.6f;
    palace.depth = 3.6f;
    palace.height = 3.2f;
    palace.roofHeight = 1.8f;
    palace.windows = 4;
    k.MakeHouse({0, 0, -66}, palace);
    // With a radius of 0.6 the towers reach inward to 2.8, half the palace's 5.6 width, so they
    // stand flush with its sides.
    for (float x : {-3.4f, 3.4f}) {
      k.Stand(S::Cylinder, {x, 0, -65.2f}, {1.2f, 4.6f, 1.2f}, WallAlt).segments = 12;
      k.Stand(S::Blob, {x, 4.3f, -65.2f}, {1.3f, 1.5f, 1.3f}, RoofAlt).segments = 8;
    }
  });
  k.Part("Maze", {-8, 0, -66}, [&] {
    // The front, back and left hedges touch: the left one spans z -67.4 to -64.6, exactly between
    // the other two. The inner hedge stops at -65.3, leaving a 0.7 passage at the front, and the
    // right side stays open.
    Hedge(k, {-8, 0, -64.2f}, {4.4f, 1.0f, 0.8f});
    Hedge(k, {-8, 0, -67.8f}, {4.4f, 1.0f, 0.8f});
    Hedge(k, {-9.8f, 0, -66}, {0.8f, 1.0f, 2.8f});
    Hedge(k, {-7.2f, 0, -66.4f}, {0.8f, 1.0f, 2.2f});
  });
  k.Part("Statue", {6.2f, 0, -65}, [&] {
    k.Stand(S::Box, {6.2f, 0, -65}, {1.2f, 1.2f, 1.2f}, Rock);
    k.Stand(S::Blob, {6.2f, 1.2f, -65}, {0.8f, 1.4f, 0.7f}, White).segments = 8;
    k.Stand(S::Blob, {6.2f, 2.5f, -65}, glm::vec3(0.55f), White).segments = 6;
    // Multiplying by x mirrors the tilt, giving -22 degrees on one side and 22 on the other.
    for (float x : {-0.55f, 0.55f}) k.Add(S::Blob, {6.2f + x, 2.2f, -65.2f}, {0.9f, 0.5f, 0.2f}, Foam, {0, 0, x * 40}).segments = 6;
  });
  k.Part("SkyTower", {13, 0, -65.5f}, [&] {
    k.Tower({13, 0, -65.5f}, 1.2f, 6.5f, White, RoofAlt, 2.4f);
  });
  k.Part("BalloonBlue", {14.5f, 0, -52}, [&] {
    Balloon(k, {14.5f, 6.0f, -52}, Accent2);
  });

  // Hedges and round trees along the lane, flower beds near the launcher.
  for (int i = 0; i < 6; ++i) {
    // z runs from -4 to -44 in steps of 8. Trees and hedges swap sides by half a step, so a tree
    // on one side faces a hedge on the other, and the row ends at -48, before the first parts.
    const float z = -4.0f - 8.0f * static_cast<float>(i);
    k.Tree({-14.8f, 0, z}, k.Random(3.2f, 3.8f), LeafLight);
    k.Tree({14.8f, 0, z - 4}, k.Random(3.4f, 4.2f), LeafLight);
    Hedge(k, {-13.4f, 0, z - 4}, {1.2f, 1.0f, 2.6f});
    Hedge(k, {13.4f, 0, z}, {1.2f, 1.0f, 2.6f});
    k.Flowers({-15.0f, 0, z - 2}, 0.8f, 3);
  }
  k.Flowers({-6, 0, 2.5f}, 1.6f, 8);
  k.Flowers({6, 0, 2.5f}, 1.6f, 8);
  return k.Finish(5);
}

}  // namespace game::islands
