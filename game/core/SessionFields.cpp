/*
 * Builds one table that ties a text name to each exposed GameManager member, with a type tag, a
 * getter and, where writing is allowed, a setter. Tag and setter both follow from the member's C++
 * type, so a table line needs only the name and the member pointer. A write is two steps: Check
 * looks the name up and tests the JSON value against the tag, then Set looks it up again and runs
 * the setter. Set tests nothing about the value, so Check must come first. Report runs the getters
 * over the whole table.
 */
#include "game/core/SessionFields.h"

#include "game/core/GameManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace game {

namespace {

using Json = nlohmann::json;
using Field = SessionFields::Field;
using Type = SessionFields::Type;

// Maps a member's C++ type to its tag at compile time. bool is tested first because
// std::is_integral_v<bool> is true, and a switch would otherwise be tagged Int and refuse true and
// false. A type that matches no branch is tagged TextList.
template <class T>
constexpr Type TypeOf() {
  if constexpr (std::is_same_v<T, bool>) return Type::Bool;
  else if constexpr (std::is_integral_v<T>) return Type::Int;
  else if constexpr (std::is_floating_point_v<T>) return Type::Float;
  else if constexpr (std::is_same_v<T, std::string>) return Type::Text;
  else return Type::TextList;
}

// A field of the controller under its own name; written from the outside unless `readOnly`.
template <class T>
Field Of(const char* name, T GameManager::*member, bool readOnly = false) {
  // The lambda keeps the member pointer, not an object, so one table serves any GameManager and
  // reads the value at call time.
  Field f{name, TypeOf<T>(), [member](const GameManager& gm) { return Json(gm.*member); }, {}};
  if constexpr (std::is_arithmetic_v<T>) {
    // Only arithmetic members can get a setter. For texts, lists and readOnly entries f.set stays
    // empty, and that emptiness is what Check and Set test.
    if (!readOnly) f.set = [member](GameManager& gm, const Json& v) { gm.*member = v.get<T>(); };
  }
  return f;
}

std::vector<Field> MakeFields() {
  return {
      // counters and state of the session
      Of("shootCount", &GameManager::shootCount),
      Of("currentMax", &GameManager::currentMax),
      Of("times", &GameManager::times),
      Of("nextIndex", &GameManager::nextIndex),
      Of("life", &GameManager::life),
      Of("stepCount", &GameManager::stepCount),
      Of("currentSource", &GameManager::currentSource),
      Of("bestSource", &GameManager::bestSource),
      Of("lianxuCount", &GameManager::lianxuCount),
      Of("continuousCount", &GameManager::continuousCount),
      Of("mixashootCount", &GameManager::mixashootCount),
      Of("currentFlySize", &GameManager::currentFlySize),
      Of("geiveCounts", &GameManager::geiveCounts),
      Of("waterCount", &GameManager::waterCount),
      Of("skchooseinx", &GameManager::skchooseinx),
      // switches
      Of("canShoot", &GameManager::canShoot),
      Of("inGame", &GameManager::inGame),
      Of("iscold", &GameManager::iscold),
      Of("canskill", &GameManager::canskill),
      Of("autoShoot", &GameManager::autoShoot),
      Of("aiplay", &GameManager::aiplay),
      Of("levelMode", &GameManager::levelMode),
      Of("waterMode", &GameManager::waterMode),
      Of("matchMode", &GameManager::matchMode),
      Of("oneSceneMode", &GameManager::oneSceneMode),
      Of("startwater", &GameManager::startwater),
      Of("overrrr", &GameManager::overrrr),
      Of("ov", &GameManager::ov),
      Of("lockToSuccess", &GameManager::lockToSuccess),
      Of("jiujiTime", &GameManager::jiujiTime),
      Of("skillColding", &GameManager::skillColding),
      Of("changecam", &GameManager::changecam),
      Of("stopCheckCell", &GameManager::stopCheckCell),
      Of("currentBoxisBomb", &GameManager::currentBoxisBomb, true),
      Of("currentBoxisWan", &GameManager::currentBoxisWan, true),
      Of("skb_jiacheng", &GameManager::skb_jiacheng),
      Of("skb_tanli", &GameManager::skb_tanli),
      Of("skb_small", &GameManager::skb_small),
      Of("thisFullTurnOver", &GameManager::thisFullTurnOver),
      Of("onover", &GameManager::onover),
      // numbers
      Of("axisX", &GameManager::axisX),
      Of("baseSize", &GameManager::baseSize),
      Of("small", &GameManager::small),
      Of("tanli", &GameManager::tanli),
      Of("jiacheng", &GameManager::jiacheng),
      Of("camsizef", &GameManager::camsizef),
      Of("lowerFPS", &GameManager::lowerFPS),
      Of("totolTime", &GameManager::totolTime),
      Of("lvTime", &GameManager::lvTime),
      Of("currentcoidtime", &GameManager::currentcoidtime),
      Of("jinengcoldTime", &GameManager::jinengcoldTime),
      Of("currenLeftTime", &GameManager::currenLeftTime),
      Of("conRate", &GameManager::conRate, true),
      Of("jiachengSource", &GameManager::jiachengSource),
      // scene settings
      Of("coldtime", &GameManager::coldtime),
      Of("sizeRatio", &GameManager::sizeRatio),
      Of("jumpRate", &GameManager::jumpRate),
      Of("continuousAdd", &GameManager::continuousAdd),
      Of("aIAimTime", &GameManager::aIAimTime),
      Of("matchTime", &GameManager::matchTime),
      // texts and lists
      Of("cellBoxPrefab", &GameManager::cellBoxPrefab),
      Of("pifupath", &GameManager::pifupath),
      Of("pool", &GameManager::strListCurrent),  // strListCurrent: the pool in force
  };
}

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

}  // namespace

