/*
 * Renders small worlds through the real renderer and checks the resulting pixels, draw statistics
 * and saved files. A test builds a world with a camera and objects, calls Draw to step it once and
 * read the frame back, then projects a world point with the camera to find which pixel to examine.
 * Projection happens after Draw, when the screen size belongs to the picture being read. Screen
 * points and PixelAt both count y from the bottom, so the coordinates pass straight through.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh3D.h"
#include "engine/runtime/World.h"
#include "engine/runtime/Euler.h"
#include "tests/render/gpu/GpuFixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng::test {
namespace {

class SceneRender : public GpuTest {
 protected:
  // A world with a camera looking down the lane the way the game's camera does, or a perspective one.
  Camera& AddCamera(World& world, bool orthographic) {
    GameObject& object = world.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    Camera& cam = object.AddComponent<Camera>();
    cam.orthographic = orthographic;
    cam.orthographicSize = 12.0f;
    cam.fieldOfView = 50.0f;
    cam.farClipPlane = 200.0f;
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0.1f, 0.2f, 0.8f, 1.0f};
    // The camera stands 30 units up and is pitched 55 degrees downwards; the 180 degree yaw turns
    // it towards negative Z, which is why the tests place their objects at negative z.
    object.transform().SetPosition({0.0f, 30.0f, 8.0f});
    object.transform().SetEulerAngles({55.0f, 180.0f, 0.0f});
    return cam;
  }

  MeshRenderer& AddCube(World& world, glm::vec3 position, glm::vec4 colour, bool lit, float size = 3.0f) {
    GameObject& object = world.CreateObject("cube");
    // Every cube gets its own material, so changing the colour or lighting of one does not affect
    // another.
    auto& mr = object.AddComponent<MeshRenderer>(MeshFactory::RoundedCube(CubeQuality::Mid), std::make_shared<Material>());
    mr.material().colour = colour;
    mr.material().lit = lit;
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    object.transform().SetLocalScale(size);
    return mr;
  }

  Image Draw(World& world) {
    // The render system is added on the first call only, so a test may draw the same world
    // repeatedly without rendering it twice per step. It works with the fixture's shared renderer,
    // which is also where the pixels are read from.
    if (world.GetSystem<RenderSystem>() == nullptr) world.AddSystem<RenderSystem>(*renderer_);
    world.Step();
    return renderer_->ReadPixels();
  }
};

TEST_F(SceneRender, AColouredCubeShowsItsColourWhereItProjects) {
  for (bool orthographic : {true, false}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    World world(WorldOptions{1, false});
    Camera& cam = AddCamera(world, orthographic);
    const glm::vec3 where{4.0f, 1.5f, -20.0f};
    const glm::vec4 colour{0.9f, 0.6f, 0.1f, 1.0f};
    AddCube(world, where, colour, /*lit=*/false);
    const Image image = Draw(world);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const glm::vec3 s = cam.WorldToScreenPoint(where);
    // Keeping the point at least 10 pixels from the side edges makes sure the sample really lies
    // in the picture.
    ASSERT_GT(s.x, 10.0f);
    ASSERT_LT(s.x, kWidth - 10.0f);
    const glm::vec3 centre = PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
    // The cube is unlit, so its material colour should arrive unchanged; 0.02 allows about five
    // steps of an 8-bit channel.
    EXPECT_NEAR(centre.r, colour.r, 0.02f);
    EXPECT_NEAR(centre.g, colour.g, 0.02f);
    EXPECT_NEAR(centre.b, colour.b, 0.02f);
    // The cube sits right of the lane's middle: the camera's right is the world's −X, so a cube at +X is on
    // the left of the picture.
    EXPECT_LT(s.x, kWidth * 0.5f);
    const glm::vec3 corner = PixelAt(image, 3, 3);
    EXPECT_NEAR(corner.b, 0.8f, 0.02f) << "background elsewhere";
  }
}

