/*
 * Keeps a picture on the CPU, given up front or made by a producer on demand, and mirrors it into
 * a GL texture when a GL name is asked for. Two flags remember whether the CPU picture exists and
 * is usable; a dirty flag and the context epoch tell whether the GPU copy is current.
 */
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include "engine/render/GraphicsContext.h"

namespace eng {

namespace {

bool Consistent(const Image& image) {
  // Widening to size_t before multiplying keeps large dimensions from overflowing int; a 2 x 2
  // picture must hold exactly 16 bytes.
  return !image.Empty() && image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

Texture::Texture(Image image, TextureOptions options, std::string name)
    : name_(std::move(name)), options_(options), image_(std::move(image)), produced_(true) {
  failed_ = !Consistent(image_);
  if (failed_) spdlog::warn("render: texture \"{}\" has no usable picture", name_);
}

Texture::Texture(std::string name, Producer produce, TextureOptions options)
    : name_(std::move(name)), options_(options), produce_(std::move(produce)) {}

Texture::~Texture() {
  // A GL name only means something in the context that made it; after a context change the same
  // number could belong to another texture.
  if (glId_ != 0 && epoch_ == GraphicsContext::CurrentEpoch()) glDeleteTextures(1, &glId_);
}

bool Texture::Produce() {
  if (produced_) return !failed_;
  // Set before the producer runs, so a failure is remembered and neither the call nor the warning
  // repeats.
  produced_ = true;
  Image image;
  const bool ok = produce_ && produce_(&image) && Consistent(image);
  if (!ok) {
    failed_ = true;
    spdlog::warn("render: texture \"{}\" could not be produced", name_);
    return false;
  }
  image_ = std::move(image);
  return true;
}

const Image* Texture::Pixels() { return Produce() ? &image_ : nullptr; }
int Texture::Width() { return Produce() ? image_.width : 0; }
int Texture::Height() { return Produce() ? image_.height : 0; }

// A producer that has not run yet is never called after this. The GL name is kept, so within the
// same context the next upload refills the same texture object.
void Texture::SetPixels(Image image) {
  image_ = std::move(image);
  produced_ = true;
  failed_ = !Consistent(image_);
  dirty_ = true;
}

std::uint32_t Texture::GlId() {
  const unsigned epoch = GraphicsContext::CurrentEpoch();
  if (epoch == 0) return 0;
  if (epoch_ != epoch) {  // never uploaded, or uploaded into a context that is gone
    glId_ = 0;
    dirty_ = true;
  }
  if (!dirty_) return glId_;
  if (!Produce()) return 0;
  if (glId_ == 0) glGenTextures(1, &glId_);
  epoch_ = epoch;
  dirty_ = false;

  std::vector<std::uint8_t> premultiplied(image_.rgba);
  for (std::size_t i = 0; i + 3 < premultiplied.size(); i += 4) {
    const unsigned a = premultiplied[i + 3];
    // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain division
    // would give 100.
    for (int c = 0; c < 3; ++c) premultiplied[i + c] = static_cast<std::uint8_t>((premultiplied[i + c] * a + 127) / 255);
  }
  glBindTexture(GL_TEXTURE_2D, glId_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_.width, image_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               premultiplied.data());
  const GLint wrap = options_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (options_.nearest) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, options_.mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, options_.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return glId_;
}

}  // namespace eng
