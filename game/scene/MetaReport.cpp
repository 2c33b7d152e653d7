/*
 * Turns the live state of the scene screen, skin shop, lucky wheel and network day into JSON.
 * Report reaches the map and the shop through the GameManager it is given, and the wheel and the
 * day through their static instances, then hands each one it finds to a helper that builds a
 * single object. Those objects mix the managers' own fields with numbers saved in Prefs, so a
 * report shows both what a manager holds in memory and what is stored.
 */
#include "game/scene/MetaReport.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiBox.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/LuckyRoll.h"
#include "game/meta/MapManager.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/Prefs.h"
#include "game/meta/ShopManager.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// A reference that yields no object counts as hidden. The hierarchy is asked, so an object that is
// switched on under a parent that is off also gives false.
bool Shown(const eng::ObjectRef& o) {
  const eng::GameObject* g = o.Get();
  return g && g->activeInHierarchy();
}

nlohmann::json Scenes(const MapManager& m) {
  nlohmann::json scenes = nlohmann::json::array();
  for (int n = 1; n <= m.mapCount; ++n) {
    // Scene numbers start at 1 while names and saved build points are indexed from 0, and the part
    // containers begin with scene 2: scene 3 reads name 2, build points 2 and container 1. Scene 1
    // has no container and reports 0 for target and parts; the n > 1 test comes first because n -
    // 2 would wrap to a huge index there. mapNameStr must hold at least mapCount names, as its
    // index is not checked.
    scenes.push_back({{"scene", n},
                      {"name", m.mapNameStr[static_cast<std::size_t>(n - 1)]},
                      {"unlocked", m.Unlocked(n)},
                      {"buildPoints", Prefs::GetInt(keys::buildMap, n - 1)},
                      {"target", n > 1 ? m.Target(n) : 0},
                      {"parts", n > 1 && static_cast<std::size_t>(n - 2) < m.mapBuildCopms.size() && m.mapBuildCopms[static_cast<std::size_t>(n - 2)]
                                    ? static_cast<int>(m.mapBuildCopms[static_cast<std::size_t>(n - 2)].Get()->transform().children().size())
                                    : 0},
                      {"colouredParts", m.ColouredParts(n)}});
  }
  return {{"currentMap", m.currentMap},
          {"currentSelect", m.currentSelect},
          {"mapCount", m.mapCount},
          {"admin", m.admin},
          {"tiyanNow", m.tiyanNow},
          {"screenOpen", m.getIn},
          {"dealMove", m.dealMove},
          {"pulse", m.dooo},
          {"addUnlocking", m.addUnlocking},
          {"addBuilding", m.addBuilding},
          {"unlockAready", m.unlockAready},
          {"videoScene", m.videoScene()},
          {"unlockProcess", m.unlockProcess},
          {"buildProcess", m.buildProcess},
          {"marker", Shown(m.shake)},
          {"scenes", scenes}};
}

nlohmann::json Shop(const ShopManager& s) {
  // The state is read off the buttons: the first one showing wins, in the order use, in use, buy,
  // and with none showing it is an empty string.
  const char* state = Shown(s.btnObjs[0]) ? "use" : Shown(s.btnObjs[1]) ? "inUse" : Shown(s.btnObjs[2]) ? "buy" : "";
  nlohmann::json owned = nlohmann::json::array();
  // Skins are numbered from 1 up to and including the size of `path`, so five paths mean skins 1
  // to 5.
  for (int n = 1; n <= static_cast<int>(s.path.size()); ++n)
    if (s.Owned(n)) owned.push_back(n);
  const eng::UiBox* preview = s.targetMesh.Get();
  return {{"open", s.open()},
          {"currentSelect", s.currentSelect},
          {"inUse", Prefs::GetInt(keys::currentbox)},
          {"owned", owned},
          {"state", state},
          {"preview", preview ? preview->spritePath() : std::string()}};
}

// freeSpin comes from the number saved under keys::roll, not from the wheel: 0 gives false, 1 or
// more gives true.
nlohmann::json Wheel(const LuckyRoll& w) {
  return {{"rot", w.rot},
          {"ck", w.ck},
          {"busy", w.busy()},
          {"finalTarget", w.finalTarget},
          {"targetz", w.targetz},
          {"currentz", w.currentz},
          {"speed", w.speed},
          {"freeSpin", Prefs::GetInt(keys::roll) > 0},
          {"marker", Shown(w.shake)},
          {"panelOpen", Shown(w.panel)},
          {"prizeOpen", Shown(w.tipPanel)}};
}

nlohmann::json Day(const NetworkTime& t) {
  return {{"isNextday", t.isNextday},
          {"errorTime", t.errorTime},
          {"rollChecked", t.rollChecked},
          {"nextDayRollCheck", t.nextDayRollCheck},
          {"nextDayCheck2", t.nextDayCheck2},
          {"answered", t.answered()}};
}

}  // namespace

// A manager that is not there leaves its key out of `out` altogether, so a reader must allow for
// missing sections. The map is held as a plain object handle, hence the extra component lookup.
void MetaReport::Report(const GameManager& gm, nlohmann::json& out) const {
  const eng::GameObject* o = gm.mapManager.Get();
  if (const MapManager* map = o ? o->GetComponent<MapManager>() : nullptr) out["scenes"] = Scenes(*map);
  if (const ShopManager* shop = gm.shopManager.Get()) out["shop"] = Shop(*shop);
  if (const LuckyRoll* wheel = LuckyRoll::instance) out["wheel"] = Wheel(*wheel);
  if (const NetworkTime* day = NetworkTime::instance) out["networkTime"] = Day(*day);
}

}  // namespace game