TEST_F(SceneRender, LightingShadesTheFacesAndKeepsTheHue) {
  World world(WorldOptions{1, false});
  Camera& cam = AddCamera(world, true);
  cam.clearFlags = CameraClear::Gradient;
  const glm::vec3 where{0.0f, 1.5f, -20.0f};
  AddCube(world, where, {0.9f, 0.15f, 0.1f, 1.0f}, /*lit=*/true);
  const Image image = Draw(world);
  // The cube has size 3 and its centre at y 1.5, so adding 1.5 reaches its top at y 3.
  const glm::vec3 s = cam.WorldToScreenPoint(where + glm::vec3(0, 1.5f, 0));  // the top face
  const glm::vec3 top = PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_GT(top.r, top.g + 0.3f);
  EXPECT_GT(top.r, top.b + 0.3f);
  // The camera is on the positive Z side of the cube, so an offset towards +Z lands on the face
  // turned to it.
  const glm::vec3 f = cam.WorldToScreenPoint(where + glm::vec3(0.0f, -0.8f, 1.6f));  // the front face, lower down
  const glm::vec3 front = PixelAt(image, static_cast<int>(f.x), static_cast<int>(f.y));
  EXPECT_GT(front.r, front.g + 0.2f);
  // Summing the red and green differences catches a change in shade without fixing the exact light
  // values, so the lighting can be tuned without breaking this test.
  EXPECT_GT(std::abs(top.r - front.r) + std::abs(top.g - front.g), 0.03f) << "faces facing differently differ";
}

TEST_F(SceneRender, TransparentCubesBlendWithWhatIsBehind) {
  World world(WorldOptions{1, false});
  Camera& cam = AddCamera(world, true);
  const glm::vec3 where{0.0f, 1.5f, -20.0f};
  AddCube(world, where, {1.0f, 1.0f, 0.0f, 0.2f}, /*lit=*/false);  // a vortex cube at alpha 0.2
  const Image image = Draw(world);
  const glm::vec3 s = cam.WorldToScreenPoint(where);
  const glm::vec3 c = PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
  // Two layers of the cube (front and back faces are culled: one layer) over the background.
  EXPECT_NEAR(c.r, 0.2f * 1.0f + 0.8f * 0.1f, 0.03f);
  // The cube has no blue, so only the background's 0.8 remains, scaled by 0.8 to 0.64. A second
  // blended layer would lower it to 0.512, well outside the tolerance.
  EXPECT_NEAR(c.b, 0.8f * 0.8f, 0.03f);
}

TEST_F(SceneRender, CubesSharingMeshAndTextureAreOneInstancedDraw) {
  World world(WorldOptions{1, false});
  AddCamera(world, true);
  MeshPtr mesh = MeshFactory::RoundedCube(CubeQuality::High);
  // Both pictures have the same size and content, so the batches can only be split by which
  // texture object a material holds.
  auto face = std::make_shared<Texture>(Image(4, 4), TextureOptions{}, "face");
  auto other = std::make_shared<Texture>(Image(4, 4), TextureOptions{}, "other");
  for (int i = 0; i < 50; ++i) {
    GameObject& object = world.CreateObject("cube");
    auto& mr = object.AddComponent<MeshRenderer>(mesh, std::make_shared<Material>());
    mr.material().texture = i < 40 ? face : other;  // own materials, shared texture
    mr.material().colour = {0.1f * static_cast<float>(i % 10), 0.5f, 0.5f, 1.0f};
    // Lays the cubes out in five rows of ten: x runs from -9 to 9 in steps of 2, and z from -10 to
    // -22 in steps of 3.
    object.transform().SetPosition({static_cast<float>(i % 10) * 2.0f - 9.0f, 1.0f, -10.0f - static_cast<float>(i / 10) * 3.0f});
  }
  Draw(world);
  const FrameStats& stats = renderer_->Stats();
  EXPECT_EQ(stats.instances, 50);
  EXPECT_EQ(stats.shadows, 50);
  // Two mesh batches (one per texture) and one shadow batch; solid clear draws no sky.
  EXPECT_EQ(stats.drawCalls, 3);
}

