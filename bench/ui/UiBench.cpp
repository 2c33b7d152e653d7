// Cost of the UI per frame on a full in-game HUD: layout, building the draw list (texts cached), one text
// changing every frame (the score), hit tests, and the rich-text parser alone.
#include "engine/input/InputSystem.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace eng;

// A HUD like the game's: a top bar with scores and gold, a row of prop buttons, a combo bar, a target
// strip, and the pause and result panels (hidden, as they are most of the time), about 160 objects.
struct Hud {
  World world;
  // Set once in the constructor and used by the benchmarks. Both point to things obtained from
  // world, so they must not be used after this Hud is gone.
  UiSystem* ui = nullptr;
  Text* score = nullptr;
  int objects = 0;

  Hud() {
    // Set before the canvas exists, so everything below is built and laid out for 1080 x 2340, the
    // size the four hidden panels also use.
    Screen::SetSize({1080, 2340});
    InputSystem::Of(world);
    TweenSystem::Of(world);
    ui = &UiSystem::Of(world);
    GameObject& root = ui::CreateCanvas(world, "UIRoot");
    Transform* r = &root.transform();
    GameObject& top = ui::CreatePanel(world, r, "topBar", {1080.0f, 220.0f}, {0, 0, 0, 0.3f});
    top.GetComponent<RectTransform>()->Anchor({0.5f, 1.0f});
    score = ui::CreateText(world, &top.transform(), "score", "<color=#FFE900>0</color><color=black><size=45>分</size></color>",
                           90.0f, {600.0f, 120.0f}).GetComponent<Text>();
    ui::CreateText(world, &top.transform(), "best", "<color=#FF0000>最佳:12000</color>", 40.0f, {400.0f, 60.0f});
    for (int i = 0; i < 6; ++i) {
      GameObject& b = ui::CreateButton(world, r, "prop" + std::to_string(i), "炸弹", {150.0f, 150.0f});
      // x runs from -450 to 450 in steps of 180, so buttons 150 wide leave gaps of 30.
      b.GetComponent<RectTransform>()->SetAnchoredPosition({-450.0f + 180.0f * i, -900.0f});
      ui::CreateText(world, &b.transform(), "count", "x3", 30.0f, {60.0f, 40.0f});
      ui::CreateImage(world, &b.transform(), "icon", {90.0f, 90.0f});
    }
    GameObject& combo = ui::CreateImage(world, r, "fillimg", {600.0f, 30.0f});
    combo.GetComponent<UiImage>()->type = UiImage::Type::Filled;
    for (int i = 0; i < 8; ++i) {
      GameObject& cell = ui::CreateImage(world, r, "target" + std::to_string(i), {110.0f, 110.0f});
      // The same scheme, tighter: x runs from -420 to 420 in steps of 120, and cells 110 wide
      // leave gaps of 10.
      cell.GetComponent<RectTransform>()->SetAnchoredPosition({-420.0f + 120.0f * i, 700.0f});
      ui::CreateText(world, &cell.transform(), "num", "0/3", 32.0f, {100.0f, 40.0f});
    }
    for (const char* name : {"pausePanel", "gameOverPanel", "levelSuccessPanel", "levelFailedPanel"}) {
      GameObject& p = ui::CreatePanel(world, r, name, {1080.0f, 2340.0f}, {0, 0, 0, 0.6f});
      GameObject& body = ui::CreatePanel(world, &p.transform(), "body", {900.0f, 1100.0f});
      for (int i = 0; i < 8; ++i) {
        ui::CreateText(world, &body.transform(), "line", "加成<color=#FF0000>120</color>分    连续合成率<color=#FF0000>35</color>%.", 40.0f, {800.0f, 80.0f});
        ui::CreateButton(world, &body.transform(), "btn", "重新开始", {300.0f, 110.0f});
      }
      // Switched off only once its body, texts and buttons are in place, so the whole subtree
      // exists in the world but is hidden.
      p.SetActive(false);
    }
    objects = static_cast<int>(world.ObjectCount());
    // The list itself is thrown away. Building it here puts the first build's cost in the
    // constructor, which each HUD benchmark runs before its timed loop.
    UiDrawList warm;
    ui->BuildDrawList(warm);  // glyphs rasterised once
  }
};

