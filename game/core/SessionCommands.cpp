/*
 * Checks and carries out four input script events: placing a cube, setting a session field,
 * requesting an ad and starting an award flight. Each event has one reader, shared by the command
 * table, which only validates, and by Run, which reads the arguments again and acts on them. The
 * two therefore accept the same input, and a rule changed in a reader changes for both. Readers
 * report through a bool and an error text, which Run logs as a warning.
 */
#include "game/core/SessionCommands.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/AdFunctionScript.h"
#include "game/app/EffectManagerFly.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/core/SessionFields.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <climits>
#include <cmath>

namespace game {

namespace {

using Json = nlohmann::json;

// Gives back false so that a reader can set the error and leave in one return statement.
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// Refusing unknown names catches a misspelt optional field, which would otherwise silently fall
// back to its default. Expects a JSON object, as only object members have keys.
bool OnlyFields(const Json& e, std::initializer_list<const char*> allowed, std::string& error) {
  for (auto it = e.begin(); it != e.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) return Fail(error, "unknown field \"" + it.key() + "\"");
  }
  return true;
}

// An optional [x, y, z] of finite numbers.
bool ReadVec3(const Json& e, const char* field, glm::vec3& out, bool required, std::string& error) {
  auto it = e.find(field);
  // A missing optional field leaves `out` untouched, so the caller's default stands.
  if (it == e.end()) return required ? Fail(error, std::string("field \"") + field + "\" is missing") : true;
  if (!it->is_array() || it->size() != 3) return Fail(error, std::string("field \"") + field + "\" must be [x, y, z]");
  for (std::size_t i = 0; i < 3; ++i) {
    const Json& v = (*it)[i];
    // Components are also limited to 1e6 either way, the limit itself included, and are tested as
    // doubles before being narrowed to float.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > 1e6) {
      return Fail(error, std::string("field \"") + field + "\" must be [x, y, z] of finite numbers");
    }
    // Components are stored as they pass, so after a failure `out` may be partly overwritten and
    // must not be used.
    out[static_cast<glm::vec3::length_type>(i)] = v.get<float>();
  }
  return true;
}

bool ReadPlace(const Json& e, int& value, glm::vec3& pos, glm::vec3& euler, std::string& error) {
  if (!OnlyFields(e, {"t", "type", "value", "position", "rotation"}, error)) return false;
  auto it = e.find("value");
  if (it == e.end()) return Fail(error, "field \"value\" is missing");
  // The type test comes first, so 8.0 or "8" is refused before any conversion, and the range is
  // compared in 64 bits before the value is narrowed to int.
  if (!it->is_number_integer() || it->get<std::int64_t>() < 1 || it->get<std::int64_t>() > SessionCommands::kMaxValue) {
    return Fail(error, "field \"value\" must be a whole number from 1 to " + std::to_string(SessionCommands::kMaxValue));
  }
  value = it->get<int>();
  // Set before the optional read below, so an event without "rotation" gets a cube turned -90
  // degrees about x.
  euler = {-90.0f, 0.0f, 0.0f};
  return ReadVec3(e, "position", pos, true, error) && ReadVec3(e, "rotation", euler, false, error);
}

bool ReadSet(const Json& e, std::string& name, std::string& error) {
  if (!OnlyFields(e, {"t", "type", "field", "value"}, error)) return false;
  auto it = e.find("field");
  if (it == e.end() || !it->is_string()) return Fail(error, "field \"field\" must name a session field");
  name = it->get<std::string>();
  auto v = e.find("value");
  if (v == e.end()) return Fail(error, "field \"value\" is missing");
  // What counts as a valid value depends on the field, so that decision is left to SessionFields.
  return SessionFields::Check(name, *v, error);
}

// An ad request as a feature makes it: a rewarded video with its event index, or an interstitial.
bool ReadAd(const Json& e, bool& interstitial, int& index, std::string& error) {
  if (!OnlyFields(e, {"t", "type", "kind", "index"}, error)) return false;
  // An event without "kind" is a rewarded video and so must carry an "index".
  interstitial = false;
  if (auto k = e.find("kind"); k != e.end()) {
    if (!k->is_string() || (*k != "rewarded" && *k != "interstitial")) {
      return Fail(error, "field \"kind\" must be \"rewarded\" or \"interstitial\"");
    }
    interstitial = *k == "interstitial";
  }
  auto it = e.find("index");
  if (interstitial) return it == e.end() ? true : Fail(error, "an interstitial has no \"index\"");
  if (it == e.end()) return Fail(error, "field \"index\" is missing");
  // Negative indexes pass. The 64-bit comparison refuses a number such as 3000000000 instead of
  // letting it wrap when it becomes an int.
  if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN || it->get<std::int64_t>() > INT32_MAX) {
    return Fail(error, "field \"index\" must be a whole number");
  }
  index = it->get<int>();
  return true;
}

// An award flight of `count` items from the template `path`, between two screen points.
struct Fly {
  std::string path;
  int count = 0;
  bool gold = false;
  glm::vec3 from{0.0f}, to{0.0f};
};

