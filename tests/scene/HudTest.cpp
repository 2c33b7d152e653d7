// The HUD through the real scene, headless: every text the game writes is a text on the canvas of the
// object tagged "UIRoot", the report lists exactly what that canvas shows, and markup the layout does not
// know is shown as written.
#include "GameFixture.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AudioManager.h"
#include "game/app/FPSDisplay.h"
#include "game/scene/GameScene.h"
#include "game/scene/SessionReport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game::test {
namespace {

// Whether `o` sits under `root`, with a rect transform all the way (what the canvas lays out and draws).
bool OnCanvas(const eng::GameObject& o, const eng::GameObject& root) {
  for (const eng::Transform* t = &o.transform(); t; t = t->parent()) {
    if (&t->gameObject() == &root) return true;
    if (!t->gameObject().GetComponent<eng::RectTransform>()) return false;
  }
  return false;
}

class Hud : public ::testing::Test {
 protected:
  Hud() { g.StartEndless(); }

  nlohmann::json Texts() { return SessionReport::Build(g.world(), g.gm(), &g.store(), "endless")["texts"]; }

  GameFixture g;
};

TEST_F(Hud, EveryTextTheGameWritesIsATextOnTheUiRootCanvas) {
  eng::GameObject* root = g.world().FindWithTag("UIRoot");
  ASSERT_NE(root, nullptr);
  const eng::Canvas* canvas = root->GetComponent<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);

  GameManager& gm = g.gm();
  AudioManager* audio = AudioManager::instance;
  ASSERT_NE(audio, nullptr);
  const std::vector<std::pair<const char*, eng::Ref<eng::Text>>> fields = {
      {"currentSourceText", gm.currentSourceText}, {"bestSourceText", gm.bestSourceText},
      {"shootCountText", gm.shootCountText},       {"buttomText", gm.buttomText},
      {"lianxuText", gm.lianxuText},               {"addBeiSourceText", gm.addBeiSourceText},
      {"btnsSHowText", gm.btnsSHowText},           {"currentSelfSourceText", gm.currentSelfSourceText},
      {"levelText", gm.levelText},                 {"stepText", gm.stepText},
      {"goldText", gm.goldText},                   {"goldTextInLevel", gm.goldTextInLevel},
      {"audioText", audio->audioText},             {"hapticText", audio->hapticText},
      {"FPS label", gm.fPS->label},
  };
  for (const auto& [name, ref] : fields) {
    SCOPED_TRACE(name);
    const eng::Text* t = ref.Get();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(OnCanvas(t->gameObject(), *root));
  }
  ASSERT_NE(audio->fillimg.Get(), nullptr);
  EXPECT_TRUE(OnCanvas(audio->fillimg->gameObject(), *root));
  // Nothing else draws text: every visible one is laid out by that canvas.
  for (const eng::Text* t : eng::UiSystem::Of(g.world()).VisibleTexts()) {
    EXPECT_EQ(t->rectTransform().canvas(), canvas) << t->gameObject().name() << " is on another canvas";
  }
}

TEST_F(Hud, TheReportListsWhatTheCanvasShowsWithItsMarkup) {
  nlohmann::json texts = Texts();
  EXPECT_EQ(texts["currentSourceText"], "0<size=30>分</size>");
  EXPECT_EQ(texts["bestSourceText"], "<color=#FFE900>最佳:0</color>");
  EXPECT_EQ(texts["shootCountText"], "已发射0次");
  EXPECT_EQ(texts["nextTextObj"], "下一个");
  EXPECT_FALSE(texts.contains("lianxuText")) << "the combo group is hidden until a combo runs";
  EXPECT_FALSE(texts.contains("levelText")) << "empty texts are not listed";

  // What stops a text from showing takes it out of the report: its object hidden, its group faded out.
  g.gm().nextTextObj->SetActive(false);
  eng::GameObject* top = g.Find("topHud");
  ASSERT_NE(top, nullptr);
  top->AddComponent<eng::CanvasGroup>().alpha = 0.0f;
  texts = Texts();
  EXPECT_FALSE(texts.contains("nextTextObj"));
  EXPECT_FALSE(texts.contains("currentSourceText"));
  EXPECT_FALSE(texts.contains("audioText"));
  EXPECT_TRUE(texts.contains("buttomText"));

  // A text written now is what the report reads next.
  g.gm().buttomText->SetText("松开手指发射方块");
  EXPECT_EQ(Texts()["buttomText"], "松开手指发射方块");
}

TEST_F(Hud, MalformedMarkupInAHudTextIsShownAsWritten) {
  const std::vector<std::string> cases = {"<color=#GGHHII>最佳:1</color>", "<color=#FF>1", "<size=abc>分",
                                         "<color=", "<<>>"};
  eng::UiDrawList list;
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    g.gm().bestSourceText->SetText(text);
    EXPECT_NO_THROW(eng::UiSystem::Of(g.world()).BuildDrawList(list));
    std::size_t glyphs = 0;
    for (const eng::UiDrawItem& item : list.items()) {
      if (item.kind == eng::UiDrawItem::Kind::Glyphs && item.source == g.gm().bestSourceText.Object().Id()) {
        glyphs += item.glyphCount;
      }
    }
    EXPECT_GT(glyphs, 0u) << "nothing drawn";
    EXPECT_EQ(Texts()["bestSourceText"], text);
  }
}

}  // namespace
}  // namespace game::test
