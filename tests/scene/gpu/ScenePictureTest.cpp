// The real scene drawn offscreen through SceneGraphics, the way `cubeshot --screenshot` draws it: the
// picture at time 0, and a world whose controller goes while it is still drawn. Run under the address
// sanitizer, a read of a controller, world or renderer that is gone fails these tests.
#include "GameFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Look.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/app/AudioManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneGraphics.h"

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The GL driver's own allocations (llvmpipe's compiled shaders) trip the leak checker; the address checks
// stay on.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace game::test {
namespace {

class ScenePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    graphics_ = SceneGraphics::Create({.width = 270, .height = 585, .offscreen = true}, &error);
    if (!graphics_) GTEST_SKIP() << error;
    AudioManager::silentOutput = true;
    store_ = eng::SettingsStore::OpenMemory();
    Prefs::Bind(store_.get());
    path_ = std::filesystem::temp_directory_path() /
            ("cubeshot-scene-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
  }
  void TearDown() override {
    Prefs::Bind(nullptr);
    AudioManager::silentOutput = false;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }

  // A drawn world with the scene built for the picture's screen and an endless session started.
  std::unique_ptr<eng::World> DrawnGame() {
    auto world = std::make_unique<eng::World>(eng::WorldOptions{.seed = 7, .headless = false});
    eng::Screen::SetSize(graphics_->ScreenSize());
    const SceneSettings settings = RepoSettings();
    GameManager& gm = GameScene::Build(*world, settings);
    graphics_->Attach(*world, settings);
    GameScene::StartEndless(gm);
    return world;
  }

  static glm::vec3 Pixel(const eng::Image& image, float x, float yFromTop) {
    const std::uint8_t* p = image.At(static_cast<int>(x * image.width), static_cast<int>(yFromTop * image.height));
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }

  std::unique_ptr<SceneGraphics> graphics_;
  std::unique_ptr<eng::SettingsStore> store_;
  std::filesystem::path path_;
};

TEST_F(ScenePicture, AtTimeZeroTheFirstFrameIsDrawnAndSaved) {
  eng::Image picture;
  {
    std::unique_ptr<eng::World> world = DrawnGame();
    std::string error;
    ASSERT_TRUE(graphics_->TakePicture(*world, 0.0, path_.string(), &error)) << error;
    EXPECT_EQ(world->clock().frameCount, 1);
    picture = graphics_->renderer().ReadPixels();
  }  // the world goes first, while the renderer its visuals and UI point at still stands
  EXPECT_GT(std::filesystem::file_size(path_), 1000u);
  ASSERT_EQ(picture.width, 270);
  // The lane's light floor in the middle of the picture, not an undrawn black frame.
  const glm::vec3 lane = Pixel(picture, 0.5f, 0.5f);
  EXPECT_GT(lane.b, 0.6f);
  EXPECT_GT(lane.r + lane.g, 1.0f);
}

TEST_F(ScenePicture, TheControllerMayGoWhileTheSceneIsStillDrawn) {
  std::unique_ptr<eng::World> world = DrawnGame();
  std::string error;
  ASSERT_TRUE(graphics_->TakePicture(*world, 1.0, path_.string(), &error)) << error;
  eng::GameObject* controller = world->Find("GameManager");
  ASSERT_NE(controller, nullptr);
  world->Destroy(controller);
  world->StepFrames(3);  // drawn: the visuals and the HUD no longer have a controller to read
  EXPECT_EQ(world->Find("GameManager"), nullptr);
  EXPECT_FALSE(graphics_->renderer().ReadPixels().Empty());
  world.reset();
}

// Cubes and effects under a parent the scene never names (as an opponent's mirrored board or an obstacle
// row would be) are drawn like the cubes of the shooting pool.
TEST_F(ScenePicture, AnyObjectWithALookIsDrawnWhereverItSits) {
  std::unique_ptr<eng::World> world = DrawnGame();
  std::string error;
  ASSERT_TRUE(graphics_->TakePicture(*world, 0.6, path_.string(), &error)) << error;
  const int before = graphics_->renderer().Stats().instances;

  eng::GameObject& board = world->CreateObject("opponentBoard");
  eng::GameObject& row = world->CreateObject("row", &board.transform());
  row.transform().SetLocalPosition({0.0f, 1.5f, -30.0f});
  std::vector<eng::GameObject*> cubes;
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* cube = world->Instantiate(GameScene::kCubeHigh, &row.transform());
    ASSERT_NE(cube, nullptr);
    cube->transform().SetLocalPosition({-5.0f + 5.0f * static_cast<float>(i), 0.0f, 0.0f});
    cube->GetComponent<eng::Look>()->texture = "Skin/Classic/64";
    cubes.push_back(cube);
  }
  eng::GameObject* flash = world->Instantiate(GameScene::kFlash, &row.transform());
  ASSERT_NE(flash, nullptr);
  world->Step();

  for (eng::GameObject* cube : cubes) {
    const eng::MeshRenderer* mr = cube->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_TRUE(mr->visible);
    EXPECT_NE(mr->sharedMaterial->texture, nullptr) << "the face is not worn";
  }
  EXPECT_NE(flash->GetComponent<eng::ParticleBurst>(), nullptr);
  EXPECT_EQ(graphics_->renderer().Stats().instances, before + 3);
}

}  // namespace
}  // namespace game::test
