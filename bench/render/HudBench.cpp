// Cost of a whole play frame offscreen at 540 × 1170 on the game's lane (BenchScene.h).
//   BM_FrameWithHud / BM_SubmitWithHud: 0, 50 or 200 cubes wearing the six generated skins, and a full HUD
//     over it — a dozen texts (Chinese and digits, rich text, outlined numbers), pills, icons, a target bar
//     fill, a result panel with a ribbon, a countdown fill and two buttons — drawn by the UI through the
//     renderer's sprite batch.
//   BM_GameFrame / BM_GameFrameSubmit: the game's own frame: the real scene (GameScene) with its visuals,
//     the waiting cube, a resting pile of 0 or 40 cubes (game::TestPile), and the game's HUD on or off; a
//     frame is a whole world step (input, physics, components, UI, drawing).
// The score changes every frame, as it does in play, so its layout is redone. The Submit variants draw into
// a 16 × 32 picture, which leaves the CPU's share. Figures are Mesa llvmpipe's (a CPU rasteriser): read
// draw calls as the portable part, milliseconds as an upper bound of what a phone GPU needs.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/render/BenchScene.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AudioManager.h"
#include "game/content/ContentLibrary.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneVisuals.h"
#include "game/scene/TestPile.h"

namespace {

namespace ui = eng::ui;
using bench::Gpu;

eng::UiImage& Sliced(eng::World& world, eng::Transform* parent, const char* name, glm::vec2 size, const char* path,
                     game::ContentLibrary& content) {
  eng::GameObject& o = ui::CreateImage(world, parent, name, size, path);
  auto* img = o.GetComponent<eng::UiImage>();
  img->type = eng::UiImage::Type::Sliced;
  img->border = glm::vec4(static_cast<float>(content.SliceBorder(path)));
  return *img;
}

eng::Text& Label(eng::World& world, eng::Transform* parent, const char* name, const char* text, float size,
                 glm::vec2 at, bool outlined = false) {
  eng::GameObject& o = ui::CreateText(world, parent, name, text, size, {700.0f, size * 1.5f});
  ui::EnsureRect(o).SetAnchoredPosition(at);
  auto* t = o.GetComponent<eng::Text>();
  if (outlined) t->meshModifier = ui::TextOutline({0.3f, 0.2f, 0.5f, 1.0f}, 4.0f);  // as titles and numbers have
  return *t;
}

// The HUD and an open result panel: 12 texts (9 with Chinese), 17 images (pills, icons, bars, the dim, the
// panel, its ribbon, three buttons), 2 of them fills.
eng::Text& BuildHud(eng::World& world, game::ContentLibrary& content) {
  eng::GameObject& hud = ui::CreateCanvas(world, "ingameUI");
  eng::Transform* root = &hud.transform();
  for (float x : {-380.0f, 380.0f}) {
    eng::UiImage& pill = Sliced(world, root, "pill", {290, 84}, "UI/ProgressFrame", content);
    ui::EnsureRect(pill.gameObject()).SetAnchoredPosition({x, 1070});
    ui::EnsureRect(ui::CreateImage(world, &pill.transform(), "icon", {104, 104}, x < 0 ? "UI/Coin" : "UI/Star"))
        .SetAnchoredPosition({-120, 0});
    Label(world, &pill.transform(), "value", x < 0 ? "2580" : "4096", 44, {40, 0});
  }
  Label(world, root, "scoreCaption", "得分", 40, {0, 960});
  eng::Text& score = Label(world, root, "scoreText", "0", 128, {0, 880}, true);
  eng::UiImage& bar = Sliced(world, root, "targetBar", {620, 64}, "UI/ProgressFrame", content);
  ui::EnsureRect(bar.gameObject()).SetAnchoredPosition({0, 740});
  eng::UiImage& fill = Sliced(world, &bar.transform(), "targetFill", {596, 52}, "UI/ProgressFill", content);
  fill.type = eng::UiImage::Type::Filled;
  fill.SetFillAmount(0.6f);
  Label(world, &bar.transform(), "targetText", "目标 2048", 34, {0, 0});
  eng::UiImage& hint = Sliced(world, root, "hintPill", {640, 88}, "UI/ProgressFrame", content);
  ui::EnsureRect(hint.gameObject()).SetAnchoredPosition({0, -1070});
  Label(world, &hint.transform(), "hintText", "按住拖动瞄准，松手发射", 38, {0, 0});

  eng::GameObject& panel = ui::CreatePanel(world, root, "gameOverPanel", {1080, 2340}, {0.05f, 0.04f, 0.16f, 0.5f});
  eng::UiImage& body = Sliced(world, &panel.transform(), "body", {900, 1060}, "UI/Panel", content);
  eng::Transform* b = &body.transform();
  eng::UiImage& ribbon = Sliced(world, b, "ribbon", {700, 190}, "UI/Ribbon", content);
  ui::EnsureRect(ribbon.gameObject()).SetAnchoredPosition({0, 530});
  Label(world, &ribbon.transform(), "title", "<b>游戏结束</b>", 76, {0, 16}, true);
  Label(world, b, "resultScore", "<size=60>得分</size> <color=#FFDE00>1286</color>", 120, {0, 330}, true);
  Label(world, b, "bestText", "最高分  4096", 48, {40, 200});
  ui::EnsureRect(ui::CreateImage(world, b, "star", {84, 84}, "UI/Star")).SetAnchoredPosition({-160, 200});
  Label(world, b, "countdownText", "复活倒计时 <color=#FF7A1F>5</color> 秒", 40, {0, 80});
  eng::UiImage& cd = Sliced(world, b, "countdownBar", {680, 60}, "UI/ProgressFrame", content);
  ui::EnsureRect(cd.gameObject()).SetAnchoredPosition({0, 0});
  eng::UiImage& cdFill = Sliced(world, &cd.transform(), "countdownFill", {656, 48}, "UI/ProgressFill", content);
  cdFill.type = eng::UiImage::Type::Filled;
  cdFill.SetFillAmount(0.8f);
  const struct {
    const char* name;
    const char* label;
    const char* sprite;
    float y;
  } buttons[] = {{"ReviveBtn", "复活", "UI/ButtonOrange", -180}, {"RestartBtn", "再来一局", "UI/ButtonGreen", -370}};
  for (const auto& item : buttons) {
    eng::GameObject& btn = ui::CreateButton(world, b, item.name, item.label, {620, 168}, item.sprite);
    ui::EnsureRect(btn).SetAnchoredPosition({0, item.y});
  }
  ui::EnsureRect(ui::CreateImage(world, b, "video", {104, 104}, "UI/Video")).SetAnchoredPosition({-110, -170});
  eng::GameObject& close = ui::CreateButton(world, b, "CloseBtn", {}, {104, 104}, "UI/Close");
  ui::EnsureRect(close).SetAnchoredPosition({400, 480});
  return score;
}

void Report(benchmark::State& state, eng::Renderer& renderer, eng::World& world) {
  const eng::FrameStats& stats = renderer.Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  eng::UiDrawList list;
  eng::UiSystem::Of(world).BuildDrawList(list);
  state.counters["ui_items"] = static_cast<double>(list.items().size());
  state.counters["ui_texts"] = static_cast<double>(eng::UiSystem::Of(world).VisibleTexts().size());
}

// range(0): cubes; range(1): 1 with the HUD, 0 the lane alone (the HUD's share is the difference).
void RunFrameWithHud(benchmark::State& state, glm::ivec2 picture) {
  Gpu& gpu = Gpu::Shared();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return;
  }
  gpu.context->SetOffscreenSize(picture.x, picture.y);
  {
    eng::World world(eng::WorldOptions{1, false});
    bench::BuildLane(world, gpu, static_cast<int>(state.range(0)), 6, eng::CubeQuality::High);
    eng::Text* score = nullptr;
    if (state.range(1) != 0) score = &BuildHud(world, *gpu.content);
    gpu.renderer->DrawWorld(world);  // warm: faces painted and uploaded, glyphs rasterised
    glFinish();
    int points = 0;
    for (auto _ : state) {
      if (score != nullptr) score->SetText(std::to_string(points += 7));
      gpu.renderer->DrawWorld(world);
      glFinish();
    }
    Report(state, *gpu.renderer, world);
  }
  gpu.context->SetOffscreenSize(540, 1170);
}

