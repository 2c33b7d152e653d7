// island-preview: draws the scene-building islands offscreen so their art can be reviewed without the
// game: every island complete and unbuilt side by side (islands.png), and one island at 0, 20, 50 and
// 100 % of its build target (island-stages.png), as the build display shows it.
//
//   island-preview --out docs [--size 420]                 the review sheets
//   island-preview --scene 4 --view village --built 5 --file shot.png   one picture
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <CLI/CLI.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/GraphicsContext.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Renderer.h"
#include "game/content/island/IslandMesh.h"
#include "game/content/island/IslandPalette.h"
#include "game/content/island/Islands.h"
#include "game/meta/MapManager.h"

namespace {

// Goes into the renderer's options in main; Preview itself submits only meshes and draws no text.
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A camera at `eye` looking at `target` with +Y up (cameras look along their +Z, +X right).
eng::CameraParams LookAt(glm::vec3 eye, glm::vec3 target, bool orthographic, float size) {
  eng::CameraParams c;
  c.orthographic = orthographic;
  // One argument fills both fields, so the caller passes a height or an angle to suit the
  // projection. Both calls in main pass false, so their 34 and 38 act as fields of view.
  c.orthographicSize = size;
  c.fieldOfView = size;
  c.position = eye;
  const glm::vec3 forward = glm::normalize(target - eye);
  // With forward along +Z, cross(+Y, +Z) gives +X, the right-hand axis the camera convention asks
  // for. The eye must differ from the target and must not sit straight above or below it, or a
  // zero vector would be normalised.
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
  const glm::vec3 up = glm::cross(forward, right);
  c.rotation = glm::quat_cast(glm::mat3(right, up, forward));
  c.farClip = 400.0f;
  return c;
}

// Owns the meshes and materials that every picture shares, built once in the constructor, so Draw
// can be called repeatedly with any scene, build state, camera and size.
class Preview {
 public:
  Preview(eng::GraphicsContext& context, eng::Renderer& renderer) : context_(context), renderer_(renderer) {
    eng::RenderSettings& rs = renderer.Settings();
    rs.vignette = 0.25f;
    sea_ = eng::MeshFactory::Plane({400.0f, 400.0f});
    lane_ = eng::MeshFactory::Plane({20.0f, 44.0f});
    rail_ = eng::MeshFactory::RoundedCube(1.0f, 0.3f, 3);
    Flat(seaMaterial_, {0.40f, 0.46f, 0.84f, 1.0f});
    Flat(laneMaterial_, {0.70f, 0.77f, 0.97f, 1.0f});
    Flat(railMaterial_, {0.97f, 0.74f, 0.86f, 1.0f});
    railMaterial_.specular = 0.35f;
    // Scenes count from 1 and the array from 0, hence n - 1. The second index is 0 for the
    // coloured material and 1 for the grey one, an order Draw relies on.
    for (int n = 1; n <= game::Islands::kCount; ++n) {
      for (bool grey : {false, true}) {
        eng::Material& m = palette_[n - 1][grey ? 1 : 0];
        m.texture = std::make_shared<eng::Texture>(game::IslandPalette::Of(n).Picture(grey),
                                                   game::IslandPalette::kTextureOptions);
        m.specular = 0.18f;
        m.shininess = 20.0f;
        m.rim = 0.12f;
      }
    }
  }

