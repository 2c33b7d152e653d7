#include "game/scene/IslandLook.h"

#include "engine/render/Look.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/GameObject.h"
#include "game/content/island/IslandMesh.h"

#include <charconv>
#include <string_view>

namespace game {

namespace {

// The number at the start of `s`, advancing `s` past it; -1 when there is none.
int TakeNumber(std::string_view& s) {
  int v = -1;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc()) return -1;
  s.remove_prefix(static_cast<std::size_t>(r.ptr - s.data()));
  return v;
}

}  // namespace

bool IslandLook::Dress(eng::GameObject& o, const eng::Look& look) {
  std::string_view m = look.material;
  if (!m.starts_with("Island/")) return false;
  m.remove_prefix(7);
  const int scene = TakeNumber(m);
  eng::MeshPtr mesh;
  const bool ground = m == "/Ground";
  if (ground) {
    mesh = IslandMesh::Ground(scene);
  } else if (m.starts_with("/Part/")) {
    m.remove_prefix(6);
    const int part = TakeNumber(m);
    if (m.empty()) mesh = IslandMesh::Part(scene, part);
  }
  if (!mesh) return true;  // an island look naming nothing: left undrawn
  eng::MeshRenderer* mr = o.GetComponent<eng::MeshRenderer>();
  if (!mr) mr = &o.AddComponent<eng::MeshRenderer>(mesh, std::make_shared<eng::Material>());
  mr->mesh = mesh;
  // A soft toy finish: little gloss, a faint rim. The ground takes no contact darkening (it is the floor)
  // and casts no shadow; a building casts its own.
  eng::Material& material = mr->material();
  material.specular = 0.18f;
  material.shininess = 20.0f;
  material.rim = 0.12f;
  material.groundOcclusion = !ground;
  mr->castShadows = !ground;
  return true;
}

}  // namespace game
