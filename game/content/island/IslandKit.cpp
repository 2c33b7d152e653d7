/*
 * Turns calls such as Tree, MakeHouse or Fence into lists of simple shapes that together form an
 * island's layout. The larger makers come down to Add, directly or through Stand and Patch, and
 * Add files a piece under the current part or, outside a Part call, under the ground. The number
 * stream and the current part are shared state, so the order of calls decides both how things look
 * and where they land. A scene lays its land, makes the fence parts, then the buildings and
 * decoration, and ends with Finish, which gives the layout away.
 */
#include "game/content/island/IslandKit.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

using S = IslandShape;
using namespace paint;

constexpr float kPi = 3.14159265f;

// Reads p.y as a height above the ground's top and returns the island-frame point. Apply it once
// per position, or the piece sinks by another 0.02.
glm::vec3 OnGround(glm::vec3 p) { return {p.x, IslandKit::kGround + p.y, p.z}; }

}  // namespace

// The seed depends on the scene number alone, so a scene repeats its numbers on each build while
// different scenes get different streams.
IslandKit::IslandKit(int scene, std::string theme) : state_(0x5EED0000ull + static_cast<std::uint64_t>(scene) * 7919u) {
  layout_.scene = scene;
  layout_.theme = std::move(theme);
}

// A SplitMix64 step: the state moves on by a fixed odd constant and a mixed copy of it becomes the
// result, so the same calls in the same order give the same values.
float IslandKit::Random(float from, float to) {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so `unit` runs from 0 to just under 1.
  const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  return from + (to - from) * unit;
}

// Needs `to` >= `from`. For 0 to 2 the span is 3, and cutting a value in 0 to 3 down to an integer
// gives 0, 1 or 2 about equally often. The min keeps the result within `to` whatever the float
// rounding does.
int IslandKit::RandomInt(int from, int to) {
  const int span = to - from + 1;
  return from + std::min(span - 1, static_cast<int>(Random(0.0f, static_cast<float>(span))));
}

// Runs `build` before returning, so callers may capture locals by reference. Parts don't nest: an
// inner Part would set part_ to -1 on its way out, and the rest of the outer one's pieces would go
// to the ground.
void IslandKit::Part(std::string name, glm::vec3 origin, const std::function<void()>& build) {
  IslandPart part;
  part.name = std::move(name);
  part.position = OnGround(origin);
  layout_.parts.push_back(std::move(part));
  // An index and not a pointer, because the vector may move its parts when it grows. The part has
  // to be in the list before `build` runs, as Add looks it up there.
  part_ = static_cast<int>(layout_.parts.size()) - 1;
  build();
  part_ = -1;
}

// Returns the stored piece so that the caller can set segments, detail or seed. The reference
// holds until the next piece goes into the same list, so finish one piece before adding another.
IslandPiece& IslandKit::Add(IslandShape shape, glm::vec3 centre, glm::vec3 size, int paint, glm::vec3 rotation) {
  IslandPiece piece;
  piece.shape = shape;
  piece.position = centre;
  piece.size = size;
  piece.rotation = rotation;
  piece.paint = paint;
  piece.segments = shape == IslandShape::Blob ? 7 : 12;  // a ball of 7 bands reads round at island sizes
  if (part_ < 0) {
    layout_.ground.push_back(piece);
    return layout_.ground.back();
  }
  IslandPart& part = layout_.parts[static_cast<std::size_t>(part_)];
  // The part's position already includes kGround, so local heights count from the ground: walls
  // 2.2 high, centred at 1.08 on the island, are stored at 1.1.
  piece.position -= part.position;
  part.pieces.push_back(piece);
  return part.pieces.back();
}

IslandPiece& IslandKit::Stand(IslandShape shape, glm::vec3 base, glm::vec3 size, int paint, glm::vec3 rotation) {
  return Add(shape, OnGround(base) + glm::vec3(0.0f, size.y * 0.5f, 0.0f), size, paint, rotation);
}

