// The OpenGL ES 3.0 context the renderer draws with: either an SDL2 window (desktop, phones) or a
// headless context with no display at all (EGL surfaceless on Mesa, or a tiny pbuffer where surfaceless
// is missing). Both look the same to the renderer, which always draws into its own framebuffer object and
// only copies the finished picture to the window (see RenderTarget), so screenshots work the same way in a
// window, under Xvfb and with no DISPLAY.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

union SDL_Event;
struct SDL_Window;

namespace eng {

struct ContextOptions {
  int width = 540;    // window size in screen units, or the offscreen picture size in pixels
  int height = 1170;  // portrait by default; any aspect ratio works
  std::string title = "cubeshot";
  bool offscreen = false;  // no window: draw into memory only
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;  // ask for a synchronised swap; FramePacer covers the case where it is refused
};

class GraphicsContext {
 public:
  // Creates the window or offscreen context and makes it current. On failure returns nullptr and a
  // readable reason in *error (no display, no GLES 3 driver, ...).
  static std::unique_ptr<GraphicsContext> Create(const ContextOptions& options, std::string* error);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  bool Offscreen() const { return window_ == nullptr; }
  SDL_Window* Window() const { return window_; }

  // Size of the picture in pixels (the window's drawable size, or the offscreen size).
  glm::ivec2 DrawableSize() const;
  // Offscreen only: change the picture size (a window is resized by its user).
  void SetOffscreenSize(int width, int height);

  // Shows the default framebuffer (window) or just flushes (offscreen).
  void Swap();
  bool VsyncActive() const { return vsyncActive_; }

  bool Fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);

  // Reads every pending SDL event. Handles what belongs to the window itself (F11 or Alt+Enter toggle full
  // screen, the close button) and passes every event on to `handler` (may be empty). Returns false once
  // the user asked to quit. Offscreen: does nothing and returns true.
  bool PumpEvents(const std::function<void(const SDL_Event&)>& handler);

  // Renderer string of the driver ("llvmpipe ...") for logs.
  std::string DriverName() const;

  // Identifies the live context: 0 when none exists, a new number for every context created. GPU objects
  // (textures, meshes, the glyph atlas) remember the epoch they were uploaded in, so they re-upload into a
  // new context and never delete a name that belongs to someone else.
  static unsigned CurrentEpoch();

 private:
  GraphicsContext() = default;
  bool CreateWindowed(const ContextOptions& options, std::string* error);
  bool CreateOffscreen(const ContextOptions& options, std::string* error);

  SDL_Window* window_ = nullptr;
  void* sdlContext_ = nullptr;  // SDL_GLContext
  bool sdlVideoInit_ = false;
  void* eglDisplay_ = nullptr;  // EGLDisplay
  void* eglContext_ = nullptr;  // EGLContext
  void* eglSurface_ = nullptr;  // EGLSurface (pbuffer fallback only)
  glm::ivec2 offscreenSize_{0, 0};
  bool vsyncActive_ = false;
  bool fullscreen_ = false;
  unsigned epoch_ = 0;
};

}  // namespace eng