  // Draws scene `scene` with its first `built` parts coloured (-1: all) and returns the picture.
  eng::Image Draw(int scene, int built, const eng::CameraParams& camera, glm::ivec2 size, bool lane) {
    // The size is set afresh for each picture, before the frame begins, so pictures of different
    // sizes can come from one context.
    context_.SetOffscreenSize(size.x, size.y);
    renderer_.BeginFrame();
    eng::CameraView view;
    view.params = camera;
    view.background = {0.74f, 0.80f, 0.98f};
    view.skyTop = {0.55f, 0.72f, 1.0f};
    renderer_.BeginCamera(view);
    // The sea lies 0.06 below the lane's plane at height 0, which keeps the two flat surfaces from
    // coinciding.
    renderer_.Submit(sea_.get(), &seaMaterial_, glm::translate(glm::mat4(1.0f), {0.0f, -0.06f, -30.0f}), false);
    if (lane) {
      renderer_.Submit(lane_.get(), &laneMaterial_, glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -24.0f}), false);
      // The rails are 1.2 wide and centred at 10.6, so their inner faces stand at 10.0, exactly
      // the edge of the 20-wide lane. Lifting them by 0.7, half of their 1.4 height, rests them on
      // the lane.
      for (float x : {-10.6f, 10.6f})
        renderer_.Submit(rail_.get(), &railMaterial_,
                         glm::scale(glm::translate(glm::mat4(1.0f), {x, 0.7f, -24.0f}), {1.2f, 1.4f, 45.2f}));
      // The far rail spans 22.4, twice 10.6 + 0.6, to reach the outer faces of both side rails.
      // Its near face is at -46.6 + 0.6 = -46, where the 44-long lane centred on -24 ends.
      renderer_.Submit(rail_.get(), &railMaterial_,
                       glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.7f, -46.6f}), {22.4f, 1.4f, 1.2f}));
    }
    eng::Material& colour = palette_[scene - 1][0];
    eng::Material& grey = palette_[scene - 1][1];
    // A copy, because switching off ground occlusion on the palette entry itself would also change
    // the parts drawn with it and every later picture. The ground keeps its colours even when no
    // part is built.
    eng::Material ground = colour;
    ground.groundOcclusion = false;
    renderer_.Submit(game::IslandMesh::Ground(scene).get(), &ground, glm::mat4(1.0f), false);
    const game::IslandLayout& layout = game::Islands::Layout(scene);
    for (int i = 0; i < static_cast<int>(layout.parts.size()); ++i) {
      // Parts light up in layout order: built = 3 colours parts 0, 1 and 2, built = 0 leaves all
      // grey, and a count beyond the last part colours everything.
      const bool on = built < 0 || i < built;
      renderer_.Submit(game::IslandMesh::Part(scene, i).get(), on ? &colour : &grey,
                       glm::translate(glm::mat4(1.0f), layout.parts[static_cast<std::size_t>(i)].position), true);
    }
    renderer_.EndCamera();
    renderer_.EndFrame();
    // The pixels are read only once the frame has ended, so all submitted meshes are in the
    // picture.
    return renderer_.ReadPixels();
  }

 private:
  static void Flat(eng::Material& m, glm::vec4 colour) {
    m.colour = colour;
    m.specular = 0.08f;
    m.groundOcclusion = false;
  }

  // Held by reference, so both must outlive this object; main creates Preview last, and it is
  // therefore destroyed first.
  eng::GraphicsContext& context_;
  eng::Renderer& renderer_;
  eng::MeshPtr sea_, lane_, rail_;
  eng::Material seaMaterial_, laneMaterial_, railMaterial_;
  eng::Material palette_[game::Islands::kCount][2];
};

// A sheet of pictures in a grid, on a soft background.
struct Sheet {
  // Cells fill the grid row by row from the top left. The gap surrounds every cell, the outer edge
  // included.
  int columns, cellW, cellH, gap = 8;
  std::vector<eng::Image> cells;

  bool Save(const std::filesystem::path& path) const {
    // Rounds up so a partly filled last row still gets its space: 14 cells in 7 columns give (14 +
    // 6) / 7 = 2 rows, and 15 would give 3.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    // Seven columns of 420 with a gap of 8 make 7 * 428 + 8 = 3004 pixels; the last gap closes the
    // right edge.
    const int w = columns * (cellW + gap) + gap, h = rows * (cellH + gap) + gap;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    // The background darkens in integer steps from 236 in the top row to 217 in the bottom one,
    // the same for all three channels, so it is a neutral grey.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) rgb[(static_cast<std::size_t>(y) * w + x) * 3 + k] = static_cast<std::uint8_t>(236 - y * 20 / h);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int cx = gap + static_cast<int>(i % columns) * (cellW + gap), cy = gap + static_cast<int>(i / columns) * (cellH + gap);
      const eng::Image& img = cells[i];
      // Clipping to the cell keeps a larger picture from running into its neighbours; a smaller
      // one leaves background showing. Only the first three channels are copied.
      for (int y = 0; y < std::min(img.height, cellH); ++y)
        for (int x = 0; x < std::min(img.width, cellW); ++x)
          for (int k = 0; k < 3; ++k) rgb[(static_cast<std::size_t>(cy + y) * w + cx + x) * 3 + k] = img.At(x, y)[k];
    }
    stbi_write_png_compression_level = 9;
    // The row stride is w * 3 bytes since rows are packed without padding. The writer returns 0 on
    // failure, which becomes false here.
    return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the scene-building islands offscreen: all seven complete and unbuilt, one in stages."};
  std::filesystem::path out = "island-preview";
  int size = 420;
  int stagesScene = 5;
  app.add_option("--out", out, "output folder");
  app.add_option("--size", size, "thumbnail size in pixels")->check(CLI::Range(64, 2048))->capture_default_str();
  app.add_option("--stages", stagesScene, "the scene shown in stages of building")->check(CLI::Range(2, game::Islands::kCount));
  int scene = 0;
  std::string viewName = "overview";
  int built = -1;
  std::filesystem::path file;
  int width = 1080, height = 810;
  app.add_option("--scene", scene, "draw one picture of this scene (with --file)")->check(CLI::Range(1, game::Islands::kCount));
  app.add_option("--view", viewName, "overview or village")->check(CLI::IsMember({"overview", "village"}));
  app.add_option("--built", built, "parts in colour (-1: all)");
  app.add_option("--file", file, "the picture of --scene");
  app.add_option("--width", width, "its width")->check(CLI::Range(64, 4096));
  app.add_option("--height", height, "its height")->check(CLI::Range(64, 4096));
  CLI11_PARSE(app, argc, argv);