bool ReadFly(const Json& e, Fly& fly, std::string& error) {
  if (!OnlyFields(e, {"t", "type", "path", "count", "gold", "from", "to"}, error)) return false;
  auto path = e.find("path");
  if (path == e.end() || !path->is_string() || path->get<std::string>().empty()) {
    return Fail(error, "field \"path\" must name a fly template");
  }
  fly.path = path->get<std::string>();
  auto count = e.find("count");
  // A count of 0 is accepted, but the field itself may not be left out.
  if (count == e.end() || !count->is_number_integer() || count->get<std::int64_t>() < 0 ||
      count->get<std::int64_t>() > SessionCommands::kMaxFlyItems) {
    return Fail(error, "field \"count\" must be a whole number from 0 to " + std::to_string(SessionCommands::kMaxFlyItems));
  }
  fly.count = count->get<int>();
  if (auto gold = e.find("gold"); gold != e.end()) {
    if (!gold->is_boolean()) return Fail(error, "field \"gold\" must be true or false");
    fly.gold = gold->get<bool>();
  }
  return ReadVec3(e, "from", fly.from, true, error) && ReadVec3(e, "to", fly.to, true, error);
}

}  // namespace

// The table is built on the first call and then shared. Its checkers throw away the values they
// read and keep only the verdict and the error text.
const eng::CommandTable& SessionCommands::Commands() {
  static const eng::CommandTable table{
      {"place",
       [](const Json& e, std::string& error) {
         int value = 0;
         glm::vec3 pos(0.0f), euler(0.0f);
         return ReadPlace(e, value, pos, euler, error);
       }},
      {"set",
       [](const Json& e, std::string& error) {
         std::string name;
         return ReadSet(e, name, error);
       }},
      {"ad",
       [](const Json& e, std::string& error) {
         bool interstitial = false;
         int index = 0;
         return ReadAd(e, interstitial, index, error);
       }},
      {"fly",
       [](const Json& e, std::string& error) {
         Fly fly;
         return ReadFly(e, fly, error);
       }},
  };
  return table;
}

void SessionCommands::Run(GameManager& gm, const eng::ScriptEvent& event) {
  const Json e = Json::parse(event.args, nullptr, false);
  std::string error;
  if (event.object == "place") {
    int value = 0;
    glm::vec3 pos(0.0f), euler(0.0f);
    // Bad arguments fill `error` and are logged at the end, while a cube that could not be made
    // leaves it empty and is logged here, so one event gives at most one of these warnings.
    if (ReadPlace(e, value, pos, euler, error) && !PlaceCube(gm, value, pos, euler)) {
      spdlog::warn("input script: no cube of {} could be placed at {:.3f} s", value, event.time);
    }
  } else if (event.object == "set") {
    std::string name;
    // Indexing a const JSON object requires the key to exist, which a successful ReadSet
    // guarantees.
    if (ReadSet(e, name, error)) SessionFields::Set(gm, name, e["value"]);
  } else if (event.object == "ad") {
    bool interstitial = false;
    int index = 0;
    AdFunctionScript* ads = AdFunctionScript::Instance;
    // The arguments are read before `ads` is tested, so mistakes are reported even without an ad
    // object; a valid request is then dropped without a warning.
    if (ReadAd(e, interstitial, index, error) && ads) {
      if (interstitial) ads->ShowFullScreenVideoAd();
      else ads->ShowExpressRewardAd(index);
    }
  } else if (event.object == "fly") {
    Fly fly;
    eng::GameObject* root = gm.world().FindWithTag("UIRoot");
    // As with ads, a valid flight is dropped silently when no object carries the "UIRoot" tag.
    if (ReadFly(e, fly, error) && root) {
      EffectManagerFly& effects = EffectManagerFly::Instance(gm.world());
      if (fly.gold) effects.ShowAwardEffectGold({}, fly.from, fly.to, root->transform(), fly.path, -1, fly.count);
      else effects.ShowAwardEffect({}, fly.from, fly.to, root->transform(), fly.path, -1, fly.count);
    }
  }
  if (!error.empty()) spdlog::warn("input script: {} event at {:.3f} s: {}", event.object, event.time, error);
}

// Returns null when there is no shooting pool or MakeCube yields nothing. Position and rotation
// are local to the pool, and the scale follows from the value through DealSize.
CellBox* SessionCommands::PlaceCube(GameManager& gm, int value, const glm::vec3& pos, const glm::vec3& euler) {
  eng::GameObject* pool = gm.shootPool.Get();
  if (!pool) return nullptr;
  CellBox* box = gm.MakeCube(value, pool->transform());
  if (!box) return nullptr;
  eng::Transform& t = box->transform();
  t.SetLocalScale(gm.DealSize(value));
  t.SetLocalPosition(pos);
  t.SetLocalEulerAngles(euler);
  box->newbone = false;
  // Contact rules act only on cubes with `canCheck` set, so the placed cube can react from the
  // start.
  box->canCheck = true;
  box->canover = true;
  // The revive's sweep walks this list, so a cube left out of it would stay in the danger zone.
  gm.allCellBoxList.emplace_back(box);
  return box;
}

}  // namespace game
