// Generated pictures: every resource path the game asks for resolves, unknown ones do not, faces differ
// per value and per skin, and the numbers are really there and fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/content/ContentLibrary.h"
#include "game/content/TextRenderer.h"

namespace {

// Asks a ContentLibrary for pictures by path and judges them by measurement instead of by
// reference images: pointer identity for caching, mean colour for telling faces apart, luminance
// percentiles for legible digits. The fixture tests share one 64-pixel library, so a picture may
// already be cached when a test starts. Tests that need full-size faces, construction errors or a
// fresh cache for two threads build their own library. CubeValues supplies the sixteen merge
// values in ascending order, which the face tests rely on when they turn index i back into the
// value 2 << i.
std::vector<std::string> CubeValues() {
  std::vector<std::string> v;
  for (int x = 2; x <= 65536; x *= 2) v.push_back(std::to_string(x));
  return v;
}

struct Mean {
  double r = 0, g = 0, b = 0;
};
// Averages each colour channel to 0..1. Alpha is ignored, so transparent pixels count with their
// stored colour, and the picture must not be empty because its pixel count is the divisor.
Mean MeanColor(const eng::Image& img) {
  Mean m;
  const double n = static_cast<double>(img.width) * img.height * 255.0;
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    m.r += img.rgba[i];
    m.g += img.rgba[i + 1];
    m.b += img.rgba[i + 2];
  }
  return {m.r / n, m.g / n, m.b / n};
}
// Straight-line distance in RGB, from 0 to about 1.73. A shift of 0.1 on all three channels gives
// about 0.17.
double Distance(const Mean& a, const Mean& b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

// 10th and 90th percentile luminance of the central region (where the number sits).
std::pair<double, double> CentreLuma(const eng::Image& img) {
  std::vector<double> l;
  // At 256 x 256 the integer bounds give rows 76 to 178 and columns 32 to 223, which is 19776
  // samples.
  for (int y = img.height * 3 / 10; y < img.height * 7 / 10; ++y)
    for (int x = img.width / 8; x < img.width * 7 / 8; ++x) {
      const std::uint8_t* p = img.At(x, y);
      l.push_back((0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0);
    }
  std::sort(l.begin(), l.end());
  // Percentiles keep a few stray bright or dark pixels from deciding the result. With 19776
  // samples these are entries 1977 and 17798.
  return {l[l.size() / 10], l[l.size() * 9 / 10]};
}

class ContentTextures : public ::testing::Test {
 protected:
  // Small textures keep the whole-table checks quick; the look does not depend on the size.
  static void SetUpTestSuite() { small_ = new game::ContentLibrary({.textureSize = 64}); }
  static void TearDownTestSuite() {
    delete small_;
    small_ = nullptr;
  }
  static game::ContentLibrary* small_;
};
game::ContentLibrary* ContentTextures::small_ = nullptr;

TEST_F(ContentTextures, EveryPathTheGameUsesResolves) {
  // Written out by hand rather than taken from TexturePaths(), so an entry dropped from the
  // library's list fails here.
  std::vector<std::string> used = {"SkillPrefab/Wan",      "SkillPrefab/Bomb",  "SkillPrefab/Card248",
                                   "SkillPrefab/Add1",     "SkillPrefab/Add2",  "SkillPrefab/Add3",
                                   "SkillPrefab/jiacheng", "SkillPrefab/tanli", "SkillPrefab/suoxiao",
                                   "Fly/flygold",          "LevelFly/-1",       "Target/-1"};
  // Starts at 8 because LevelFly/4 must not resolve, as the unknown-path test checks.
  for (int v = 8; v <= 65536; v *= 2) {
    used.push_back("LevelFly/" + std::to_string(v));
    used.push_back("Target/" + std::to_string(v));
  }
  for (const game::SkinInfo& skin : game::ContentLibrary::Skins()) {
    for (const std::string& v : CubeValues()) used.push_back(skin.prefix + v);  // cubes: pifupath + value
  }
  // The odd spelling is part of the path; Obstacle/KunBang below is a separate entry.
  for (int v : {8, 16, 32, 64}) used.push_back("Obstacle/KunBnag" + std::to_string(v));
  for (const char* p : {"Obstacle/AddStep8", "Obstacle/AddStep4", "Obstacle/AddStep2", "Obstacle/Ice", "Obstacle/WenHao",
                        "Obstacle/XuanWo", "Obstacle/KunBang", "Cube/Wan", "Cube/Bomb", "UI/Panel", "UI/ButtonGreen",
                        "UI/ButtonOrange", "UI/ButtonBlue", "UI/ButtonGrey", "UI/Close", "UI/Coin", "UI/Star",
                        "UI/ProgressFrame", "UI/ProgressFill"})
    used.push_back(p);

  const std::vector<std::string> listed = small_->TexturePaths();
  // The set finds duplicates, by comparing sizes, and also serves the lookups below.
  const std::set<std::string> listedSet(listed.begin(), listed.end());
  EXPECT_EQ(listedSet.size(), listed.size()) << "a path is listed twice";
  for (const std::string& path : used) {
    EXPECT_TRUE(listedSet.contains(path)) << path << " is not listed";
  }
  for (const std::string& path : listed) {
    const eng::Image* img = small_->Texture(path);
    ASSERT_NE(img, nullptr) << path;
    EXPECT_FALSE(img->Empty()) << path;
    EXPECT_EQ(img->rgba.size(), static_cast<std::size_t>(img->width) * img->height * 4) << path;
    EXPECT_EQ(small_->Texture(path), img) << path << ": the cached picture must be handed out again";
  }
}

TEST_F(ContentTextures, UnknownPathsGiveNullEveryTime) {
  // Mostly near misses: 3 is not a power of two, 0256 and 08 have leading zeros, 131072 is one
  // doubling past the top, and others differ by a sign, a trailing space or letter case.
  for (const char* path : {"", "Skin/Classic/", "Skin/Classic/3", "Skin/Classic/0256", "Skin/Classic/131072",
                           "Skin/Classic/-2", "Skin/Classic/2 ", "Skin/Nope/2", "LevelFly/4", "LevelFly/abc",
                           "LevelFly/08", "Target/-2", "Target/+8", "SkillPrefab/Add4", "SkillPrefab/wan", "UI/ButtonPink",
                           "Obstacle/KunBnag128", "../../etc/passwd"}) {
    EXPECT_EQ(small_->Texture(path), nullptr) << path;
    // The second request catches a first miss that left something behind under that path.
    EXPECT_EQ(small_->Texture(path), nullptr) << path;
  }
}

TEST_F(ContentTextures, SkinTableIsUsableByTheShop) {
  const auto& skins = game::ContentLibrary::Skins();
  ASSERT_GE(skins.size(), 6u);
  std::set<std::string> prefixes;
  for (const game::SkinInfo& s : skins) {
    EXPECT_FALSE(s.name.empty());
    // Must stop the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(s.prefix.empty());
    EXPECT_EQ(s.prefix.back(), '/');
    prefixes.insert(s.prefix);
    EXPECT_NE(small_->Texture(s.prefix + "2"), nullptr) << "shop preview of " << s.prefix;
  }
  EXPECT_EQ(prefixes.size(), skins.size());
}

TEST_F(ContentTextures, FacesDifferPerValueAndPerSkin) {
  std::set<std::vector<std::uint8_t>> seen;
  const auto& skins = game::ContentLibrary::Skins();
  std::vector<std::vector<Mean>> means(skins.size());
  for (std::size_t s = 0; s < skins.size(); ++s) {
    for (const std::string& v : CubeValues()) {
      const eng::Image* img = small_->Texture(skins[s].prefix + v);
      ASSERT_NE(img, nullptr);
      // The set spans all skins, so insertion fails if any earlier face, in this skin or another,
      // has identical bytes.
      EXPECT_TRUE(seen.insert(img->rgba).second) << skins[s].prefix + v << " repeats another face";
      means[s].push_back(MeanColor(*img));
    }
    // A colour per value: consecutive values of the merge chain are told apart at a glance.
    for (std::size_t i = 1; i < means[s].size(); ++i) {
      // A shift of 0.03 on every channel gives 0.052 and passes, while 0.02 gives 0.035 and fails.
      // For i = 1 the message names values 2 and 4.
      EXPECT_GT(Distance(means[s][i - 1], means[s][i]), 0.04) << skins[s].prefix << " values " << (2 << (i - 1)) << " and " << (2 << i);
    }
  }
  // The same value looks different in each skin.
  for (std::size_t v = 0; v < means[0].size(); ++v)
    for (std::size_t a = 0; a < skins.size(); ++a)
      for (std::size_t b = a + 1; b < skins.size(); ++b)
        EXPECT_GT(Distance(means[a][v], means[b][v]), 0.01) << skins[a].prefix << " vs " << skins[b].prefix << " value " << (2 << v);
}

TEST(ContentFaces, NumbersStandOutInTheCentreOfEverySkin) {
  game::ContentLibrary lib;
  ASSERT_EQ(lib.options().textureSize, 256);
  for (const game::SkinInfo& skin : game::ContentLibrary::Skins()) {
    for (const char* v : {"2", "128", "65536"}) {
      const eng::Image* img = lib.Texture(skin.prefix + v);
      ASSERT_NE(img, nullptr);
      ASSERT_EQ(img->width, 256);
      ASSERT_EQ(img->height, 256);
      const auto [dark, light] = CentreLuma(*img);
      // Sorting makes this work for light digits on dark and for dark on light. Digits covering
      // under a tenth of a plain region would leave both percentiles on the background.
      EXPECT_GT(light - dark, 0.3) << skin.prefix << v << ": digits and background too alike";
    }
  }
}

TEST(ContentText, FittedTextStaysInsideItsBox) {
  const game::TextRenderer text("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  float previous = 1e9f;
  for (const char* label : {"2", "64", "128", "2048", "65536"}) {
    // The box is centred on (128, 128) and measures 200 by 110, so it spans x 28 to 228 and y 73
    // to 183, the limits tested below with two pixels of slack.
    const auto t = text.Fit(label, 128, 128, 200, 110);
    ASSERT_GT(t.fill.width, 0) << label;
    // Ink bounds of the outlined text.
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
    for (int y = 0; y < t.outline.height; ++y)
      for (int x = 0; x < t.outline.width; ++x)
        if (t.outline.At(x, y) > 0.1f) {
          // Outline pixels are indexed from the bitmap's own corner; adding the origin moves them
          // into the box's coordinates.
          x0 = std::min(x0, x + t.outline.originX);
          x1 = std::max(x1, x + t.outline.originX);
          y0 = std::min(y0, y + t.outline.originY);
          y1 = std::max(y1, y + t.outline.originY);
        }
    EXPECT_GE(x0, 28 - 2) << label;
    EXPECT_LE(x1, 228 + 2) << label;
    EXPECT_GE(y0, 73 - 2) << label;
    EXPECT_LE(y1, 183 + 2) << label;
    // It uses the box: either the full width or the full height.
    EXPECT_TRUE(x1 - x0 > 190 || y1 - y0 > 100) << label;
    // Labels never get shorter along the list, so the fitted size may stay or shrink but not grow.
    EXPECT_LE(t.pixelSize, previous) << label;
    previous = t.pixelSize;
  }
  // Chinese text renders too (the add-steps badge says "步").
  EXPECT_GT(text.Fit("+3步", 64, 64, 100, 40).fill.width, 0);
}

TEST(ContentLibraryErrors, MissingFontIsAClearError) {
  try {
    game::ContentLibrary lib({.fontPath = "/nonexistent/font.ttc"});
    FAIL() << "a missing font must not go unnoticed";
  } catch (const std::runtime_error& e) {
    // The message has to name the font path that failed.
    EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttc"), std::string::npos) << e.what();
  }
  EXPECT_THROW(game::ContentLibrary({.textureSize = 4}), std::runtime_error);
}

TEST(ContentConcurrency, AWarmingThreadAndTheGameShareOnePicturePerPath) {
  game::ContentLibrary lib({.textureSize = 32});
  const std::vector<std::string> paths = lib.TexturePaths();
  std::vector<const eng::Image*> fromLoader(paths.size()), fromGame(paths.size());
  std::thread loader([&] {
    for (std::size_t i = 0; i < paths.size(); ++i) fromLoader[i] = lib.Texture(paths[i]);
  });
  // Runs backwards while the loader runs forwards, so the two can meet on the same path. Testing
  // before decrementing lets the unsigned index reach 0 without wrapping.
  for (std::size_t i = paths.size(); i-- > 0;) fromGame[i] = lib.Texture(paths[i]);
  // The loader's results may be read only after the join; reading them earlier would be a data
  // race.
  loader.join();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    ASSERT_NE(fromGame[i], nullptr) << paths[i];
    EXPECT_EQ(fromGame[i], fromLoader[i]) << paths[i];
  }
}

TEST_F(ContentTextures, StretchableSpritesHaveSliceBorders) {
  EXPECT_GT(small_->SliceBorder("UI/Panel"), 0);
  EXPECT_GT(small_->SliceBorder("UI/ButtonGreen"), 0);
  EXPECT_GT(small_->SliceBorder("UI/ProgressFill"), 0);
  EXPECT_EQ(small_->SliceBorder("UI/Coin"), 0);
  const eng::Image* button = small_->Texture("UI/ButtonGreen");
  ASSERT_NE(button, nullptr);
  // Left and right borders must leave a middle strip to stretch, whereas top and bottom borders
  // may meet exactly.
  EXPECT_LT(2 * small_->SliceBorder("UI/ButtonGreen"), button->width);
  EXPECT_LE(2 * small_->SliceBorder("UI/ButtonGreen"), button->height);
}

}  // namespace
