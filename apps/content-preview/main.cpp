// content-preview: renders every generated picture onto one contact sheet PNG and writes every sound
// as a WAV file, with level figures, so art and sound can be reviewed without starting the game.
//
//   content-preview --out DIR [--font FILE] [--size 256] [--cell 112]
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "game/content/Canvas.h"
#include "game/content/ContentLibrary.h"
#include "game/content/Shapes.h"

namespace {

using Clock = std::chrono::steady_clock;

// Callers pass the earlier time first; steady_clock never jumps back, so the result is then not
// negative.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Lets a finished bitmap be drawn scaled by Canvas::Draw. The shape callback returns -1
// everywhere, which as a signed distance means inside, so the colour callback decides every pixel.
// It truncates the sample position to a pixel index and maps each byte to 0..1, so 255 becomes
// 1.0.
game::Canvas ToCanvas(const eng::Image& img) {
  game::Canvas c(img.width, img.height);
  c.Fill([](float, float) { return -1.0f; },
         [&](float x, float y) {
           const std::uint8_t* p = img.At(static_cast<int>(x), static_cast<int>(y));
           return game::Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
         });
  return c;
}

// One strip of the sheet: the title is drawn above the pictures, and the paths are drawn left to
// right in this order.
struct Row {
  std::string title;
  std::vector<std::string> paths;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes a contact sheet of the generated art and WAV files of the generated sounds."};
  std::filesystem::path out = "content-preview";
  game::ContentOptions options;
  int cell = 112;
  app.add_option("--out", out, "output folder");
  app.add_option("--font", options.fontPath, "font file for the digits")->capture_default_str();
  app.add_option("--size", options.textureSize, "texture size in pixels")->check(CLI::Range(16, 2048))->capture_default_str();
  app.add_option("--cell", cell, "contact sheet cell size in pixels")->check(CLI::Range(32, 512))->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // The error_code overload reports failure without throwing, which matters because this runs
  // ahead of the try block. A folder that already exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "content-preview: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }

  try {
    // The span from t0 to t1 is printed as the library time. It covers the constructor and also
    // the row and label setup below.
    const auto t0 = Clock::now();
    game::ContentLibrary library(options);

    // Rows of the sheet: one per skin, then obstacles, icons, targets and UI sprites.
    std::vector<Row> rows;
    for (const game::SkinInfo& skin : game::ContentLibrary::Skins()) {
      Row r{skin.name + "  " + skin.prefix, {}};
      // Doubling from 2 to 65536 gives 16 paths per skin, as many as the sheet has columns.
      for (int v = 2; v <= 65536; v *= 2) r.paths.push_back(skin.prefix + std::to_string(v));
      rows.push_back(r);
    }
    const std::vector<std::string> all = library.TexturePaths();
    // Tests every known path against one predicate. The rows are filtered independently of each
    // other, so a path matching two predicates would show up twice and one matching none is left
    // off the sheet.
    auto select = [&](std::string title, auto pred) {
      Row r{std::move(title), {}};
      for (const std::string& p : all)
        if (pred(p)) r.paths.push_back(p);
      rows.push_back(r);
    };
    auto starts = [](const std::string& p, std::string_view prefix) { return p.rfind(prefix, 0) == 0; };
    select("Obstacle/  Cube/", [&](const std::string& p) { return starts(p, "Obstacle/") || starts(p, "Cube/"); });
    select("SkillPrefab/  Fly/  UI/", [&](const std::string& p) {
      // The buttons, progress bars, panel and ribbon excluded here are picked up by the last row.
      // Keep the two predicates complementary when adding a UI sprite.
      return starts(p, "SkillPrefab/") || starts(p, "Fly/") || (starts(p, "UI/") && p.find("Button") == std::string::npos && p.find("Progress") == std::string::npos && p != "UI/Panel" && p != "UI/Ribbon");
    });
    select("Target/", [&](const std::string& p) { return starts(p, "Target/"); });
    select("UI/ panel, ribbon, buttons, bars  Fx/", [&](const std::string& p) {
      return p == "UI/Panel" || p == "UI/Ribbon" || starts(p, "Fx/") || p.find("Button") != std::string::npos || p.find("Progress") != std::string::npos;
    });

    // With the default cell of 112 the title strip is 112 / 4 + 8 = 36 pixels, the width is 16 *
    // 118 + 6 = 1894, and each row takes 112 + 36 + 6 = 154 pixels of height.
    const int columns = 16, title = cell / 4 + 8, gap = 6;
    const int width = columns * (cell + gap) + gap;
    const int height = static_cast<int>(rows.size()) * (cell + title + gap) + gap;
    game::Canvas sheet(width, height);
    sheet.Fill([](float, float) { return -1.0f; },
               [&](float, float y) { return game::Mix(game::Rgba::Hex(0xF4F7FC), game::Rgba::Hex(0xDCE5F2), y / static_cast<float>(height)); });
    game::TextRenderer labels(options.fontPath);
    game::TextRenderer::Style small;
    small.outline = 0.0f;
    small.bold = 0.0f;
    small.tracking = 0.0f;

    const auto t1 = Clock::now();
    int made = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Must advance by the same step as the height formula above; at the default cell size row 1
      // starts at 6 + 154 = 160.
      const int top = gap + static_cast<int>(r) * (cell + title + gap);
      const auto& name = rows[r].title;
      const float textH = static_cast<float>(title) * 0.55f;
      const auto t = labels.Fit(name, 0, 0, static_cast<float>(width), textH, small);
      // The mask's own origin is subtracted so that its left edge lands 4 pixels past the gap and
      // its vertical middle on the middle of the title strip.
      const float sx = static_cast<float>(gap + 4 - t.fill.originX), sy = static_cast<float>(top + title / 2 - (t.fill.originY + t.fill.height / 2));
      sheet.DrawMask(t.fill, 1.0f, game::Rgba::Hex(0x3A4766), static_cast<int>(sx), static_cast<int>(sy));
      int col = 0;
      int x = gap;
      for (const std::string& path : rows[r].paths) {
        const eng::Image* img = library.Texture(path);
        // A path the library has no picture for leaves no hole, because x has not moved yet.
        if (img == nullptr) continue;
        ++made;
        const game::Canvas c = ToCanvas(*img);
        // The smaller ratio makes the longer side fill the cell. A 256x128 picture in a 112 cell
        // gets min(0.4375, 0.875) = 0.4375 and is drawn 112x49; y then centres it with 31.5 pixels
        // above.
        const float scale = std::min(static_cast<float>(cell) / img->width, static_cast<float>(cell) / img->height);
        const float wide = img->width * scale;
        // Pictures advance x by their scaled width, not by a fixed column, so wide ones can use up
        // a row early. The rest of that row is then dropped.
        if (x + static_cast<int>(wide) > width) break;
        const float y = static_cast<float>(top + title) + (static_cast<float>(cell) - img->height * scale) * 0.5f;
        if (path.rfind("Fx/", 0) == 0) {  // white particle sprites: show them on a dark tile
          const float x0 = static_cast<float>(x), y0 = static_cast<float>(top + title);
          // The tile always takes a full cell, whatever the sprite's shape, and has to be filled
          // before the sprite is drawn over it.
          sheet.Fill(x0, y0, x0 + cell, y0 + cell,
                     [&](float px, float py) { return game::sdf::RoundBox(px, py, x0 + cell * 0.5f, y0 + cell * 0.5f, cell * 0.5f, cell * 0.5f, cell * 0.1f); },
                     [](float, float) { return game::Rgba::Hex(0x1E2340); });
          sheet.Draw(c, x0 + (cell - wide) * 0.5f, y, scale);
          x += cell + gap;
          continue;
        }
        sheet.Draw(c, static_cast<float>(x), y, scale);
        x += static_cast<int>(wide) + gap;
        ++col;
      }
    }
    const auto t2 = Clock::now();