// Built on the first call and unchanged after that, so the pointers Find hands out stay valid
// until the program exits.
const std::vector<Field>& SessionFields::All() {
  static const std::vector<Field> fields = MakeFields();
  return fields;
}

// Exact, case-sensitive match by a linear walk; null for an unknown name.
const Field* SessionFields::Find(std::string_view name) {
  for (const Field& f : All()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

bool SessionFields::Check(std::string_view name, const Json& value, std::string& error) {
  const Field* f = Find(name);
  if (!f) return Fail(error, "field \"field\": no session field \"" + std::string(name) + "\"");
  if (!f->set) return Fail(error, "field \"field\": \"" + std::string(name) + "\" can only be read");
  switch (f->type) {
    case Type::Bool:
      if (!value.is_boolean()) return Fail(error, "field \"value\": \"" + f->name + "\" takes true or false");
      return true;
    case Type::Int: {
      if (!value.is_number_integer()) return Fail(error, "field \"value\": \"" + f->name + "\" takes a whole number");
      // Read as 64 bits before the range test: 2147483648 is seen as one past the int32 maximum,
      // where a direct 32-bit read would have wrapped it to a negative number.
      const auto v = value.get<std::int64_t>();
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return Fail(error, "field \"value\": out of range for \"" + f->name + "\"");
      }
      return true;
    }
    case Type::Float:
      // Whole numbers pass too, since is_number covers them. The limit is compared as double: 1e39
      // is finite there but has no finite float, so it is refused before the setter narrows it.
      if (!value.is_number() || !std::isfinite(value.get<double>()) ||
          std::abs(value.get<double>()) > std::numeric_limits<float>::max()) {
        return Fail(error, "field \"value\": \"" + f->name + "\" takes a finite number");
      }
      return true;
    case Type::Text:
    case Type::TextList: break;
  }
  return Fail(error, "field \"field\": \"" + f->name + "\" can only be read");
}

// An unknown or read-only name is silently ignored. A value of the wrong kind is not: the JSON get
// throws for text given to a number field, and turns 2.7 into 2 for a whole-number one.
void SessionFields::Set(GameManager& gm, std::string_view name, const Json& value) {
  if (const Field* f = Find(name); f && f->set) f->set(gm, value);
}

void SessionFields::Report(const GameManager& gm, Json& out) {
  for (const Field& f : All()) out[f.name] = f.get(gm);
}

}  // namespace game
