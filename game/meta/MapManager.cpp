/*
 * Turns stored build points into coloured or grey building parts, and places the row of islands so
 * that one scene stands in view. OnSceneLoaded has to run first: it sets mapCount, which Unlocked
 * checks against, and records in partScale_ the sizes that Pop and FullColour bring parts back to.
 * From then on, points scored in play go through AddBuildPoints into the store, and
 * DealTargetSelectShow reads them back, asks BuildShowCount how many parts to colour and pops the
 * new ones. The display keeps no count of its own; the parts' active flags are its memory.
 */
#include "game/meta/MapManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "game/meta/Keys.h"
#include "game/meta/MapUnlock.h"
#include "game/meta/MetaServices.h"
#include "game/meta/Prefs.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

std::vector<eng::Transform*> Children(const eng::ObjectRef& parent) {
  eng::GameObject* p = parent.Get();
  return p ? p->transform().children() : std::vector<eng::Transform*>{};
}

// Null for an index outside the list, negative ones included, so callers can pass scene - 1 or
// scene - 2 unchecked: scene 1 asks the part lists for index -1 and gets null.
template <class T>
const T* At(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

MapManager::MapManager() : services(MetaServices::None()) {}

MetaServices& MapManager::Services() const { return services ? *services : *MetaServices::None(); }

bool MapManager::Unlocked(int scene) const {
  return scene == 1 || (scene >= 1 && scene <= mapCount && Prefs::GetInt(keys::unlockMap, scene - 1) > 0);
}

int MapManager::Target(int scene) const {
  const int* target = At(buildSource, scene - 1);
  return target ? *target : 0;
}

void MapManager::OnSceneLoaded() {
  mapCount = static_cast<int>(mapNameStr.size());
  // The key at index 0 marks a store that is already filled. The loop can start at 1 because index
  // 0 is written just below on every load.
  if (!Prefs::HasKey(keys::unlockMap, 0)) {
    for (int n = 1; n < kMapKeys; ++n) Prefs::SetInt(keys::unlockMap, n, 0);
  }
  if (!Prefs::HasKey(keys::buildMap, 0)) {
    for (int n = 0; n < kMapKeys; ++n) Prefs::SetInt(keys::buildMap, n, 0);
  }
  Prefs::SetInt(keys::unlockMap, 0, 1);
  Services().MenuFading(true);

  // A kill during a trial's first moments can leave a locked scene stored as the one in use.
  currentMap = Prefs::GetInt(keys::currentMap);
  if (!Unlocked(currentMap)) {
    spdlog::warn("scenes: stored scene {} is not an unlocked scene, back to scene 1", currentMap);
    currentMap = 1;
    Prefs::SetInt(keys::currentMap, 1);
  }
  currentSelect = currentMap;

  // Taken before RefreshDisplays can start a pop, which shrinks a part to a tenth: read
  // afterwards, that size would be kept as the part's own.
  partScale_.clear();
  for (const eng::ObjectRef& parts : mapBuildCopms) {
    std::vector<glm::vec3> scales;
    for (eng::Transform* t : Children(parts)) scales.push_back(t->localScale());
    partScale_.push_back(std::move(scales));
  }
  JumpTo(currentSelect);
  // A list that already has markers is kept, so a repeated load does not double them.
  if (pointList.empty() && !pointPrefab.empty()) {
    eng::GameObject* parent = pointParent.Get();
    for (int n = 1; n <= mapCount && parent; ++n) {
      if (eng::GameObject* marker = world().Instantiate(pointPrefab, &parent->transform())) pointList.push_back(marker->ref());
    }
  }
  RefreshDisplays();
  DealIfShake();
}

void MapManager::InGameDealSource(int source) {
  if (currentSelect <= 1 || tiyanNow) return;
  AddBuildPoints(currentSelect, source);
  DealTargetSelectShow(currentSelect - 1);
}

// With a target of 500, 480 points plus 40 make 520 and are stored as 1000; 30 more make 1030,
// which is set back to 1000.
void MapManager::AddBuildPoints(int n, int points) {
  const std::int32_t now = Prefs::Add(keys::buildMap, n - 1, points);
  const int target = Target(n);
  // Complete: stored as twice the target, so the display shows every part however it got there.
  if (target > 0 && now >= target && now != 2 * target) Prefs::SetInt(keys::buildMap, n - 1, 2 * target);
}

void MapManager::RefreshDisplays() {
  for (int n = 2; n <= mapCount; ++n) DealTargetSelectShow(n - 1);
}

// The lists start at different scenes: for scene 3 the index is 2, its target is buildSource[2],
// but its fence and parts are at [1].
void MapManager::DealTargetSelectShow(int index) {
  if (tiyanNow || !showMask || index < 1) return;
  const int* target = At(buildSource, index);
  const int* fence = At(mapWeiLanCount, index - 1);
  const eng::ObjectRef* colouredParent = At(mapBuildCopms, index - 1);
  const eng::ObjectRef* greyParent = At(mapBuildCopmsNoColor, index - 1);
  if (!target || !fence || !colouredParent || !greyParent) return;
  const std::vector<eng::Transform*> coloured = Children(*colouredParent), grey = Children(*greyParent);
  const int parts = static_cast<int>(std::min(coloured.size(), grey.size()));
  const int k = BuildShowCount(Prefs::GetInt(keys::buildMap, index), *target, *fence, parts);
  const std::vector<glm::vec3>* scales = At(partScale_, index - 1);
  for (int i = 0; i < parts; ++i) {
    eng::GameObject& on = coloured[static_cast<std::size_t>(i)]->gameObject();
    eng::GameObject& off = grey[static_cast<std::size_t>(i)]->gameObject();
    const bool built = i < k;
    // Only a part that was hidden pops, so a refresh with unchanged points replays nothing.
    if (built && !on.activeSelf()) {
      on.SetActive(true);
      const glm::vec3 own = scales && i < static_cast<int>(scales->size()) ? (*scales)[static_cast<std::size_t>(i)] : glm::vec3(1.0f);
      Pop(on.transform(), own);
    } else if (!built) {
      on.SetActive(false);
    }
    off.SetActive(!built);
  }
}

// Colours the whole scene whatever its build points say; RefreshDisplays brings the real state
// back when the screen closes.
void MapManager::FullColour(int scene) {
  const eng::ObjectRef* colouredParent = At(mapBuildCopms, scene - 2);
  const eng::ObjectRef* greyParent = At(mapBuildCopmsNoColor, scene - 2);
  if (!colouredParent || !greyParent) return;
  const std::vector<glm::vec3>* scales = At(partScale_, scene - 2);
  int i = 0;
  for (eng::Transform* t : Children(*colouredParent)) {
    // A part cut short in its pop is shown at its own size.
    eng::tween::Kill(t->gameObject().ref());
    if (scales && i < static_cast<int>(scales->size())) t->SetLocalScale((*scales)[static_cast<std::size_t>(i)]);
    t->gameObject().SetActive(true);
    ++i;
  }
  for (eng::Transform* t : Children(*greyParent)) t->gameObject().SetActive(false);
}

void MapManager::Pop(eng::Transform& part, const glm::vec3& own) {
  // Out of nothing, past its size, back under it, a little over, and home.
  eng::tween::Kill(part.gameObject().ref());
  part.SetLocalScale(glm::vec3(0.1f * own.x));
  auto step = [&](float scale, float duration) {
    return eng::tween::ScaleXYZ(part, own * scale, duration).SetEase(eng::Ease::OutSine);
  };
  // The steps follow one another: 0.01 to 0.31 s, 0.33 to 0.48, 0.48 to 0.555, and the last ends
  // at 0.59 s on the part's own scale.
  eng::tween::NewSequence(world())
      .Insert(0.01f, step(1.15f, 0.3f))
      .Insert(0.33f, step(0.9f, 0.15f))
      .Insert(0.48f, step(1.08f, 0.075f))
      .Insert(0.555f, step(1.0f, 0.035f))
      .SetLink(part.gameObject().ref());
}

void MapManager::SetOne() { JumpTo(1); }

void MapManager::JumpTo(int scene) {
  eng::GameObject* row = maps_Parent.Get();
  if (!row) return;
  // A browse slide still running would go on moving the row away from the place set here.
  eng::tween::Kill(maps_Parent);
  glm::vec3 at = row->transform().localPosition();
  at.x = kMapSpacing - kMapSpacing * static_cast<float>(scene);
  row->transform().SetLocalPosition(at);
  ShowIslands(scene, scene);
}

void MapManager::ShowIslands(int first, int last) {
  eng::GameObject* row = maps_Parent.Get();
  if (!row) return;
  // Scenes are matched to islands by child order alone, so the children of maps_Parent must stay
  // in scene order.
  int n = 1;
  for (eng::Transform* island : row->transform().children()) {
    island->gameObject().SetActive(n >= first && n <= last);
    ++n;
  }
}

void MapManager::DealIfShake() {
  eng::GameObject* marker = shake.Get();
  if (!marker) return;
  bool show = Prefs::GetInt(keys::tiyan) > 0;
  if (const MapUnlock* unlock = mapUnlock.Get()) {
    for (int n = 2; n <= mapCount && !show; ++n) {
      const int need = unlock->GetValueNeed(n);
      show = !Unlocked(n) && need > 0 && unlock->GetValueCurrent(n) >= need;
    }
  }
  marker->SetActive(show);
}

// Example with target 1000, fence 4 and 12 parts: 100 points are a share of 0.1 and show 2 parts;
// 600 points give 4 + trunc(0.6 * 0.8 * 8) = 7. Exactly 1000 would give only 10, which is why a
// complete scene stores 2000: that gives 16, clamped to 12.
int MapManager::BuildShowCount(int points, int target, int fence, int parts) {
  if (target <= 0 || parts <= 0) return 0;
  const double share = static_cast<double>(points) / target;
  // Truncated as the display counts whole parts; clamped before the cast, as stored points may be far
  // beyond the target.
  const double k = std::min(share, 1.0) <= 0.2 ? std::trunc(share / 0.2 * fence)
                                               : fence + std::trunc(share * 0.8 * (parts - fence));
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(parts)));
}

// Counts active objects, not points, so after FullColour it gives the full number of parts.
int MapManager::ColouredParts(int scene) const {
  const eng::ObjectRef* parent = At(mapBuildCopms, scene - 2);
  if (!parent) return 0;
  int shown = 0;
  for (eng::Transform* t : Children(*parent)) shown += t->gameObject().activeSelf() ? 1 : 0;
  return shown;
}

}  // namespace game
