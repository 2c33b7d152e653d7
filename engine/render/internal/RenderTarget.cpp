/*
 * Manages an offscreen picture in up to two framebuffers: with more than one sample, drawing goes
 * to a multisampled one whose colour is then resolved into a single-sample one, which is what gets
 * shown or read back. Ensure() has to succeed before BindForDrawing() is of use, while
 * BlitToWindow() and ReadPixels() resolve by themselves. A flag keeps an already resolved picture
 * from being copied again.
 */
#include "engine/render/internal/RenderTarget.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

#include "engine/render/GraphicsContext.h"

namespace eng {

RenderTarget::~RenderTarget() {
  if (GraphicsContext::CurrentEpoch() != 0) Release();
}

void RenderTarget::Release() {
  GLuint fbos[] = {drawFbo_, resolveFbo_};
  GLuint rbos[] = {drawColour_, drawDepth_, resolveColour_, resolveDepth_};
  // The delete calls ignore names that are 0, so a target without multisampled buffers can pass
  // the full arrays.
  if (drawFbo_ || resolveFbo_) glDeleteFramebuffers(2, fbos);
  if (drawColour_ || drawDepth_ || resolveColour_ || resolveDepth_) glDeleteRenderbuffers(4, rbos);
  drawFbo_ = drawColour_ = drawDepth_ = resolveFbo_ = resolveColour_ = resolveDepth_ = 0;
  size_ = {0, 0};
}

bool RenderTarget::Ensure(glm::ivec2 size, int samples) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamped before the comparison below, so asking for 8 samples where the limit is 4 compares as
  // 4 and does not rebuild the buffers on every call.
  samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
  if (size == size_ && samples == samples_ && resolveFbo_ != 0) return true;
  Release();
  size_ = size;
  samples_ = samples;

  auto makeBuffer = [&](GLenum format, int count) {
    GLuint rbo = 0;
    glGenRenderbuffers(1, &rbo);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo);
    if (count > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, size.x, size.y);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    }
    return rbo;
  };
  auto makeFbo = [&](GLuint colour, GLuint depth) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return fbo;
  };

  resolveColour_ = makeBuffer(GL_RGBA8, 1);
  resolveDepth_ = makeBuffer(GL_DEPTH24_STENCIL8, 1);
  resolveFbo_ = makeFbo(resolveColour_, resolveDepth_);
  // Checks the framebuffer that makeFbo has just left bound, so this must come before the next one
  // is made.
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (samples_ > 1) {
    drawColour_ = makeBuffer(GL_RGBA8, samples_);
    drawDepth_ = makeBuffer(GL_DEPTH24_STENCIL8, samples_);
    drawFbo_ = makeFbo(drawColour_, drawDepth_);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    spdlog::error("render: framebuffer {}x{} ({} samples) is incomplete", size.x, size.y, samples_);
    // Zeroes resolveFbo_, so the next Ensure() tries again instead of taking the early return.
    Release();
    return false;
  }
  resolved_ = false;
  return true;
}

void RenderTarget::BindForDrawing() const {
  // With one sample there is no drawFbo_: drawing lands directly in the framebuffer that is read
  // later, and Resolve() has nothing to copy.
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? drawFbo_ : resolveFbo_);
  glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::Resolve() {
  if (resolved_ || resolveFbo_ == 0) return;
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving samples needs equal source and destination rectangles, so scaling to the window is
    // left to the second blit in BlitToWindow().
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  resolved_ = true;
}

void RenderTarget::BlitToWindow(glm::ivec2 windowSize) {
  Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Equal sizes copy pixel for pixel; any other window size stretches the picture, which linear
  // filtering smooths.
  const GLenum filter = windowSize == size_ ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image RenderTarget::ReadPixels() {
  Image image;
  if (resolveFbo_ == 0) return image;
  Resolve();
  image = Image(size_.x, size_.y);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL rows run bottom-up; Image rows top-down.
  const std::size_t stride = static_cast<std::size_t>(size_.x) * 4;
  std::vector<std::uint8_t> row(stride);
  // Stops at half the height: with 5 rows, row 0 swaps with 4 and row 1 with 3, while row 2 stays
  // in place.
  for (int y = 0; y < size_.y / 2; ++y) {
    std::uint8_t* a = image.At(0, y);
    std::uint8_t* b = image.At(0, size_.y - 1 - y);
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  // Frames are opaque; blending leaves the alpha channel meaningless.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace eng
