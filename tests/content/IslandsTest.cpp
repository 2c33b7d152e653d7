// The islands of the scene-building game: every layout is the same each time and keeps to the rules the
// game and its cameras rely on (the lane clear, the neighbours apart, parts in build order with the fence
// first, each part standing on its origin), its meshes carry only palette colours, and the themes can be
// told apart.
#include "game/content/ContentLibrary.h"
#include "game/content/island/IslandMesh.h"
#include "game/content/island/IslandKit.h"
#include "game/content/island/IslandPalette.h"
#include "game/content/island/Islands.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <set>
#include <string>

namespace game {
namespace {

struct Bounds {
  glm::vec3 min{1e9f}, max{-1e9f};
};

// The world box of a piece of a part at `origin` (blobs may bulge by their lumpiness).
Bounds BoundsOf(const IslandPiece& p, glm::vec3 origin) {
  const glm::vec3 r = glm::radians(p.rotation);
  const glm::quat turn = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  const float bulge = p.shape == IslandShape::Blob ? 1.0f + p.detail : 1.0f;
  Bounds b;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
    const glm::vec3 at = origin + p.position + turn * (corner * p.size * bulge);
    b.min = glm::min(b.min, at);
    b.max = glm::max(b.max, at);
  }
  return b;
}

TEST(Islands, EverySceneHasItsThemeAndItsPartsInBuildOrder) {
  const char* themes[] = {"meadow village", "harbour",    "snow village", "desert oasis",
                          "lantern town",   "candy land", "sky garden"};
  for (int n = 1; n <= Islands::kCount; ++n) {
    SCOPED_TRACE(n);
    const IslandLayout& layout = Islands::Layout(n);
    EXPECT_EQ(layout.scene, n);
    EXPECT_EQ(layout.theme, themes[n - 1]);
    EXPECT_FALSE(layout.ground.empty());
    if (n == 1) {
      EXPECT_TRUE(layout.parts.empty()) << "the first scene is owned complete";
      continue;
    }
    EXPECT_GE(layout.parts.size(), 12u);
    EXPECT_LE(layout.parts.size(), 20u);
    EXPECT_GE(layout.fence, 3);
    EXPECT_LE(layout.fence, 5);
    std::set<std::string> names;
    for (std::size_t i = 0; i < layout.parts.size(); ++i) {
      const IslandPart& part = layout.parts[i];
      EXPECT_TRUE(names.insert(part.name).second) << part.name << " twice";
      EXPECT_EQ(part.name.rfind("Fence", 0) == 0, static_cast<int>(i) < layout.fence) << part.name;
      EXPECT_FALSE(part.pieces.empty()) << part.name;
    }
  }
  EXPECT_EQ(Islands::Make(0).scene, 0);
  EXPECT_TRUE(Islands::Make(8).ground.empty());
  EXPECT_EQ(Islands::PartCount(99), 0);
}

TEST(Islands, LayoutsAreTheSameEveryTime) {
  for (int n = 1; n <= Islands::kCount; ++n) {
    const IslandLayout a = Islands::Make(n), b = Islands::Make(n);
    ASSERT_EQ(a.ground.size(), b.ground.size());
    ASSERT_EQ(a.parts.size(), b.parts.size());
    for (std::size_t i = 0; i < a.ground.size(); ++i) {
      EXPECT_EQ(a.ground[i].position, b.ground[i].position);
      EXPECT_EQ(a.ground[i].seed, b.ground[i].seed);
    }
    const eng::MeshPtr one = IslandMesh::Build(a.ground, "a"), two = IslandMesh::Build(b.ground, "b");
    ASSERT_EQ(one->vertices.size(), two->vertices.size());
    for (std::size_t i = 0; i < one->vertices.size(); i += 97) EXPECT_EQ(one->vertices[i].position, two->vertices[i].position);
  }
}

// On land or its beach (every beach is at least 1 wide).
bool OnLand(const IslandLayout& layout, glm::vec3 at) {
  for (const glm::vec4& l : layout.land) {
    const float dx = (at.x - l.x) / (l.z + 1.0f), dz = (at.z - l.y) / (l.w + 1.0f);
    if (dx * dx + dz * dz <= 1.0f) return true;
  }
  return false;
}

// The lane and its rails stay clear (cubes fly there and the camera looks down it); an island stays
// within 20 of its middle, so islands 40 apart never meet; whatever stands above the ground stands on
// land, not in the sea.
TEST(Islands, TheLaneIsClearAndIslandsStayInTheirPlace) {
  for (int n = 1; n <= Islands::kCount; ++n) {
    SCOPED_TRACE(n);
    const IslandLayout& layout = Islands::Layout(n);
    auto check = [&](const IslandPiece& p, glm::vec3 origin, const std::string& where) {
      const Bounds b = BoundsOf(p, origin);
      const bool above = b.max.y > 0.01f;
      const bool overLane = b.max.x > -IslandKit::kLaneHalfWidth && b.min.x < IslandKit::kLaneHalfWidth &&
                            b.max.z > IslandKit::kLaneFar && b.min.z < IslandKit::kLaneNear;
      EXPECT_FALSE(above && overLane) << where << " piece " << static_cast<int>(p.shape) << "/" << p.paint << " stands in the lane at " << p.position.x + origin.x << ", "
                                      << p.position.z + origin.z;
      EXPECT_LE(std::max(std::abs(b.min.x), std::abs(b.max.x)), 20.0f) << where;
      EXPECT_GE(b.min.z, -78.0f) << where;
      EXPECT_LE(b.max.z, 14.0f) << where;
      const glm::vec3 centre = origin + p.position;
      if (centre.y > 0.0f) {
        EXPECT_TRUE(OnLand(layout, centre)) << where << " stands in the sea at " << centre.x << ", " << centre.z;
      }
      EXPECT_GE(p.paint, 0);
      EXPECT_LT(p.paint, paint::Count);
    };
    for (const IslandPiece& p : layout.ground) check(p, glm::vec3(0.0f), "ground");
    for (const IslandPart& part : layout.parts)
      for (const IslandPiece& p : part.pieces) check(p, part.position, part.name);
  }
}

// A part pops from its origin, so the origin is on the ground under the part and inside its footprint.
TEST(Islands, PartsStandOnTheirOrigin) {
  for (int n = 2; n <= Islands::kCount; ++n) {
    for (const IslandPart& part : Islands::Layout(n).parts) {
      SCOPED_TRACE(std::to_string(n) + " " + part.name);
      Bounds all;
      for (const IslandPiece& p : part.pieces) {
        const Bounds b = BoundsOf(p, glm::vec3(0.0f));
        all.min = glm::min(all.min, b.min);
        all.max = glm::max(all.max, b.max);
      }
      EXPECT_NEAR(part.position.y, IslandKit::kGround, 1e-5f);
      EXPECT_LE(all.min.x, 0.0f);
      EXPECT_GE(all.max.x, 0.0f);
      EXPECT_LE(all.min.z, 0.0f);
      EXPECT_GE(all.max.z, 0.0f);
      EXPECT_LT(all.min.y, 0.6f) << "floats above its origin";
    }
  }
}

TEST(Islands, MeshesAreMadeOnceAndCarryPaletteColoursOnly) {
  std::set<std::pair<float, float>> slots;
  for (int i = 0; i < paint::Count; ++i) {
    const glm::vec2 uv = IslandPalette::Uv(i);
    slots.insert({uv.x, uv.y});
  }
  for (int n = 1; n <= Islands::kCount; ++n) {
    const eng::MeshPtr ground = IslandMesh::Ground(n);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground, IslandMesh::Ground(n)) << "kept, not made again";
    EXPECT_GT(ground->TriangleCount(), 1000u);
    for (const eng::Vertex& v : ground->vertices) ASSERT_TRUE(slots.count({v.uv.x, v.uv.y})) << "off the palette";
    const int parts = Islands::PartCount(n);
    for (int i = 0; i < parts; ++i) {
      const eng::MeshPtr part = IslandMesh::Part(n, i);
      ASSERT_TRUE(part);
      EXPECT_GT(part->TriangleCount(), 0u);
    }
    EXPECT_FALSE(IslandMesh::Part(n, parts));
    EXPECT_FALSE(IslandMesh::Part(n, -1));
  }
  EXPECT_FALSE(IslandMesh::Ground(0));
}

