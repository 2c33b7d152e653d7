/*
 * Keeps a world's mesh renderers matched to its looks. A look joins the list in Awake and leaves
 * it in OnDestroy; each late frame Sync visits the entries, and Update runs the dresser for a new
 * look or changed material before setting visibility and texture. Without a dresser, Sync does
 * nothing.
 */
#include "engine/render/LookSystem.h"

#include "engine/render/Look.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

#include <algorithm>

namespace eng {

void Look::Awake() { LookSystem::Of(world()).Add(*this); }

void Look::OnDestroy() {
  // Looked up without Of, so destroying a look never adds a system to a world that has none.
  if (LookSystem* looks = world().GetSystem<LookSystem>()) looks->Remove(*this);
}

LookSystem& LookSystem::Of(World& world) {
  if (auto* s = world.GetSystem<LookSystem>()) return *s;
  return world.AddSystem<LookSystem>();
}

void LookSystem::SetDresser(Dresser dresser, TextureCache* textures) {
  dresser_ = std::move(dresser);
  textures_ = textures;
}

void LookSystem::Add(Look& look) {
  Entry e;
  e.look = &look;
  e.handle = Ref<Look>(&look);
  entries_.push_back(std::move(e));
}

void LookSystem::Remove(Look& look) {
  std::erase_if(entries_, [&](const Entry& e) { return e.look == &look; });
}

void LookSystem::Sync() {
  if (!dresser_) return;
  // By index: a dresser may add looks (a part with a look of its own).
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].handle.Get()) Update(entries_[i]);
  }
}

void LookSystem::OnLateFrame(World& /*world*/) { Sync(); }

void LookSystem::Update(Entry& e) {
  const Look& look = *e.look;
  GameObject& o = look.gameObject();
  if (!e.dressed || e.material != look.material) {
    e.dressed = true;
    e.material = look.material;
    dresser_(o, look);
    e.textureGiven = false;  // the renderer may be new
  }
  MeshRenderer* mr = o.GetComponent<MeshRenderer>();
  // textureGiven stays false here, so a renderer added later still gets its texture.
  if (!mr) return;
  mr->visible = look.enabled();
  // The flag covers a look without a texture: its empty name equals a fresh entry's, yet null must
  // still be assigned once.
  if (!e.textureGiven || e.texture != look.texture) {
    e.textureGiven = true;
    e.texture = look.texture;
    TextureCache& cache = textures_ ? *textures_ : TextureCache::Shared();
    mr->material().texture = look.texture.empty() ? nullptr : cache.Get(look.texture);
  }
}

}  // namespace eng