void IslandKit::Land(glm::vec2 centre, glm::vec2 radius, int top, int shorePaint, float shore) {
  // Records the radii of the land itself, without beach or surf; Coast works from these.
  layout_.land.push_back({centre.x, centre.y, radius.x, radius.y});
  // Land, beach and surf are discs a little below one another, so the coast reads from above.
  const float depth = 1.2f;
  // The three discs have their tops at kGround, 0.018 below it and 0.034 below it. Since this
  // holds for each lobe, the land of one covers the beach and surf of another where they overlap,
  // and a shore is left just round the joined outline.
  Add(S::Cylinder, {centre.x, kGround - depth * 0.5f, centre.y}, {2 * radius.x, depth, 2 * radius.y}, top).segments = 40;
  Add(S::Cylinder, {centre.x, kGround - 0.018f - depth * 0.5f, centre.y},
      {2 * (radius.x + shore), depth, 2 * (radius.y + shore)}, shorePaint).segments = 40;
  Add(S::Cylinder, {centre.x, kGround - 0.034f - depth * 0.5f, centre.y},
      {2 * (radius.x + shore + 0.9f), depth, 2 * (radius.y + shore + 0.9f)}, Foam).segments = 40;
}

// A lobe is x, z, radius in x, radius in z. `shrink` comes off both radii and so must stay below
// the smallest, 6.2. With the default shore the widest reach is 8.5 + 9 + 1.4 + 0.9 = 19.8; larger
// lobes or a wider shore would go past it.
void IslandKit::StandardLand(int top, int shorePaint, float shore, float shrink) {
  // The plot round the lane, wide lobes beyond its far end, and bays and bulges along its sides, so the
  // coast winds without ever coming in closer than the lane's side strip.
  std::vector<glm::vec4> lobes = {{0, -4, 15.5f, 10.5f}, {0, -28, 14, 25}, {0, -56, 17.2f, 13}, {-8.5f, -64, 9, 8},
                                  {9, -64, 8.5f, 8}};
  for (int i = 0; i < 5; ++i) {
    const float z = -8.0f - 10.0f * static_cast<float>(i);
    lobes.push_back({-11, z, 6.2f, 7});
    // Setting the right side back by 3 keeps the two coasts from mirroring each other.
    lobes.push_back({11, z - 3, 6.2f, 7});
  }
  for (const glm::vec4& l : lobes) Land({l.x, l.y}, {l.z - shrink, l.w - shrink}, top, shorePaint, shore);
}

// Walks round each lobe's ellipse and keeps the points that no other lobe covers. `spacing` must
// be above zero and is met roughly, because the steps are equal in angle and not in length.
std::vector<IslandKit::CoastPoint> IslandKit::Coast(float spacing) const {
  std::vector<CoastPoint> points;
  const std::vector<glm::vec4>& lobes = layout_.land;
  for (std::size_t i = 0; i < lobes.size(); ++i) {
    const glm::vec4& l = lobes[i];
    // An approximate perimeter of the ellipse. Radii of 6.2 and 7 give about 41.5, so a spacing of
    // 2 makes 20 points.
    const float around = 2.0f * kPi * std::sqrt((l.z * l.z + l.w * l.w) * 0.5f);
    const int count = std::max(8, static_cast<int>(around / spacing));
    for (int j = 0; j < count; ++j) {
      const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(count);
      const glm::vec2 p{l.x + std::cos(a) * l.z, l.y + std::sin(a) * l.w};
      bool covered = false;
      for (std::size_t m = 0; m < lobes.size() && !covered; ++m) {
        if (m == i) continue;
        const glm::vec4& o = lobes[m];
        const float dx = (p.x - o.x) / o.z, dz = (p.y - o.y) / o.w;
        // The sum is 1 on the other lobe's edge and smaller inside it. Stopping at 0.98 keeps
        // points that lie on or barely within that edge, so the coast doesn't break open where two
        // lobes meet.
        covered = dx * dx + dz * dz < 0.98f;
      }
      // Dividing by the radii gives the ellipse's true normal; the plain direction from the centre
      // would be off wherever the radii differ.
      if (!covered) points.push_back({p, glm::normalize(glm::vec2(std::cos(a) / l.z, std::sin(a) / l.w))});
    }
  }
  return points;
}

// `size` is the full width and depth. The slab hangs below its top, which lies at kGround + lift,
// so `lift` alone decides which of two overlapping patches is seen.
void IslandKit::Patch(glm::vec2 centre, glm::vec2 size, int paint, float lift, bool round, float yaw) {
  const float thickness = 0.05f;
  IslandPiece& p = Add(round ? S::Cylinder : S::Box, {centre.x, kGround + lift - thickness * 0.5f, centre.y},
                       {size.x, thickness, size.y}, paint, {0.0f, yaw, 0.0f});
  p.segments = 32;
}

