// The offscreen context on the desktop: EGL with no window (Mesa's surfaceless platform, or a tiny
// pbuffer where that is missing).
#include "engine/render/GraphicsContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// Call it straight after the failing EGL call: eglGetError reports the most recent call and resets
// the code.
std::string EglErrorText(const char* what) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s failed (EGL error 0x%04X)", what, eglGetError());
  return buffer;
}

// Matches whole names in a space-separated list, since strstr alone would also find
// "EGL_KHR_surfaceless" inside "EGL_KHR_surfaceless_context". A null list, as from a failed query,
// contains nothing.
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

}  // namespace

// Each EGL object goes into its member as soon as it exists, so after a false return the
// destructor can release the part that was built.
bool GraphicsContext::CreateOffscreen(const ContextOptions& options, std::string* error) {
  offscreenSize_ = {options.width, options.height};
  EGLDisplay display = EGL_NO_DISPLAY;
  bool surfaceless = false;
  // Mesa's surfaceless platform needs neither X nor Wayland nor a GPU device node.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    // An extension function, so its address is looked up at run time and may be null.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay != nullptr) {
      display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);  // null: the default display
      if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE) {
        surfaceless = true;
      } else {
        // Reset so that the default display below is tried instead.
        display = EGL_NO_DISPLAY;
      }
    }
  }
  if (display == EGL_NO_DISPLAY) {
    display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
      *error = EglErrorText("opening an EGL display");
      return false;
    }
  }
  // Stored only once initialised, as the destructor calls eglTerminate on any display it finds
  // here.
  eglDisplay_ = display;
  const bool noSurfaceNeeded =
      surfaceless || HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
    *error = EglErrorText("eglBindAPI(OpenGL ES)");
    return false;
  }
  // The surface type is given even when none is needed: left out, EGL asks for window support by
  // default, which a surfaceless display may not offer.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                     EGL_SURFACE_TYPE,    noSurfaceNeeded ? 0 : EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE,        8,
                                     EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,       8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count has to be checked too.
  if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1) {
    *error = "no EGL configuration offers OpenGL ES 3";
    return false;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    *error = EglErrorText("creating an OpenGL ES 3.0 context");
    return false;
  }
  eglContext_ = context;
  EGLSurface surface = EGL_NO_SURFACE;
  if (!noSurfaceNeeded) {
    // One pixel is enough, as this surface only serves to make the context current; the picture
    // size is kept in offscreenSize_.
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (surface == EGL_NO_SURFACE) {
      *error = EglErrorText("creating a pbuffer");
      return false;
    }
    eglSurface_ = surface;
  }
  // In the surfaceless case surface is still EGL_NO_SURFACE, which is accepted here with a real
  // context only because noSurfaceNeeded was established above.
  if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE) {
    *error = EglErrorText("eglMakeCurrent");
    return false;
  }
  return true;
}

}  // namespace eng
