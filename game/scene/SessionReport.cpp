/*
 * Turns a running world and its controller into one JSON object. Build writes the clocks, scores
 * and session fields first, then the stored keys, the cubes, the log and the audio state; after
 * that the session's hooks add their own sections to the same object, and the visible texts go in
 * last. The helpers each return one finished value and leave it to Build to place it. Parts that
 * may be absent (camera, framing, store, audio) are tested before use, so a headless run still
 * gets a report.
 */
#include "game/scene/SessionReport.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/app/AudioManager.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/core/SessionFields.h"
#include "game/core/Wobble.h"
#include "game/scene/LaneFraming.h"

namespace game {

namespace {

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// `waiting` is the caller's word, taken from the parent the cube was found under; nothing on the
// cube itself is read for it.
nlohmann::json CubeOf(const eng::GameObject& o, const CellBox& c, bool waiting) {
  nlohmann::json wobble = nullptr;  // no wobble on the cheaper cube templates
  if (const Wobble* w = c.wobbleMesh) {
    // Replaces the null above, so the "wobble" key is present either way and a reader tests its
    // value, not its presence.
    wobble = {{"enabled", w->enabled()}, {"allowed", w->outCanWobble}, {"wobbling", w->wobbling()}};
  }
  // "value" is the number the cube holds and "label" its object's tag, two separate stores of what
  // should be one number, so a mismatch shows up here. "scale" is the local x alone, enough for
  // cubes scaled evenly.
  return {{"value", c.id},
          {"label", o.tag()},
          {"layer", o.world().LayerName(o.layer())},
          {"onlyID", c.onlyID},
          {"position", Vec(o.transform().position())},
          {"rotation", Vec(o.transform().eulerAngles())},
          {"scale", o.transform().localScale().x},
          {"waiting", waiting},
          {"canover", c.canover},
          {"die", c.die},
          {"locked", c.locked},
          {"newbone", c.newbone},
          {"canCheck", c.canCheck},
          {"iamWan", c.iamWan},
          {"inscene", c.inscene},
          {"haveKunBang", c.haveKunBang},
          {"wobble", wobble}};
}

nlohmann::json LogOf(const SessionLog& log) {
  nlohmann::json loads = nlohmann::json::array();
  for (const SessionLog::Load& l : log.loads()) {
    // A load's position is written as the log holds it, while a merge's is a vector and goes
    // through Vec.
    loads.push_back({{"t", l.time}, {"value", l.value}, {"pool", l.pool}, {"position", l.position}});
  }
  nlohmann::json merges = nlohmann::json::array();
  for (const SessionLog::Merge& m : log.merges()) {
    merges.push_back({{"t", m.time}, {"value", m.value}, {"position", Vec(m.position)}});
  }
  // The dropped figures travel with the lists so that a reader can tell a short list from an
  // incomplete one.
  return {{"loads", loads},
          {"merges", merges},
          {"droppedLoads", log.droppedLoads()},
          {"droppedMerges", log.droppedMerges()}};
}

// Without an audio manager the result is JSON null, which keeps the "audio" key in the report.
nlohmann::json AudioOf(const AudioManager* audio) {
  if (!audio) return nullptr;
  nlohmann::json shots = nlohmann::json::array();
  for (const AudioManager::OneShot& s : audio->RecentOneShots()) {
    // A shot whose clip is null is still listed, with an empty name, so the number and times of
    // the shots stay right.
    shots.push_back({{"t", s.time}, {"clip", s.clip ? s.clip->name : std::string()}});
  }
  return {{"musicMuted", audio->background.mute()},
          {"effectsMuted", audio->others.mute()},
          {"musicPlaying", audio->background.isPlaying()},
          {"comboWindow", audio->currentt},
          {"lastOneShots", shots}};
}

// The screen, where the play camera stands and where it shows the lane (LaneFraming).
nlohmann::json Framing(eng::World& world, const GameManager& gm) {
  // The inner pair starts with a number, not a string, so the JSON library makes it an array:
  // [width, height].
  nlohmann::json f = {{"screen", {eng::Screen::Width(), eng::Screen::Height()}}};
  if (const eng::Camera* cam = gm.cam.Get()) f["cameraZ"] = cam->transform().position().z;
  const eng::GameObject* o = world.Find("LaneFraming");
  const LaneFraming* framing = o ? o->GetComponent<LaneFraming>() : nullptr;
  // Empty both when there is no LaneFraming and when it has no answer; "lane" is then left out.
  // The four numbers are packed as x left, y bottom, z right, w top.
  if (const auto lane = framing ? framing->LaneOnScreen() : std::nullopt) {
    f["lane"] = {{"left", lane->x}, {"bottom", lane->y}, {"right", lane->z}, {"top", lane->w}};
  }
  return f;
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
  r["timeScale"] = world.clock().timeScale;
  r["applicationPaused"] = world.applicationPaused();
  // Made an object before it is passed on, so "session" is never null, even if no field were
  // added.
  nlohmann::json session = nlohmann::json::object();
  SessionFields::Report(gm, session);
  r["session"] = std::move(session);
  // Has to follow the move into r["session"]: that assignment replaces the whole value and would
  // drop a camera size set earlier.
  if (const eng::Camera* cam = gm.cam.Get()) r["session"]["cameraSize"] = cam->orthographicSize;
  r["framing"] = Framing(world, gm);

  // Starts as an empty object, so a run without a store reports {} and not null.
  nlohmann::json keys = nlohmann::json::object();
  if (store) {
    for (const auto& e : store->Snapshot()) {
      // Integers stay JSON numbers; the other entries are written as strings.
      if (e.isInt) keys[e.key] = e.intValue;
      else keys[e.key] = e.stringValue;
    }
  }
  r["keys"] = keys;

  nlohmann::json cubes = nlohmann::json::array();
  // The cubes still held at the launcher come first, marked as waiting; those already in the shoot
  // pool follow, unmarked.
  if (const eng::GameObject* holder = gm.firePoint2.Get()) {
    for (const eng::Transform* t : holder->transform().children()) {
      const eng::GameObject& o = t->gameObject();
      // A destroyed object can still be among the children, so it is skipped here; children
      // without a CellBox are passed over too.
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
  r["log"] = LogOf(gm.sessionLog);
  r["audio"] = AudioOf(AudioManager::instance);
  // The sections of the later subsystems, each under its own name.
  // subsystem hook: Report
  gm.hooks.Report(gm, r);

  // What the canvases show, markup included, by object name.
  nlohmann::json texts = nlohmann::json::object();
  // Keyed by object name: when two visible texts share a name, the later one replaces the earlier.
  for (const eng::Text* t : eng::UiSystem::Of(world).VisibleTexts()) texts[t->gameObject().name()] = t->text;
  r["texts"] = texts;
  return r;
}

}  // namespace game