void IslandKit::Shade(glm::vec3 base, float radius) {
  if (part_ >= 0) return;  // a building part casts the renderer's own soft shadow
  Patch({base.x, base.z}, {2.0f * radius, 2.0f * radius * 0.9f}, Shadow, 0.003f);
}

// The parts scale with `height`. At 4 the trunk is 1.68 and r is 1.2; the crown's centre is at
// 2.58 and its underside at 1.38, hiding the trunk's top, and the tuft ends at about 3.96.
void IslandKit::Tree(glm::vec3 base, float height, int crown) {
  Shade(base, height * 0.32f);
  const float trunk = height * 0.42f;
  Stand(S::Cylinder, base, {height * 0.12f, trunk, height * 0.12f}, Trunk).segments = 8;
  const float r = height * 0.3f;
  IslandPiece& c = Add(S::Blob, OnGround(base) + glm::vec3(0.0f, trunk + r * 0.75f, 0.0f), glm::vec3(2.0f * r), crown);
  c.detail = 0.18f;
  c.seed = Seed();
  c.segments = 7;
  // A smaller lighter tuft on top gives the crown a round, lit shape.
  IslandPiece& t = Add(S::Blob, OnGround(base) + glm::vec3(r * 0.25f, trunk + r * 1.35f, r * 0.2f),
                       glm::vec3(1.1f * r), crown == Leaf ? LeafLight : crown);
  t.detail = 0.15f;
  t.seed = Seed();
  t.segments = 6;
}

void IslandKit::Pine(glm::vec3 base, float height, bool snowy) {
  Shade(base, height * 0.25f);
  Stand(S::Cylinder, base, {height * 0.1f, height * 0.25f, height * 0.1f}, Trunk).segments = 8;
  // The tiers overlap, at 0.18 to 0.60, 0.42 to 0.76 and 0.64 to 1.0 of the height, so no trunk
  // shows between them and the last ends at `height`.
  const float tiers[3][3] = {{0.18f, 0.42f, 0.46f}, {0.42f, 0.34f, 0.36f}, {0.64f, 0.36f, 0.25f}};  // at, height, radius
  for (const auto& t : tiers) {
    Stand(S::Cone, base + glm::vec3(0.0f, height * t[0], 0.0f), {height * t[2] * 2, height * t[1], height * t[2] * 2},
          Leaf).segments = 10;
    if (snowy) {
      // Snow covers the upper 45% of a tier and shares its tip. There the tier is 0.9 of its
      // radius figure wide, and 0.95 lets the snow lie just outside it.
      Stand(S::Cone, base + glm::vec3(0.0f, height * (t[0] + t[1] * 0.55f), 0.0f),
            {height * t[2] * 0.95f, height * t[1] * 0.45f, height * t[2] * 0.95f}, White).segments = 10;
    }
  }
}

