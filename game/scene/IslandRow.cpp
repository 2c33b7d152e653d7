/*
 * Lays out the building game's islands as named objects that carry looks but no meshes. Build
 * makes one parent, hangs an island under it for each scene, and fills the island with a ground
 * piece and, from scene 2 on, two sets of parts. Each drawn piece goes through Piece, which only
 * names a material and a texture. The returned row holds references to the parents of the parts,
 * not to the parts.
 */
#include "game/scene/IslandRow.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/content/island/IslandPalette.h"
#include "game/content/island/Islands.h"
#include "engine/render/Look.h"
#include "game/meta/MapManager.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

eng::GameObject& Piece(eng::World& w, std::string name, eng::Transform& parent, std::string material, std::string texture) {
  eng::GameObject& o = w.CreateObject(std::move(name), &parent);
  eng::Look& look = o.AddComponent<eng::Look>();
  look.material = std::move(material);
  look.texture = std::move(texture);
  return o;
}

}  // namespace

IslandRow IslandRow::Build(eng::World& w, int scenes) {
  IslandRow row;
  eng::GameObject& parent = w.CreateObject("maps_Parent");
  row.maps_Parent = parent.ref();
  // With `scenes` at 0 or below the loop does not run, and the row is the bare parent with two
  // empty lists.
  for (int n = 1; n <= std::min(scenes, Islands::kCount); ++n) {
    const std::string id = std::to_string(n);
    const std::string palette = IslandPalette::TexturePath(n, false), greyPalette = IslandPalette::TexturePath(n, true);
    eng::GameObject& island = w.CreateObject("Map" + id, &parent.transform());
    island.transform().SetLocalPosition({MapManager::kMapSpacing * static_cast<float>(n - 1), 0.0f, 0.0f});
    Piece(w, "Ground", island.transform(), "Island/" + id + "/Ground", palette);
    // Scene 1 has only its ground and adds nothing to the lists, so scene 2 lands at index 0 and
    // scene 5 at index 3.
    if (n == 1) continue;
    eng::GameObject& built = w.CreateObject("Build", &island.transform());
    eng::GameObject& unbuilt = w.CreateObject("BuildGrey", &island.transform());
    const IslandLayout& layout = Islands::Layout(n);
    for (std::size_t i = 0; i < layout.parts.size(); ++i) {
      const IslandPart& part = layout.parts[i];
      const std::string material = "Island/" + id + "/Part/" + std::to_string(i);
      // The twins share name, material and position and differ only in parent and palette, so they
      // stand on the same spot.
      Piece(w, part.name, built.transform(), material, palette).transform().SetLocalPosition(part.position);
      Piece(w, part.name, unbuilt.transform(), material, greyPalette).transform().SetLocalPosition(part.position);
    }
    row.coloured.push_back(built.ref());
    row.grey.push_back(unbuilt.ref());
  }
  return row;
}

}  // namespace game
