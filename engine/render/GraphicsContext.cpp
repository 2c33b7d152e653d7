/*
 * Opens, numbers and closes the GL context, and handles the window around it. Create picks the
 * windowed or the offscreen path, and only a context that succeeded gets an epoch and becomes the
 * live one. From then on a null window_ is what marks offscreen mode, and the window methods do
 * nothing in that case. PumpEvents runs the SDL queue and calls SetFullscreen for the window's own
 * shortcuts.
 */
#include "engine/render/GraphicsContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

// Starts at 1 because 0 stands for no live context.
unsigned gNextEpoch = 1;
unsigned gLiveEpoch = 0;

}  // namespace

unsigned GraphicsContext::CurrentEpoch() { return gLiveEpoch; }

std::unique_ptr<GraphicsContext> GraphicsContext::Create(const ContextOptions& options, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (options.width <= 0 || options.height <= 0 || options.width > 16384 || options.height > 16384) {
    *error = "picture size must be between 1 and 16384 pixels on each side";
    return nullptr;
  }
  std::unique_ptr<GraphicsContext> context(new GraphicsContext());
  const bool ok = options.offscreen ? context->CreateOffscreen(options, error)
                                    : context->CreateWindowed(options, error);
  // Dropping the half-built object runs the destructor, which frees whatever was opened. Its
  // epoch_ is still 0, so another live context keeps its number.
  if (!ok) return nullptr;
  context->epoch_ = gNextEpoch++;
  gLiveEpoch = context->epoch_;
  spdlog::info("render: {} context, {}", options.offscreen ? "offscreen" : "window", context->DriverName());
  return context;
}

bool GraphicsContext::CreateWindowed(const ContextOptions& options, std::string* error) {
  // Use EGL on X11 as well, so the GLES entry points we link against serve the window's context.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // Hints and GL attributes act only on what is created afterwards: the hints come before the
  // video start, the attributes before the window and context.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Set only after a successful start, so the destructor's SDL_QuitSubSystem matches exactly one
  // init.
  sdlVideoInit_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own depth buffer

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (window_ == nullptr) {
    *error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  sdlContext_ = SDL_GL_CreateContext(window_);
  if (sdlContext_ == nullptr) {
    *error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, sdlContext_);
  // True only if vsync was both asked for and accepted by the driver.
  vsyncActive_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  fullscreen_ = options.fullscreen;
  return true;
}


GraphicsContext::~GraphicsContext() {
  // A newer context may have taken over as the live one; then its number must stay.
  if (gLiveEpoch == epoch_) gLiveEpoch = 0;
  // The context goes before its window, and the window before the video subsystem that owns both.
  if (sdlContext_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (sdlVideoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (eglDisplay_ != nullptr) {
    // Released first, because EGL puts off destroying a context or surface that is still current.
    eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (eglSurface_ != nullptr) eglDestroySurface(eglDisplay_, eglSurface_);
    if (eglContext_ != nullptr) eglDestroyContext(eglDisplay_, eglContext_);
    eglTerminate(eglDisplay_);
  }
}

glm::ivec2 GraphicsContext::DrawableSize() const {
  if (window_ == nullptr) return offscreenSize_;
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least 1 on each side, so callers can divide by the size even if SDL reports 0.
  return {std::max(w, 1), std::max(h, 1)};
}

void GraphicsContext::SetOffscreenSize(int width, int height) {
  // Out-of-range sizes are ignored and the old size stays; the limits are those of Create.
  if (window_ != nullptr || width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
  offscreenSize_ = {width, height};
}

void GraphicsContext::Swap() {
  if (window_ != nullptr) {
    SDL_GL_SwapWindow(window_);
  } else {
    glFlush();
  }
}

void GraphicsContext::SetFullscreen(bool on) {
  if (window_ == nullptr || on == fullscreen_) return;
  // fullscreen_ changes only if SDL made the switch, so a failed one can be tried again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = on;
  } else {
    spdlog::warn("render: full screen switch failed: {}", SDL_GetError());
  }
}

bool GraphicsContext::PumpEvents(const std::function<void(const SDL_Event&)>& handler) {
  if (window_ == nullptr) return true;
  bool keepRunning = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // The loop goes on after a quit request, so the handler still sees that event and those queued
    // behind it.
    if (event.type == SDL_QUIT) keepRunning = false;
    // Key repeats are skipped, otherwise holding F11 would flip the mode back and forth.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) SetFullscreen(!fullscreen_);
    }
    if (handler) handler(event);
  }
  return keepRunning;
}

std::string GraphicsContext::DriverName() const {
  // glGetString returns null without a current context, hence the "?" fallback.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

}  // namespace eng