  std::error_code ec;
  // With an error code the call does not throw; a folder that could not be made shows up later as
  // a failed Save.
  std::filesystem::create_directories(out, ec);
  eng::ContextOptions options;
  options.offscreen = true;
  options.width = size;
  options.height = size;
  std::string error;
  auto context = eng::GraphicsContext::Create(options, &error);
  if (!context) {
    std::fprintf(stderr, "island-preview: %s\n", error.c_str());
    return 1;
  }
  eng::RendererOptions rendererOptions;
  rendererOptions.font.path = kFont;
  auto renderer = eng::Renderer::Create(*context, rendererOptions, &error);
  if (!renderer) {
    std::fprintf(stderr, "island-preview: %s\n", error.c_str());
    return 1;
  }
  Preview preview(*context, *renderer);

  // Thumbnails are 4:3, so the default size of 420 gives 420 by 315.
  const glm::ivec2 thumb(size, size * 3 / 4);
  const eng::CameraParams overview = LookAt({-52.0f, 72.0f, 40.0f}, {0.0f, 0.0f, -34.0f}, false, 34.0f);
  const eng::CameraParams village = LookAt({-26.0f, 34.0f, -16.0f}, {0.0f, 0.0f, -57.0f}, false, 38.0f);
  // The option accepts only 1 and above, so 0 means it was not given and the review sheets are
  // drawn instead.
  if (scene > 0) {
    const eng::CameraParams camera = viewName == "village" ? village : overview;
    // A single cell with no gap makes the sheet exactly width by height, reusing the PNG writing
    // for one picture.
    Sheet one{1, width, height, 0, {preview.Draw(scene, built, camera, {width, height}, true)}};
    if (file.empty() || !one.Save(file)) {
      std::fprintf(stderr, "island-preview: give a --file to write\n");
      return 1;
    }
    return 0;
  }

  Sheet all{game::Islands::kCount, thumb.x, thumb.y, 8, {}};
  // The sheet has one column per scene, so the first pass fills the upper row with complete
  // islands and the second fills the lower row with unbuilt ones.
  for (int grey : {0, 1})
    for (int n = 1; n <= game::Islands::kCount; ++n) all.cells.push_back(preview.Draw(n, grey ? 0 : -1, village, thumb, true));
  const bool savedAll = all.Save(out / "islands.png");

  const game::IslandLayout& layout = game::Islands::Layout(stagesScene);
  const int parts = static_cast<int>(layout.parts.size());
  Sheet stages{4, thumb.x, thumb.y, 8, {}};
  for (float fraction : {0.0f, 0.2f, 0.5f, 2.0f}) {
    // An arbitrary round total, since only its ratio to the progress matters: the four steps pass
    // 0, 20000, 50000 and 200000, the last well past the target.
    const int target = 100000;
    const int k = game::MapManager::BuildShowCount(static_cast<int>(fraction * target), target, layout.fence, parts);
    stages.cells.push_back(preview.Draw(stagesScene, k, village, thumb, true));
  }
  const bool savedStages = stages.Save(out / "island-stages.png");

  // Checked after both attempts, so a failure on the first sheet does not stop the second from
  // being written.
  if (!savedAll || !savedStages) {
    std::fprintf(stderr, "island-preview: cannot write into %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote %s/islands.png and island-stages.png\n", out.c_str());
  return 0;
}