void BM_LayoutHud(benchmark::State& state) {
  Hud hud;
  // Nothing changes between iterations, so this times laying out an unchanged tree. Comparing the
  // two counters shows how much of the world the layout takes in.
  for (auto _ : state) hud.ui->Layout();
  state.counters["objects"] = hud.objects;
  state.counters["laidOut"] = static_cast<double>(hud.ui->drawOrder().size());
}
BENCHMARK(BM_LayoutHud);

void BM_DrawListHud(benchmark::State& state) {
  Hud hud;
  // One list serves every iteration, and the counters after the loop describe its last build.
  UiDrawList list;
  for (auto _ : state) {
    hud.ui->BuildDrawList(list);
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = static_cast<double>(list.items().size());
  state.counters["glyphs"] = static_cast<double>(list.glyphs().size());
}
BENCHMARK(BM_DrawListHud);

void BM_DrawListHudScoreChanging(benchmark::State& state) {
  Hud hud;
  UiDrawList list;
  int value = 0;
  for (auto _ : state) {
    // The value differs each time, so the text never matches the previous frame's. The markup is
    // the one the constructor gave the score. Joining the string is inside the timing; the rest of
    // the gap to BM_DrawListHud is the price of one changed text.
    hud.score->text = "<color=#FFE900>" + std::to_string(value++) + "</color><color=black><size=45>分</size></color>";
    hud.ui->BuildDrawList(list);
    benchmark::DoNotOptimize(list.items().data());
  }
}
BENCHMARK(BM_DrawListHudScoreChanging);

void BM_HitTestHud(benchmark::State& state) {
  Hud hud;
  // Half of the 1080 x 2340 screen is (540, 1170); taking off the 900 by which the prop row is
  // lowered gives (540, 270).
  for (auto _ : state) benchmark::DoNotOptimize(hud.ui->HitTest({540.0f, 1170.0f - 900.0f}));
}
BENCHMARK(BM_HitTestHud);

void BM_LayoutParagraph(benchmark::State& state) {
  std::string error;
  auto atlas = GlyphAtlas::Open(FontSettings{}, &error);
  // Without an atlas the loop below would dereference null, so the benchmark reports the error and
  // leaves before it.
  if (!atlas) {
    state.SkipWithError(error.c_str());
    return;
  }
  TextLayoutSettings s;
  s.rectSize = {800.0f, 600.0f};
  // Arg 0 lays the text out with best fit off, Arg 1 with it on; the text and rectangle stay the
  // same, so the difference is the cost of fitting.
  s.bestFit = state.range(0) != 0;
  s.maxSize = 60;
  const std::string text = "共发射<color=#FF0000>35</color>次       用时<color=#FF0000>2</color>分<color=#FF0000>05</color>秒."
                           "\n使用场景累计得分达到\n12000分\n完成建造任务";
  // The layout is a temporary that dies at the end of the statement, so each iteration also pays
  // for freeing it.
  for (auto _ : state) benchmark::DoNotOptimize(RichTextLayout::Build(text, s, *atlas).glyphs.data());
}
BENCHMARK(BM_LayoutParagraph)->Arg(0)->Arg(1);

void BM_ParseRichText(benchmark::State& state) {
  // The HUD score's markup with a five-digit number: two colour runs, the second with a size tag
  // nested inside. No atlas or world is needed.
  const std::string text = "<color=#FFE900>12345</color><color=black><size=45>分</size></color>";
  for (auto _ : state) benchmark::DoNotOptimize(RichText::Parse(text, glm::vec4(1.0f), 40.0f).data());
}
BENCHMARK(BM_ParseRichText);

}  // namespace

BENCHMARK_MAIN();
