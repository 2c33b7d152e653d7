// A page draws into its canvas only: the browser has no context without one.
#include "engine/render/GraphicsContext.h"

namespace eng {

bool GraphicsContext::CreateOffscreen(const ContextOptions&, std::string* error) {
  *error = "a page has no offscreen drawing: it draws into its canvas";
  return false;
}

}  // namespace eng
