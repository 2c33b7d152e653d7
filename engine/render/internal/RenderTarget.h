// The framebuffer the renderer draws a frame into: a multisampled colour + depth buffer for smooth edges,
// resolved into a plain colour buffer that is then shown in the window or read back for a screenshot.
// Drawing through this object (and never straight into the window) is what makes windowed, Xvfb and
// display-less pictures identical.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace eng {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size or sample count changes. `samples` is clamped to what the
  // driver offers; 0 or 1 means no multisampling. Returns false if the framebuffer is incomplete.
  bool Ensure(glm::ivec2 size, int samples);
  glm::ivec2 Size() const { return size_; }
  int Samples() const { return samples_; }

  void BindForDrawing() const;  // binds the (multisampled) draw framebuffer and sets the viewport
  void Resolve();               // multisampled → plain colour buffer; cheap no-op if already resolved
  // Copies the resolved picture into the currently bound default framebuffer of `size` (the window).
  void BlitToWindow(glm::ivec2 windowSize);
  // Resolved picture as an Image (row 0 at the top).
  Image ReadPixels();
  void MarkDirty() { resolved_ = false; }

 private:
  void Release();

  glm::ivec2 size_{0, 0};
  int samples_ = 0;
  std::uint32_t drawFbo_ = 0, drawColour_ = 0, drawDepth_ = 0;  // multisampled, when samples_ > 1
  std::uint32_t resolveFbo_ = 0, resolveColour_ = 0, resolveDepth_ = 0;
  bool resolved_ = false;
};

}  // namespace eng