// `lean` is the heading of the bend in radians, 0 for +z and positive towards +x; the amount of
// bend is fixed. `height` is the length along the trunk, so the crown ends up somewhat lower.
void IslandKit::Palm(glm::vec3 base, float height, float lean) {
  Shade(base + glm::vec3(std::sin(lean) * height * 0.2f, 0.0f, std::cos(lean) * height * 0.2f), height * 0.28f);
  // A trunk of leaning rings, bending further the higher they are.
  glm::vec3 at = OnGround(base);
  const int rings = 5;
  const float ring = height / rings;
  for (int i = 0; i < rings; ++i) {
    const float bend = 8.0f + 5.0f * static_cast<float>(i);
    // The up axis tipped by `bend` and then turned to `lean`. It has to agree with the rotation
    // given to the ring below, or the rings would no longer line up with the path.
    const glm::vec3 dir{std::sin(lean) * std::sin(bend * kPi / 180), std::cos(bend * kPi / 180),
                        std::cos(lean) * std::sin(bend * kPi / 180)};
    // Rings are 5% longer than their step, which closes the cracks at the bends. After the loop
    // `at` is the top of the trunk, where fronds and coconuts attach.
    Add(S::Cylinder, at + dir * (ring * 0.5f), {height * 0.09f, ring * 1.05f, height * 0.09f}, Trunk,
        {bend, lean * 180 / kPi, 0.0f}).segments = 8;
    at += dir * ring;
  }
  // Fronds: long flat leaves drooping out from the top, and coconuts under them.
  const int fronds = 7;
  for (int i = 0; i < fronds; ++i) {
    // Fronds are about 51 degrees apart, so a shift of up to 10 either way cannot make two of them
    // change places.
    const float yaw = 360.0f * static_cast<float>(i) / fronds + Random(-10.0f, 10.0f);
    const float y = yaw * kPi / 180;
    const glm::vec3 out{std::sin(y), -0.18f, std::cos(y)};
    IslandPiece& f = Add(S::Blob, at + out * (height * 0.28f), {height * 0.16f, height * 0.05f, height * 0.62f},
                         i % 2 ? Leaf : LeafLight, {24.0f, yaw, 0.0f});
    f.segments = 5;
  }
  for (int i = 0; i < 3; ++i) {
    const float y = (120.0f * static_cast<float>(i) + 30.0f) * kPi / 180;
    Add(S::Blob, at + glm::vec3(std::sin(y) * 0.18f, -0.22f, std::cos(y) * 0.18f), glm::vec3(height * 0.09f), Trunk)
        .segments = 5;
  }
}

void IslandKit::Bush(glm::vec3 base, float radius, int paint) {
  Shade(base, radius * 1.1f);
  // The centre at 0.65 of the radius is lower than the half height of 0.8, so the bush sits a
  // little in the ground. Rock does the same, which hides the uneven underside.
  IslandPiece& b = Add(S::Blob, OnGround(base) + glm::vec3(0.0f, radius * 0.65f, 0.0f),
                       {radius * 2.2f, radius * 1.6f, radius * 2.0f}, paint, {0.0f, Random(0.0f, 360.0f), 0.0f});
  b.detail = 0.22f;
  b.seed = Seed();
  b.segments = 6;
}

void IslandKit::Rock(glm::vec3 base, float size, int paint) {
  IslandPiece& r = Add(S::Blob, OnGround(base) + glm::vec3(0.0f, size * 0.3f, 0.0f),
                       {size * Random(1.0f, 1.4f), size * 0.8f, size}, paint, {0.0f, Random(0.0f, 360.0f), 0.0f});
  r.detail = 0.3f;
  r.seed = Seed();
  r.segments = 5;
}

void IslandKit::Flowers(glm::vec3 centre, float radius, int count) {
  const int paints[3] = {Flower1, Flower2, Flower3};
  for (int i = 0; i < count; ++i) {
    // The square root spreads the flowers evenly over the area: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the disc. Without it they would crowd the middle.
    const float a = Random(0.0f, 2 * kPi), d = radius * std::sqrt(Random(0.0f, 1.0f));
    const glm::vec3 at = centre + glm::vec3(std::cos(a) * d, 0.0f, std::sin(a) * d);
    Stand(S::Cylinder, at, {0.06f, 0.3f, 0.06f}, LeafDark).segments = 4;
    Add(S::Blob, OnGround(at) + glm::vec3(0.0f, 0.34f, 0.0f), glm::vec3(0.26f), paints[RandomInt(0, 2)]).segments = 4;
  }
}

