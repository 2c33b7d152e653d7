// Looks register with the world wherever they sit; a drawn world dresses each once (again when its material
// changes) and keeps its renderer's texture and visibility in step; a headless world only keeps the list.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Look.h"
#include "engine/render/LookSystem.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/World.h"

namespace eng {
namespace {

class LookSystemTest : public ::testing::Test {
 protected:
  LookSystemTest() {
    textures.AddGenerator("Face/", [](const std::string&, Image* out) {
      *out = Image(2, 2);
      return true;
    });
  }

  // Counts dressings per object name; "Cube" looks get a mesh renderer, others nothing.
  void Dress() {
    LookSystem::Of(world).SetDresser(
        [this](GameObject& o, const Look& look) {
          ++dressed[o.name()];
          if (look.material == "Cube" && !o.GetComponent<MeshRenderer>()) {
            o.AddComponent<MeshRenderer>(MeshFactory::Box(), std::make_shared<Material>());
          }
        },
        &textures);
  }

  Look& Add(const char* name, const char* material, Transform* parent = nullptr) {
    Look& look = world.CreateObject(name, parent).AddComponent<Look>();
    look.material = material;
    return look;
  }

  World world;
  TextureCache textures;
  std::map<std::string, int> dressed;
};

TEST_F(LookSystemTest, EveryLookIsDressedWhereverItSits) {
  GameObject& board = world.CreateObject("opponentBoard");
  GameObject& row = world.CreateObject("row", &board.transform());
  Look& deep = Add("deep", "Cube", &row.transform());
  Look& top = Add("top", "Cube");
  Add("wall", "Wall");
  Dress();
  world.Step();
  EXPECT_NE(deep.gameObject().GetComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(top.gameObject().GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(dressed["wall"], 1) << "a look the dresser leaves undrawn is still offered once";

  // A look made later, under any parent, is dressed at the next frame; each only once.
  Look& late = Add("late", "Cube", &deep.transform());
  world.StepFrames(3);
  EXPECT_NE(late.gameObject().GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(dressed["deep"], 1);
  EXPECT_EQ(dressed["late"], 1);
}

TEST_F(LookSystemTest, TextureVisibilityAndMaterialFollowTheLook) {
  Look& look = Add("cube", "Cube");
  look.texture = "Face/8";
  Dress();
  world.Step();
  MeshRenderer* mr = look.gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  EXPECT_EQ(mr->material().texture, textures.Get("Face/8"));
  look.texture = "Face/16";
  look.SetEnabled(false);
  world.Step();
  EXPECT_EQ(mr->material().texture, textures.Get("Face/16"));
  EXPECT_FALSE(mr->visible);
  look.texture.clear();
  look.SetEnabled(true);
  world.Step();
  EXPECT_EQ(mr->material().texture, nullptr);
  EXPECT_TRUE(mr->visible);
  look.material = "Cube";  // unchanged: no new dressing
  world.Step();
  EXPECT_EQ(dressed["cube"], 1);
  look.material = "Glass";
  world.Step();
  EXPECT_EQ(dressed["cube"], 2) << "a new material is dressed again";
}

TEST_F(LookSystemTest, HeadlessWorldsOnlyKeepTheListAndDestroyedLooksLeaveIt) {
  Look& a = Add("a", "Cube");
  Add("b", "Cube");
  world.StepFrames(2);
  EXPECT_EQ(LookSystem::Of(world).Count(), 2u);
  EXPECT_EQ(a.gameObject().GetComponent<MeshRenderer>(), nullptr) << "nothing is drawn without a dresser";
  world.Destroy(a.gameObject());
  world.Step();
  EXPECT_EQ(LookSystem::Of(world).Count(), 1u);
  Dress();
  world.Step();
  EXPECT_EQ(dressed.count("a"), 0u);
  EXPECT_EQ(dressed["b"], 1);
}

}  // namespace
}  // namespace eng