TEST_F(SceneRender, ThreeDTextIsDrawnWhereItStands) {
  World world(WorldOptions{1, false});
  Camera& cam = AddCamera(world, true);
  cam.backgroundColor = {0.95f, 0.95f, 0.95f, 1.0f};
  GameObject& object = world.CreateObject("shootCountText");
  auto& text = object.AddComponent<TextMesh3D>();
  text.text = "已发射12次";
  text.characterSize = 2.5f;
  text.color = {0.05f, 0.05f, 0.1f, 1.0f};
  object.transform().SetPosition({0.0f, 0.1f, -16.0f});
  object.transform().SetEulerAngles({90.0f, 180.0f, 0.0f});  // lying on the floor, readable from the camera
  const Image image = Draw(world);
  const glm::vec3 s = cam.WorldToScreenPoint({0.0f, 0.1f, -16.0f});
  int dark = 0, total = 0;
  // The window is 121 by 25 pixels, 3025 samples in all, so more than 151 of them must be dark.
  // The 0.4 threshold lies between the text's red of 0.05 and the background's 0.95.
  for (int y = static_cast<int>(s.y) - 12; y <= static_cast<int>(s.y) + 12; ++y) {
    for (int x = static_cast<int>(s.x) - 60; x <= static_cast<int>(s.x) + 60; ++x) {
      ++total;
      dark += PixelAt(image, x, y).r < 0.4f;
    }
  }
  EXPECT_GT(dark, total / 20) << "glyph strokes around the text's centre";
  int darkFarAway = 0;
  // One full row near the bottom edge, away from the text, must stay free of dark pixels, which
  // rules out a frame that is simply dark everywhere.
  for (int x = 0; x < kWidth; ++x) darkFarAway += PixelAt(image, x, 20).r < 0.4f;
  EXPECT_EQ(darkFarAway, 0);
}

TEST_F(SceneRender, APictureOfANewSizeFollowsTheScreen) {
  World world(WorldOptions{1, false});
  Camera& cam = AddCamera(world, true);
  const glm::vec3 where{0.0f, 1.5f, -20.0f};
  AddCube(world, where, {0.9f, 0.6f, 0.1f, 1.0f}, false);
  // The size must change before Draw so that the frame is rendered at it. SetUp restores the usual
  // size for the next test.
  context_->SetOffscreenSize(400, 300);  // landscape now
  const Image image = Draw(world);
  EXPECT_EQ(image.width, 400);
  EXPECT_EQ(image.height, 300);
  EXPECT_EQ(Screen::Size(), glm::ivec2(400, 300));
  const glm::vec3 s = cam.WorldToScreenPoint(where);
  // Green tells the cube's 0.6 from the background's 0.2, so a projection still using the old size
  // would probably miss.
  EXPECT_NEAR(PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y)).g, 0.6f, 0.02f);
}

TEST_F(SceneRender, ScreenshotsArePngFilesOfTheFrame) {
  World world(WorldOptions{1, false});
  AddCamera(world, true);
  AddCube(world, {0.0f, 1.5f, -20.0f}, {0.2f, 0.9f, 0.3f, 1.0f}, true);
  const Image frame = Draw(world);
  const std::string path = (std::filesystem::temp_directory_path() / "cubeshot_render_test.png").string();
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshot(path, &error)) << error;
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives the same RGBA layout as the frame, which the byte comparison below
  // depends on. The buffer belongs to stb and is released with stbi_image_free.
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_EQ(std::memcmp(png, frame.rgba.data(), frame.rgba.size()), 0) << "row 0 of the file is the top row";
  stbi_image_free(png);
  std::filesystem::remove(path);

  // A directory that does not exist makes the write fail, and the message must name the path so
  // the user can tell which file was meant.
  EXPECT_FALSE(renderer_->SaveScreenshot("/nonexistent-dir/x/y.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x/y.png"), std::string::npos);
}

}  // namespace
}  // namespace eng::test