// Works in the house's own axes, x to the right and z out of the front, and `at` turns them into
// island positions. At yaw 90 the front points to +x. Pieces also need `turn`, as `at` moves them
// but doesn't rotate them.
void IslandKit::MakeHouse(glm::vec3 base, const House& h) {
  const float yaw = h.yaw * kPi / 180;
  const glm::vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)}, front{std::sin(yaw), 0.0f, std::cos(yaw)};
  auto at = [&](float x, float y, float z) { return OnGround(base + right * x + front * z) + glm::vec3(0.0f, y, 0.0f); };
  const glm::vec3 turn{0.0f, h.yaw, 0.0f};
  Shade(base, std::max(h.width, h.depth) * 0.62f);
  IslandPiece& walls = Add(S::Rounded, at(0, h.height * 0.5f, 0), {h.width, h.height, h.depth}, h.wall, turn);
  walls.detail = 0.06f;
  // A plinth in the trim paint grounds the house.
  Add(S::Box, at(0, 0.12f, 0), {h.width + 0.12f, 0.24f, h.depth + 0.12f}, Trim, turn);
  const float top = h.height;
  switch (h.roofKind) {
    case RoofKind::Gable:
      Add(S::Roof, at(0, top + h.roofHeight * 0.5f, 0), {h.width + 0.5f, h.roofHeight, h.depth + 0.6f}, h.roof, turn);
      break;
    case RoofKind::Pyramid:
      // A four-sided cone is measured corner to corner, so the side is multiplied by the square
      // root of 2: a house 3 wide needs 3.5 across the sides and about 4.95 here.
      Add(S::Cone, at(0, top + h.roofHeight * 0.5f, 0),
          {(h.width + 0.5f) * 1.4142f, h.roofHeight, (h.depth + 0.5f) * 1.4142f}, h.roof, turn).segments = 4;
      break;
    case RoofKind::Flat:
      Add(S::Box, at(0, top + 0.12f, 0), {h.width + 0.2f, 0.24f, h.depth + 0.2f}, h.roof, turn);
      break;
    case RoofKind::Dome:
      // Centred on the top of the walls with twice the roof height, so the lower half is hidden
      // and the visible half rises by roofHeight. Depth plays no part in its size.
      Add(S::Blob, at(0, top, 0), {h.width * 0.8f, h.roofHeight * 2.0f, h.width * 0.8f}, h.roof, turn).segments = 10;
      Add(S::Cylinder, at(0, top + h.roofHeight + 0.15f, 0), {0.12f, 0.5f, 0.12f}, Metal).segments = 6;
      break;
    case RoofKind::Pagoda: {
      // The lower roof fills 0 to 0.6 of the roof height and the upper one 0.55 to 1.05, so they
      // overlap slightly.
      IslandPiece& low = Add(S::Cone, at(0, top + h.roofHeight * 0.3f, 0),
                             {(h.width + 1.2f) * 1.4142f, h.roofHeight * 0.6f, (h.depth + 1.2f) * 1.4142f}, h.roof, turn);
      low.segments = 4;
      low.detail = 0.55f;
      Add(S::Cone, at(0, top + h.roofHeight * 0.8f, 0), {h.width * 0.8f, h.roofHeight * 0.5f, h.depth * 0.8f}, h.roof,
          turn).segments = 4;
      Add(S::Box, at(0, top + 0.08f, 0), {h.width + 0.9f, 0.16f, h.depth + 0.9f}, Trim, turn);
      break;
    }
    case RoofKind::Cone:
      Add(S::Cone, at(0, top + h.roofHeight * 0.5f, 0), {h.width * 1.15f, h.roofHeight, h.depth * 1.15f}, h.roof, turn)
          .segments = 16;
      break;
  }
  if (h.chimney) Add(S::Box, at(h.width * 0.28f, top + h.roofHeight * 0.6f, -h.depth * 0.1f), {0.4f, 1.0f, 0.4f}, RockDark, turn);
  // Door and windows on the front face, the one the cameras see.
  const float face = h.depth * 0.5f + 0.04f;
  Add(S::Box, at(0, 0.62f, face), {0.72f, 1.1f, 0.1f}, Door, turn);
  Add(S::Box, at(0, 1.2f, face + 0.02f), {0.86f, 0.14f, 0.08f}, Trim, turn);
  for (int k = 0; k < h.windows; ++k) {
    const float side = k % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * (h.width * 0.3f + 0.9f * static_cast<float>(k / 2));
    // Windows go left, right, then one step further out on each side, and those that would pass
    // the corner are left out. At width 3 the first pair sits at 0.9 and fits, since 1.2 is under
    // 1.5; a third, at 1.8, is skipped.
    if (std::abs(x) + 0.3f > h.width * 0.5f) continue;
    Add(S::Box, at(x, h.height * 0.58f, face), {0.5f, 0.52f, 0.08f}, Window, turn);
    Add(S::Box, at(x, h.height * 0.58f - 0.32f, face + 0.02f), {0.62f, 0.1f, 0.1f}, Trim, turn);
  }
}

