#include "game/scene/SessionReport.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/core/PlayCamera.h"
#include "game/core/TextLabel.h"

namespace game {

namespace {

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json CubeOf(const eng::GameObject& o, const CellBox& c, bool waiting) {
  return {{"value", c.id},
          {"label", o.tag()},
          {"onlyID", c.onlyID},
          {"position", Vec(o.transform().position())},
          {"scale", o.transform().localScale().x},
          {"waiting", waiting},
          {"canover", c.canover},
          {"die", c.die}};
}

}  // namespace

nlohmann::json SessionReport::Build(eng::World& world, const GameManager& gm, const eng::SettingsStore* store,
                                    const std::string& mode) {
  nlohmann::json r;
  r["mode"] = mode;
  r["time"] = world.clock().time;
  r["realTime"] = world.clock().unscaledTime;
  r["frames"] = world.clock().frameCount;
  r["scores"] = {{"currentSource", gm.currentSource}, {"bestSource", gm.bestSource}};
  r["session"] = {{"shootCount", gm.shootCount},
                  {"currentMax", gm.currentMax},
                  {"times", gm.times},
                  {"canShoot", gm.canShoot},
                  {"nextIndex", gm.nextIndex},
                  {"inGame", gm.inGame},
                  {"iscold", gm.iscold},
                  {"canskill", gm.canskill},
                  {"autoShoot", gm.autoShoot},
                  {"levelMode", gm.levelMode},
                  {"waterMode", gm.waterMode},
                  {"matchMode", gm.matchMode},
                  {"oneSceneMode", gm.oneSceneMode},
                  {"overrrr", gm.overrrr},
                  {"life", gm.life},
                  {"axisX", gm.axisX},
                  {"baseSize", gm.baseSize},
                  {"camsizef", gm.camsizef},
                  {"lowerFPS", gm.lowerFPS},
                  {"cellBoxPrefab", gm.cellBoxPrefab},
                  {"pifupath", gm.pifupath},
                  {"pool", gm.strListCurrent},
                  {"totolTime", gm.totolTime}};
  if (const PlayCamera* cam = gm.cam.Get()) r["session"]["cameraSize"] = cam->orthographicSize;

  nlohmann::json keys = nlohmann::json::object();
  if (store) {
    for (const auto& e : store->Snapshot()) {
      if (e.isInt) keys[e.key] = e.intValue;
      else keys[e.key] = e.stringValue;
    }
  }
  r["keys"] = keys;

  nlohmann::json cubes = nlohmann::json::array();
  if (const eng::GameObject* holder = gm.firePoint2.Get()) {
    for (const eng::Transform* t : holder->transform().children()) {
      const eng::GameObject& o = t->gameObject();
      if (const CellBox* c = o.GetComponent<CellBox>(); c && !o.destroyed()) cubes.push_back(CubeOf(o, *c, true));
    }
  }
  if (const eng::GameObject* pool = gm.shootPool.Get()) {
    for (const eng::Transform* t : pool->transform().children()) {
      const eng::GameObject& o = t->gameObject();
      if (const CellBox* c = o.GetComponent<CellBox>(); c && !o.destroyed()) cubes.push_back(CubeOf(o, *c, false));
    }
  }
  r["cubes"] = cubes;

  nlohmann::json texts = nlohmann::json::object();
  for (eng::GameObject* o : world.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    if (const TextLabel* t = o->GetComponent<TextLabel>(); t && !t->text.empty()) texts[o->name()] = t->text;
  }
  r["texts"] = texts;
  return r;
}

}  // namespace game