void BM_FrameWithHud(benchmark::State& state) { RunFrameWithHud(state, {540, 1170}); }
BENCHMARK(BM_FrameWithHud)
    ->ArgsProduct({{0, 50, 200}, {0, 1}})
    ->ArgNames({"cubes", "hud"})
    ->Unit(benchmark::kMillisecond);

// The same frame into a 16 × 32 picture: what the CPU spends walking, laying out and submitting.
void BM_SubmitWithHud(benchmark::State& state) { RunFrameWithHud(state, {16, 32}); }
BENCHMARK(BM_SubmitWithHud)
    ->ArgsProduct({{0, 50, 200}, {0, 1}})
    ->ArgNames({"cubes", "hud"})
    ->Unit(benchmark::kMicrosecond);

// range(0): cubes in the pile; range(1): 1 with the game's HUD, 0 without.
void RunGameFrame(benchmark::State& state, glm::ivec2 picture) {
  const int cubes = static_cast<int>(state.range(0));
  const bool hud = state.range(1) != 0;
  int points = 0;
  bench::RunSceneFrames(
      state, picture,
      [&](eng::World& world, game::GameManager& gm) {
        game::GameScene::StartEndless(gm);
        world.StepSeconds(1.0f);  // the first cube waits on the launcher
        game::TestPile::Place(gm, cubes);
        if (hud) return;
        for (eng::GameObject* o : world.AllObjects()) {
          if (o->GetComponent<eng::Canvas>()) o->SetActive(false);
        }
      },
      [&](game::GameManager& gm) {
        if (eng::Text* t = gm.currentSourceText.Get()) t->SetText(std::to_string(points += 7) + "<size=30>分</size>");
      });
}

void BM_GameFrame(benchmark::State& state) { RunGameFrame(state, {540, 1170}); }
BENCHMARK(BM_GameFrame)->ArgsProduct({{0, 40}, {0, 1}})->ArgNames({"cubes", "hud"})->Unit(benchmark::kMillisecond);

void BM_GameFrameSubmit(benchmark::State& state) { RunGameFrame(state, {16, 32}); }
BENCHMARK(BM_GameFrameSubmit)
    ->ArgsProduct({{0, 40}, {0, 1}})
    ->ArgNames({"cubes", "hud"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
