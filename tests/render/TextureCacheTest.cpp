/*
 * Checks that textures are produced on demand, kept for later requests and left empty when
 * production fails. Generators are registered under path prefixes and run from Get, while Put
 * stores a finished picture directly. Call counters captured by reference show which producer ran
 * and how often.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/TextureCache.h"

namespace eng {
namespace {

Image Solid(int w, int h, std::uint8_t r) {
  Image img(w, h);
  // Pixels are four bytes each, so the index steps by 4, writing red at offset 0 and alpha at
  // offset 3.
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r;
    img.rgba[i + 3] = 255;
  }
  return img;
}

TEST(TextureCache, PathsResolveLazilyOnceThroughTheLongestPrefix) {
  TextureCache cache;
  std::map<std::string, int> calls;
  cache.AddGenerator("Skin/", [&](const std::string& path, Image* out) {
    // The key combines a tag for this generator with the path it received, so the counts tell the
    // two generators apart.
    ++calls["Skin/" + path];
    *out = Solid(4, 4, 10);
    return true;
  });
  cache.AddGenerator("Skin/Gold/", [&](const std::string& path, Image* out) {
    ++calls["Gold/" + path];
    // Generators receive the full path, prefix included, so the prefix has to be cut off to leave
    // the value.
    const std::string value = path.substr(std::string("Skin/Gold/").size());
    if (value != "2" && value != "256") return false;  // the generator knows its values
    *out = Solid(8, 8, 200);
    return true;
  });
  EXPECT_EQ(cache.Size(), 0u) << "nothing is generated up front";

  TexturePtr gold = cache.Get("Skin/Gold/256");
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->Width(), 8) << "the longer prefix wins";
  EXPECT_EQ(gold->Pixels()->rgba[0], 200);
  EXPECT_EQ(cache.Get("Skin/Gold/256"), gold) << "the same texture every time";
  EXPECT_EQ(calls["Gold/Skin/Gold/256"], 1);

  TexturePtr classic = cache.Get("Skin/Classic/8");
  ASSERT_TRUE(classic);
  EXPECT_EQ(classic->Width(), 4);

  // The shorter prefix also matches this path and its generator accepts everything, so a null
  // result shows that a refusal does not fall back to it.
  EXPECT_EQ(cache.Get("Skin/Gold/3"), nullptr) << "a value the generator refuses is missing";
  EXPECT_EQ(cache.Get("Skin/Gold/3"), nullptr);
  EXPECT_EQ(calls["Gold/Skin/Gold/3"], 1) << "and is not asked again";
  EXPECT_EQ(cache.Get("Fly/flygold"), nullptr) << "no generator claims it";
}

TEST(TextureCache, PutReplacesAndBadPicturesAreRefused) {
  TextureCache cache;
  cache.Put("Fly/flygold", Solid(2, 2, 1));
  TexturePtr a = cache.Get("Fly/flygold");
  ASSERT_TRUE(a);
  cache.Put("Fly/flygold", Solid(3, 3, 2));
  TexturePtr b = cache.Get("Fly/flygold");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Width(), 3);
  EXPECT_EQ(a->Width(), 2) << "holders of the old texture keep a valid picture";

  cache.AddGenerator("Broken/", [](const std::string&, Image* out) {
    // A 64 by 64 picture needs 16384 bytes, but rgba is not filled, so returning true is not
    // enough for acceptance.
    out->width = 64;  // claims a size without the pixels
    out->height = 64;
    return true;
  });
  EXPECT_EQ(cache.Get("Broken/1"), nullptr);
}

TEST(Texture, LazyProducerRunsOnceAndFailuresStayEmpty) {
  int runs = 0;
  Texture lazy("lazy", [&](Image* out) {
    ++runs;
    *out = Solid(5, 7, 9);
    return true;
  });
  EXPECT_EQ(runs, 0);
  // Asking for the width is what first runs the producer; the height then comes from the same
  // result.
  EXPECT_EQ(lazy.Width(), 5);
  EXPECT_EQ(lazy.Height(), 7);
  EXPECT_EQ(runs, 1);
  Texture failing("failing", [](Image*) { return false; });
  EXPECT_EQ(failing.Pixels(), nullptr);
  EXPECT_EQ(failing.Width(), 0);
  EXPECT_EQ(failing.GlId(), 0u) << "no context: nothing to upload, nothing crashes";
}

}  // namespace
}  // namespace eng
