// The world's looks (Look.h). Every look registers here when it is added and leaves when it is destroyed;
// a headless world only keeps the list. A drawn world attaches a dresser, which gives a look the parts that
// draw it (a mesh renderer, a particle burst, nothing) the first time the world is drawn after the look
// appeared and again whenever its material changes; once a frame the system then keeps each mesh renderer
// in step with its look: shown while the look is on, wearing the look's texture (from the texture cache).
//
//     eng::LookSystem::Of(world).SetDresser([&](eng::GameObject& o, const eng::Look& look) {
//       if (look.material.starts_with("Cube_")) o.AddComponent<eng::MeshRenderer>(cubeMesh, material);
//     });
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/WorldSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class GameObject;
class Look;
class MeshRenderer;
class TextureCache;

class LookSystem final : public WorldSystem {
 public:
  // Makes or updates the drawing parts of `object` for `look`; may leave an object undrawn.
  using Dresser = std::function<void(GameObject& object, const Look& look)>;

  // The world's looks, added on first use.
  static LookSystem& Of(World& world);

  // Dresses through `dresser`, textures from `textures` (the shared registry when null), from the next frame
  // on. An empty dresser stops dressing; parts already made stay.
  void SetDresser(Dresser dresser, TextureCache* textures = nullptr);
  bool dressing() const { return static_cast<bool>(dresser_); }

  // Looks register themselves.
  void Add(Look& look);
  void Remove(Look& look);
  std::size_t Count() const { return entries_.size(); }

  // Dresses what is new or changed and brings the renderers up to date (also run by OnLateFrame).
  void Sync();
  void OnLateFrame(World& world) override;

 private:
  struct Entry {
    Look* look = nullptr;
    Ref<Look> handle;
    std::string material;  // as last dressed
    std::string texture;   // as last given to the renderer
    bool dressed = false;
    bool textureGiven = false;
  };
  void Update(Entry& e);

  std::vector<Entry> entries_;
  Dresser dresser_;
  TextureCache* textures_ = nullptr;
};

}  // namespace eng
