// Draws a mesh with a material at its object's transform. Many renderers with the same mesh and texture
// are drawn as one instanced call.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"

namespace eng {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), sharedMaterial(std::move(mat)) {}

  MeshPtr mesh;
  MaterialPtr sharedMaterial;   // possibly shared with other renderers
  bool castShadows = true;      // a soft blob on the shadow floor under the object
  bool visible = true;          // drawn at all (like toggling the renderer without disabling logic)

  // This renderer's own material: the first call replaces a shared material by a private copy, so a
  // tint or texture change touches this object only.
  Material& material();
  bool HasOwnMaterial() const { return ownsMaterial_; }

 private:
  bool ownsMaterial_ = false;
};

}  // namespace eng
