/*
 * Swaps in a private material once, a default one when none was set.
 */
#include "engine/render/MeshRenderer.h"

namespace eng {

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *sharedMaterial;
}

}  // namespace eng