void IslandKit::Tower(glm::vec3 base, float radius, float height, int wall, int roof, float roofHeight) {
  Shade(base, radius * 1.3f);
  Stand(S::Cylinder, base, {2 * radius, height, 2 * radius}, wall).segments = 18;
  // Runs from 0.25 below the wall's top to 0.05 above it and so covers the seam under the roof.
  Stand(S::Cylinder, base + glm::vec3(0.0f, height - 0.25f, 0.0f), {2 * radius + 0.3f, 0.3f, 2 * radius + 0.3f}, Trim)
      .segments = 18;
  Stand(S::Cone, base + glm::vec3(0.0f, height, 0.0f), {2 * radius + 0.5f, roofHeight, 2 * radius + 0.5f}, roof).segments = 18;
  Stand(S::Box, base + glm::vec3(0.0f, 0.0f, radius - 0.05f), {0.6f, 1.0f, 0.2f}, Door);
  for (float y : {height * 0.45f, height * 0.72f})
    Stand(S::Box, base + glm::vec3(0.0f, y, radius - 0.02f), {0.42f, 0.5f, 0.16f}, Window);
}

void IslandKit::Fence(glm::vec3 a, glm::vec3 b, const FenceStyle& s) {
  const glm::vec3 span = b - a;
  const float length = glm::length(glm::vec2(span.x, span.z));
  // Rounds to a whole number of gaps and spreads the posts evenly, so the real spacing differs a
  // little: 4.18 at 1.1 gives five posts 1.045 apart. At least two posts keeps the division by
  // posts - 1 valid, even when both ends coincide.
  const int posts = std::max(2, static_cast<int>(std::round(length / s.spacing)) + 1);
  // The rails are boxes with their long side along z, so the angle is measured from +z towards +x.
  const float yaw = std::atan2(span.x, span.z) * 180 / kPi;
  for (int i = 0; i < posts; ++i) {
    const glm::vec3 p = a + span * (static_cast<float>(i) / static_cast<float>(posts - 1));
    if (s.roundPosts) {
      Stand(S::Cylinder, p, {0.2f, s.height, 0.2f}, s.post).segments = 8;
    } else {
      Stand(S::Box, p, {0.18f, s.height, 0.18f}, s.post, {0.0f, yaw, 0.0f});
    }
    if (s.pointedPosts) Stand(S::Cone, p + glm::vec3(0.0f, s.height, 0.0f), {0.24f, 0.2f, 0.24f}, s.post).segments = 4;
    if (s.cap >= 0) Add(S::Blob, OnGround(p) + glm::vec3(0.0f, s.height + 0.05f, 0.0f), {0.3f, 0.2f, 0.3f}, s.cap).segments = 5;
  }
  const glm::vec3 mid = (a + b) * 0.5f;
  for (float y : {s.height * 0.35f, s.height * 0.75f})
    Add(S::Box, OnGround(mid) + glm::vec3(0.0f, y, 0.0f), {0.1f, 0.12f, length}, s.rail, {0.0f, yaw, 0.0f});
}

void IslandKit::Lamp(glm::vec3 base, float height, int light) {
  Stand(S::Cylinder, base, {0.16f, height, 0.16f}, Metal).segments = 6;
  Stand(S::Cylinder, base, {0.4f, 0.2f, 0.4f}, Metal).segments = 8;
  // The ball's radius of 0.21 is more than the 0.15 it is raised by, so it stays joined to the
  // pole.
  Add(S::Blob, OnGround(base) + glm::vec3(0.0f, height + 0.15f, 0.0f), glm::vec3(0.42f), light).segments = 6;
}

void IslandKit::FenceParts(int count, const FenceStyle& style, float z, float from, float to) {
  const float step = (to - from) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float a = from + step * static_cast<float>(i), b = a + step;
    // Taking 0.15 off both ends leaves a gap of 0.3 between neighbouring runs, so their end posts
    // don't coincide. The origin is the middle of the run.
    Part("Fence" + std::to_string(i + 1), {(a + b) * 0.5f, 0.0f, z},
         [&] { Fence({a + 0.15f, 0.0f, z}, {b - 0.15f, 0.0f, z}, style); });
  }
}

// Moves the layout out, so the kit is spent after this call. `fence` is stored as given and not
// compared with the parts.
IslandLayout IslandKit::Finish(int fence) {
  layout_.fence = fence;
  return std::move(layout_);
}

}  // namespace game
