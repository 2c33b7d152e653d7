// Cost of a whole play frame offscreen: the lane with 50 or 200 cubes wearing the six generated skins, and a
// full HUD over it — a dozen texts (Chinese and digits, rich text, outlined numbers), pills, icons, a target
// bar fill, a result panel with a ribbon, a countdown fill and two buttons — drawn by the UI through the
// renderer's sprite batch. The score changes every frame, as it does in play, so its layout is redone.
// Figures are Mesa llvmpipe's (a CPU rasteriser): read draw calls as the portable part, milliseconds as an
// upper bound of what a phone GPU needs.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ContentLibrary.h"

namespace {

namespace ui = eng::ui;

struct Gpu {
  std::unique_ptr<eng::GraphicsContext> context;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<game::ContentLibrary> content;
  std::string error;
};

Gpu& SharedGpu() {
  static Gpu gpu = [] {
    Gpu g;
    eng::ContextOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 1170;
    g.context = eng::GraphicsContext::Create(options, &g.error);
    if (g.context) g.renderer = eng::Renderer::Create(*g.context, eng::RendererOptions{}, &g.error);
    if (!g.renderer) return g;
    try {
      g.content = std::make_unique<game::ContentLibrary>();
    } catch (const std::exception& e) {
      g.error = e.what();
      g.renderer.reset();
      return g;
    }
    for (const char* prefix : {"Skin/", "UI/"}) {
      g.renderer->Textures().AddGenerator(prefix, [c = g.content.get()](const std::string& path, eng::Image* out) {
        const eng::Image* img = c->Texture(path);
        if (img == nullptr) return false;
        *out = *img;
        return true;
      });
    }
    return g;
  }();
  return gpu;
}

// The game's lane: floor, two rails, the camera at 39.9 looking down it, `cubes` cubes of 11 values in six
// skins (up to 66 face textures), each with its own material as the game makes them.
void BuildLane(eng::World& world, eng::Renderer& renderer, int cubes) {
  eng::GameObject& camObj = world.CreateObject("Main Camera");
  auto& cam = camObj.AddComponent<eng::Camera>();
  cam.orthographicSize = 23.0f;
  cam.farClipPlane = 200.0f;
  camObj.transform().SetPosition({0, 39.9f, 6.5f});
  camObj.transform().SetEulerAngles({50, 180, 0});
  auto& floor = world.CreateObject("Ground").AddComponent<eng::MeshRenderer>(
      eng::MeshFactory::Plane({40, 80}), std::make_shared<eng::Material>());
  floor.castShadows = false;
  floor.transform().SetPosition({0, 0, -25});
  auto wall = eng::MeshFactory::RoundedCube(1.0f, 0.3f, 3);
  for (float side : {-1.0f, 1.0f}) {
    auto& w = world.CreateObject("Wall").AddComponent<eng::MeshRenderer>(wall, std::make_shared<eng::Material>());
    w.transform().SetPosition({side * 10.6f, 0.6f, -22});
    w.transform().SetLocalScale({1.2f, 1.2f, 60});
  }
  const auto& skins = game::ContentLibrary::Skins();
  auto mesh = eng::MeshFactory::RoundedCube(eng::CubeQuality::High);
  for (int i = 0; i < cubes; ++i) {
    eng::GameObject& o = world.CreateObject("cube");
    auto& mr = o.AddComponent<eng::MeshRenderer>(mesh, std::make_shared<eng::Material>());
    const int value = 2 << (i % 11);
    mr.material().texture =
        renderer.Textures().Get(skins[static_cast<std::size_t>(i / 11) % skins.size()].prefix + std::to_string(value));
    const float size = 1.8f + 0.3f * static_cast<float>(i % 11);
    o.transform().SetPosition({-8.0f + static_cast<float>(i % 8) * 2.3f, size * 0.5f + static_cast<float>(i / 64) * 3.0f,
                               -18.0f - static_cast<float>((i / 8) % 8) * 3.4f});
    o.transform().SetEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
    o.transform().SetLocalScale(size);
  }
}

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
  if (outlined) {  // eight shifted copies under the glyphs, as the game's titles and numbers have
    t->meshModifier = [](eng::RichTextLayout& layout) {
      const std::vector<eng::PlacedGlyph> base = layout.glyphs;
      std::vector<eng::PlacedGlyph> out;
      for (int i = 0; i < 9; ++i) {
        if (i == 4) continue;  // the centre is the glyph itself
        const glm::vec2 d(static_cast<float>(i % 3 - 1) * 4.0f, static_cast<float>(i / 3 - 1) * 4.0f);
        for (eng::PlacedGlyph g : base) {
          g.min += d;
          g.max += d;
          g.colour = {0.3f, 0.2f, 0.5f, 1.0f};
          out.push_back(g);
        }
      }
      out.insert(out.end(), base.begin(), base.end());
      layout.glyphs = std::move(out);
    };
  }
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
void BM_FrameWithHud(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return;
  }
  eng::World world(eng::WorldOptions{1, false});
  BuildLane(world, *gpu.renderer, static_cast<int>(state.range(0)));
  eng::Text* score = nullptr;
  if (state.range(1) != 0) {
    eng::UiSystem::Of(world).AttachRenderer(*gpu.renderer);
    score = &BuildHud(world, *gpu.content);
  }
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
BENCHMARK(BM_FrameWithHud)
    ->ArgsProduct({{0, 50, 200}, {0, 1}})
    ->ArgNames({"cubes", "hud"})
    ->Unit(benchmark::kMillisecond);

// The same frame into a 16 × 32 picture: what the CPU spends walking, laying out and submitting.
void BM_SubmitWithHud(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.renderer) {
    state.SkipWithError(("no GLES 3 context: " + gpu.error).c_str());
    return;
  }
  eng::World world(eng::WorldOptions{1, false});
  BuildLane(world, *gpu.renderer, static_cast<int>(state.range(0)));
  eng::Text* score = nullptr;
  if (state.range(1) != 0) {
    eng::UiSystem::Of(world).AttachRenderer(*gpu.renderer);
    score = &BuildHud(world, *gpu.content);
  }
  gpu.renderer->DrawWorld(world);
  gpu.context->SetOffscreenSize(16, 32);
  gpu.renderer->DrawWorld(world);
  glFinish();
  int points = 0;
  for (auto _ : state) {
    if (score != nullptr) score->SetText(std::to_string(points += 7));
    gpu.renderer->DrawWorld(world);
    glFinish();
  }
  gpu.context->SetOffscreenSize(540, 1170);
  Report(state, *gpu.renderer, world);
}
BENCHMARK(BM_SubmitWithHud)
    ->ArgsProduct({{0, 50, 200}, {0, 1}})
    ->ArgNames({"cubes", "hud"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