    // RGB is enough for a sheet on an opaque background and keeps the file small.
    const eng::Image rgba = sheet.ToImage();
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    // Copies three of every four bytes and skips alpha: pixel 2 goes from source bytes 8 to 10 to
    // target bytes 6 to 8.
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
      for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = rgba.rgba[i * 4 + k];
    const std::filesystem::path png = out / "content-sheet.png";
    stbi_write_png_compression_level = 9;
    // The stride is width * 3 because the rows are tightly packed. stb returns 0 when writing
    // fails.
    if (stbi_write_png(png.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
      std::fprintf(stderr, "content-preview: cannot write %s\n", png.c_str());
      return 1;
    }
    std::printf("%s: %d textures (%dx%d), library %.1f ms, painting %.1f ms\n", png.c_str(), made, width, height,
                Ms(t0, t1), Ms(t1, t2));

    const auto t3 = Clock::now();
    std::vector<const eng::AudioClip*> clips;
    // All clips are fetched before any is measured or saved, so the printed time holds no analysis
    // or disk work.
    for (const std::string& name : game::ContentLibrary::ClipNames()) clips.push_back(library.Clip(name));
    const auto t4 = Clock::now();
    std::printf("%zu clips synthesised in %.1f ms\n", clips.size(), Ms(t3, t4));
    std::printf("%-10s %7s %8s %8s %9s\n", "clip", "seconds", "peak dB", "rms dB", "dc");
    for (const eng::AudioClip* clip : clips) {
      if (clip == nullptr) continue;
      // Samples are taken relative to a full scale of 1.0, so a peak of 0.5 prints as -6.02 dB. A
      // silent clip has a peak of 0 and prints as -inf.
      double peak = 0, sum = 0, sq = 0;
      for (float v : clip->samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
        sum += v;
        sq += static_cast<double>(v) * v;
      }
      const double n = static_cast<double>(clip->samples.size());
      // 10 * log10 of the mean square equals 20 * log10 of its root, so no square root is needed.
      // The last column is the mean sample, which shows an offset from zero.
      std::printf("%-10s %7.3f %8.2f %8.2f %9.6f\n", clip->name.c_str(), clip->Seconds(), 20 * std::log10(peak),
                  10 * std::log10(sq / n), sum / n);
      // Save reports failure through a non-empty text. The first failure ends the program, and the
      // clips after it are not written.
      const std::string err = eng::WavFile::Save(*clip, out / (clip->name + ".wav"));
      if (!err.empty()) {
        std::fprintf(stderr, "content-preview: %s\n", err.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "content-preview: %s\n", e.what());
    return 1;
  }
  return 0;
}
