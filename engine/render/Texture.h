// A picture a material can show. It starts on the CPU (an Image, or a producer that makes one on first
// use) and is uploaded to the GPU with mipmaps the first time the renderer draws it. Headless runs create
// and assign textures exactly like windowed ones; without a renderer nothing is ever generated or
// uploaded, so a bot run pays nothing for art.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace eng {

struct TextureOptions {
  bool mipmaps = true;  // trilinear filtering; off for pictures only ever drawn at 1:1
  bool repeat = false;  // wrap instead of clamping (scrolling floors)
  bool nearest = false; // blocky sampling (pixel art, test patterns)
};

class Texture {
 public:
  using Producer = std::function<bool(Image* out)>;

  explicit Texture(Image image, TextureOptions options = {}, std::string name = {});
  // Lazy texture: `produce` runs once, on the first Pixels() or upload.
  Texture(std::string name, Producer produce, TextureOptions options = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& Name() const { return name_; }
  const TextureOptions& Options() const { return options_; }

  // The CPU picture, produced if needed; nullptr when the producer failed (logged once).
  const Image* Pixels();
  int Width();
  int Height();
  // Replaces the picture; the GPU copy is refreshed on the next draw.
  void SetPixels(Image image);

  // The GL texture name, uploading first if needed. Needs a current context; 0 when the picture is
  // missing. Colours are stored premultiplied by alpha (mipmaps then filter without dark fringes).
  std::uint32_t GlId();

 private:
  bool Produce();

  std::string name_;
  TextureOptions options_;
  Producer produce_;
  Image image_;
  bool produced_ = false;
  bool failed_ = false;
  std::uint32_t glId_ = 0;
  unsigned epoch_ = 0;
  bool dirty_ = true;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