float Distance(const Rgba& a, const Rgba& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// What a thumbnail shows most is the land: the seven lands differ in colour, and each unbuilt twin is a
// light grey whatever its colour.
TEST(Islands, ThemesAreToldApartAndTheirGreyTwinsAreGrey) {
  for (int a = 1; a <= Islands::kCount; ++a) {
    const IslandPalette pa = IslandPalette::Of(a);
    for (int b = a + 1; b <= Islands::kCount; ++b)
      EXPECT_GT(Distance(pa[paint::Grass], IslandPalette::Of(b)[paint::Grass]), 0.12f) << a << " and " << b;
    for (int slot = 0; slot < paint::Count; ++slot) {
      const Rgba g = pa.Grey(slot);
      EXPECT_LT(std::max({g.r, g.g, g.b}) - std::min({g.r, g.g, g.b}), 0.07f);
      EXPECT_GT(g.Luma(), 0.55f);
    }
  }
}

TEST(Islands, ThePalettesAreContentTextures) {
  ContentLibrary library;
  for (int n = 1; n <= Islands::kCount; ++n) {
    for (bool grey : {false, true}) {
      const eng::Image* img = library.Texture(IslandPalette::TexturePath(n, grey));
      ASSERT_TRUE(img) << n;
      // The slot of the land paint holds the land colour (or its grey).
      const glm::vec2 uv = IslandPalette::Uv(paint::Grass);
      const std::uint8_t* p = img->At(static_cast<int>(uv.x * img->width), static_cast<int>(uv.y * img->height));
      const Rgba want = grey ? IslandPalette::Of(n).Grey(paint::Grass) : IslandPalette::Of(n)[paint::Grass];
      EXPECT_NEAR(p[1] / 255.0f, want.g, 0.01f);
    }
  }
  EXPECT_FALSE(library.Texture("Island/8"));
}

}  // namespace
}  // namespace game
