// The skin shop through the real scene: the panel's slide, the states of the action button (in use, use,
// buy, the price in red), buying with exactly the price, what cannot be afforded, the skin on the next
// game's cubes, the gold video with its coins, and the shop shut during a scene trial.
#include "MetaGame.h"

#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/UiBox.h"
#include "engine/ui/UiImage.h"
#include "game/app/EffectManagerFly.h"
#include "game/app/ModeManager.h"
#include "game/content/ContentLibrary.h"
#include "game/core/CellBox.h"
#include "game/meta/MapManager.h"
#include "game/meta/ShopManager.h"
#include "game/scene/GameScene.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

std::string Skin(int n) { return ContentLibrary::Skins()[static_cast<std::size_t>(n - 1)].prefix; }

std::string State(ShopManager& shop) {
  const char* names[] = {"use", "inUse", "buy"};
  std::string state;
  for (int i = 0; i < 3; ++i)
    if (shop.btnObjs[static_cast<std::size_t>(i)].Get()->activeInHierarchy()) state += names[i];
  return state;
}

TEST(SkinShop, AFreshInstallUsesSkinOneAndTheShopSaysSo) {
  MetaGame g;
  g.Launch();
  ShopManager& shop = g.shop();
  EXPECT_EQ(g.Key("currentbox"), 1);
  EXPECT_FALSE(g.Shown("shopPanel"));
  shop.OnGetInShop();
  EXPECT_TRUE(g.Shown("shopBack"));
  g.Step(0.3f);
  EXPECT_FLOAT_EQ(shop.shopPanel.Get()->transform().localPosition().y, 0.0f);
  EXPECT_EQ(State(shop), "inUse");
  EXPECT_EQ(shop.targetMesh->spritePath(), Skin(1) + "2");
  EXPECT_EQ(g.Text("nameText"), ContentLibrary::Skins()[0].name);
  EXPECT_TRUE(shop.itemOutLineList[0].Get()->gameObject().activeSelf());
  for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(shop.itemOutLineList[i].Get()->gameObject().activeSelf());
  EXPECT_EQ(g.Text("shopGoldText"), "100");

  g.Click("OnBack");
  EXPECT_FALSE(g.Shown("shopBack"));
  g.Step(0.3f);
  EXPECT_FALSE(g.Shown("shopPanel")) << "parked below the screen and put away";
  EXPECT_FLOAT_EQ(shop.shopPanel.Get()->transform().localPosition().y, ShopManager::kClosedY);
}

// Skin 3 costs 1500: with exactly that it is bought (the gold spent and counted in one go, the labels
// showing it) and shows "use", not "in use"; a second tap uses it. With less the price is red and the
// action buys nothing.
TEST(SkinShop, BuyingWithTheExactPriceAndWithTooLittle) {
  struct Case {
    int gold;
    const char* label;
    bool bought;
  };
  const Case cases[] = {{1500, "购买\n1500", true}, {1499, "购买\n<color=red>1500</color>", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    MetaGame g;
    g.Installed();
    g.Set("gold", c.gold);
    g.Launch();
    ShopManager& shop = g.shop();
    shop.OnGetInShop();
    g.Step(0.3f);
    g.Click("OnClickItem3");
    EXPECT_EQ(State(shop), "buy");
    EXPECT_EQ(g.Text("needGoldText"), c.label);
    EXPECT_EQ(shop.targetMesh->spritePath(), Skin(3) + "2");
    EXPECT_FALSE(shop.itemPriceList[0].Get()->gameObject().activeInHierarchy()) << "an owned skin has no price";
    EXPECT_EQ(shop.itemPriceList[2].Get()->text, "1500");
    g.Click("btnObjs2");
    EXPECT_EQ(g.Key("skin3"), c.bought ? 1 : 0);
    EXPECT_EQ(g.Key("gold"), c.bought ? 0 : c.gold);
    EXPECT_EQ(g.Key("usegold"), c.bought ? 1500 : 0);
    EXPECT_EQ(g.Key("currentbox"), 1);
    if (!c.bought) {
      EXPECT_EQ(State(shop), "buy");
      continue;
    }
    EXPECT_EQ(State(shop), "use");
    EXPECT_EQ(g.Text("shopGoldText"), "0");
    EXPECT_EQ(g.gm().goldText.Get() ? g.gm().goldText->text : "0", "0");
    g.Click("btnObjs0");
    EXPECT_EQ(g.Key("currentbox"), 3);
    EXPECT_EQ(State(shop), "inUse");
  }
}

// The skin chosen in the shop dresses the cubes of the next game, not the one being played.
TEST(SkinShop, ASkinInUseDressesTheNextGamesCubes) {
  MetaGame g;
  g.Installed();
  g.Set("skin5", 1);
  g.Launch();
  GameScene::StartEndless(g.gm());
  ASSERT_TRUE(g.gm().BoxNow || (g.Step(1.0f), g.gm().BoxNow));
  auto face = [&g] { return g.gm().BoxNow.Get()->GetComponent<eng::Look>()->texture; };
  EXPECT_EQ(face().rfind(Skin(1), 0), 0u) << face();
  g.shop().OnGetInShop();
  g.shop().OnClickItem(5);
  g.shop().OnUseBox();
  EXPECT_EQ(g.Key("currentbox"), 5);
  g.shop().OnBack();
  EXPECT_EQ(face().rfind(Skin(1), 0), 0u) << "this game keeps its skin";
  GameScene::StartEndless(g.gm());
  g.Step(1.0f);
  EXPECT_EQ(face().rfind(Skin(5), 0), 0u) << face();
}

TEST(SkinShop, TheGoldVideoAddsItsGoldWithAFlightOfCoins) {
  MetaGame g;
  g.Installed();
  g.Set("gold", 300);
  g.Launch();
  ShopManager& shop = g.shop();
  shop.OnGetInShop();
  g.Step(0.3f);
  g.Click("OnClickItem2");
  EXPECT_EQ(g.Text("needGoldText"), "购买\n<color=red>800</color>");
  g.Click("Add500GoldByAd");
  g.Step(1.2f);
  g.ads().PressClose();
  g.Step(0.5f);
  EXPECT_EQ(g.Key("gold"), 800);
  EXPECT_EQ(g.Text("shopGoldText"), "800");
  if (eng::Text* label = g.gm().goldTextInLevel.Get()) {
    EXPECT_EQ(label->text, "800");
  }
  EXPECT_EQ(g.Text("needGoldText"), "购买\n800") << "affordable now";
  ASSERT_TRUE(EffectManagerFly::instance);
  EXPECT_EQ(EffectManagerFly::instance->flyingItems(), 5);
  g.Step(4.0f);
  EXPECT_EQ(EffectManagerFly::instance->flyingItems(), 0) << "the coins have landed";
}

TEST(SkinShop, ShutDuringASceneTrial) {
  MetaGame g;
  g.Launch();
  g.map().tiyanNow = true;
  g.shop().OnGetInShop();
  EXPECT_FALSE(g.shop().open());
  EXPECT_FALSE(g.Shown("shopBack"));
}

}  // namespace
}  // namespace game::test
