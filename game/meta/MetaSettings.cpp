/*
 * Fills the progression settings from JSON and checks that they fit together and fit the game's
 * content. MembersOf pairs each setting name of a group with a reader bound to its field, and Read
 * runs the reader for every key it is given. Readers test type and shape; ranges, list lengths and
 * links between groups are left to Check. Set changes one setting on a copy and keeps it only when
 * both steps pass. Errors are reported as a path and a reason, and the first one found ends the
 * work.
 */
#include "game/meta/MetaSettings.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "game/content/ContentLibrary.h"
#include "game/content/island/Islands.h"

namespace game {

namespace {

using nlohmann::json;

// One member of a group: its name and how to read it. `path` is "<group>.<name>" for messages.
struct Member {
  const char* name;
  // The reader holds a reference to the field it fills, so a list of members must not outlive the
  // settings it was made from.
  std::function<bool(const json& j, const std::string& path, std::string& error)> read;
};

// Returns false, so a caller can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& path, const std::string& why) {
  error = path + ": " + why;
  return false;
}

// Makes a reader bound to `target`, as the functions below do for their types. The target is
// written after the test, so a refused value leaves it unchanged.
auto Bool(bool& target) {
  return [&target](const json& j, const std::string& path, std::string& error) {
    if (!j.is_boolean()) return Fail(error, path, "expected true or false");
    target = j.get<bool>();
    return true;
  };
}

auto Int(int& target) {
  return [&target](const json& j, const std::string& path, std::string& error) {
    // 3.0 is refused because the JSON library holds it as a floating-point number, and 3000000000
    // because it does not fit an int; the range is tested before the narrowing read.
    if (!j.is_number_integer() || j.get<long long>() < std::numeric_limits<int>::min() ||
        j.get<long long>() > std::numeric_limits<int>::max())
      return Fail(error, path, "expected an integer");
    target = j.get<int>();
    return true;
  };
}

auto Float(float& target) {
  return [&target](const json& j, const std::string& path, std::string& error) {
    // A whole number such as 3 is accepted here too.
    if (!j.is_number() || !std::isfinite(j.get<double>())) return Fail(error, path, "expected a number");
    target = j.get<float>();
    return true;
  };
}

auto Text(std::string& target) {
  return [&target](const json& j, const std::string& path, std::string& error) {
    if (!j.is_string()) return Fail(error, path, "expected a text");
    target = j.get<std::string>();
    return true;
  };
}

auto Ints(std::vector<int>& target) {
  return [&target](const json& j, const std::string& path, std::string& error) {
    if (!j.is_array()) return Fail(error, path, "expected a list of integers");
    // Collected aside and moved in at the end, so a bad third entry does not leave the target half
    // replaced.
    std::vector<int> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      int v = 0;
      // A reader is made for the local v and called at once; the index in the path gives messages
      // such as "maps.buildSource[2]: expected an integer".
      if (!Int(v)(j[i], path + "[" + std::to_string(i) + "]", error)) return false;
      out.push_back(v);
    }
    target = std::move(out);
    return true;
  };
}

auto Texts(std::vector<std::string>& target) {
  return [&target](const json& j, const std::string& path, std::string& error) {
    if (!j.is_array()) return Fail(error, path, "expected a list of texts");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_string()) return Fail(error, path + "[" + std::to_string(i) + "]", "expected a text");
      out.push_back(j[i].get<std::string>());
    }
    target = std::move(out);
    return true;
  };
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColour(const json& j, const std::string& path, glm::vec4& out, std::string& error) {
  // A value that is not a string becomes an empty text and fails the shape test below, so it gets
  // the same message.
  const std::string s = j.is_string() ? j.get<std::string>() : std::string();
  unsigned value = 0;
  const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#';
  // Parsing stops at the first character that is no hex digit, and the end pointer is compared for
  // that reason: "#12G456" stops at G and is refused.
  const auto r = shaped ? std::from_chars(s.data() + 1, s.data() + s.size(), value, 16) : std::from_chars_result{};
  if (!shaped || r.ec != std::errc() || r.ptr != s.data() + s.size())
    return Fail(error, path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  // Six digits are moved up to make room for a full alpha: "#FF8000" becomes 0xFF8000FF, which
  // reads as 1.0, about 0.5, 0.0 and alpha 1.0.
  if (s.size() == 7) value = (value << 8) | 0xFFu;
  out = {static_cast<float>((value >> 24) & 0xFF) / 255.0f, static_cast<float>((value >> 16) & 0xFF) / 255.0f,
         static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f};
  return true;
}

auto Colours(std::vector<glm::vec4>& target) {
  return [&target](const json& j, const std::string& path, std::string& error) {
    if (!j.is_array()) return Fail(error, path, "expected a list of colours");
    std::vector<glm::vec4> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!ParseColour(j[i], path + "[" + std::to_string(i) + "]", out[i], error)) return false;
    target = std::move(out);
    return true;
  };
}

// Reader for a list whose length is set by its array: fewer or more than N entries are refused.
// `one` reads a single entry, and `what` is the noun for the message.
template <class T, std::size_t N, class One>
auto Fixed(std::array<T, N>& target, One one, const char* what) {
  return [&target, one, what](const json& j, const std::string& path, std::string& error) {
    if (!j.is_array() || j.size() != N) return Fail(error, path, "expected " + std::to_string(N) + " " + what);
    std::array<T, N> out = target;
    for (std::size_t i = 0; i < N; ++i)
      if (!one(j[i], path + "[" + std::to_string(i) + "]", out[i], error)) return false;
    target = out;
    return true;
  };
}

// Gives Float the argument order that Fixed calls with, the one ParseColour already has.
bool OneFloat(const json& j, const std::string& path, float& out, std::string& error) { return Float(out)(j, path, error); }

// Lists a group's settings with their readers. An unknown group gives an empty list, so Read then
// refuses any key in it.
std::vector<Member> MembersOf(MetaSettings& s, std::string_view group) {
  if (group == "maps") {
    auto& m = s.maps;
    return {{"admin", Bool(m.admin)},
            {"showMask", Bool(m.showMask)},
            {"unlockwAd", Bool(m.unlockwAd)},
            {"speed", Float(m.speed)},
            {"screenHeight", Float(m.screenHeight)},
            {"screenSize", Float(m.screenSize)},
            {"pulseSize", Float(m.pulseSize)},
            {"screenFocusZ", Float(m.screenFocusZ)},
            {"stateColor", Fixed(m.stateColor, ParseColour, "colours")},
            {"mapNameStr", Texts(m.mapNameStr)},
            {"buildSource", Ints(m.buildSource)},
            {"mapWeiLanCount", Ints(m.mapWeiLanCount)}};
  }
  if (group == "mapUnlock") {
    // "mapUnlock" is a group of its own by name, but its values are kept in the same struct as
    // those of "maps".
    auto& m = s.maps;
    // Sized before the readers are made, because they refer to single elements and a later resize
    // could leave them dangling. Added entries start as kind 0.
    m.mapTypes.resize(6, 0);
    std::vector<Member> members{{"values", Ints(m.values)}};
    static const char* const kTypes[] = {"map1Type", "map2Type", "map3Type", "map4Type", "map5Type", "map6Type"};
    for (int k = 0; k < 6; ++k) members.push_back({kTypes[k], Int(m.mapTypes[static_cast<std::size_t>(k)])});
    return members;
  }
  if (group == "shop") return {{"needGold", Ints(s.shop.needGold)}, {"adGiveGold", Int(s.shop.adGiveGold)}};
  if (group == "luckyRoll") return {{"targetAngle", Fixed(s.luckyRoll.targetAngle, OneFloat, "angles")}};
  if (group == "effects") {
    std::vector<Member> members{{"randomColorList", Colours(s.effects.randomColorList)}};
    static const char* const kMaps[] = {"Map1", "Map2", "Map3", "Map4", "Map5", "Map6", "Map7", "Map8"};
    for (int k = 0; k < 8; ++k) members.push_back({kMaps[k], Colours(s.effects.Map[static_cast<std::size_t>(k)])});
    return members;
  }
  if (group == "services") return {{"dateUrl", Text(s.services.dateUrl)}};
  return {};
}

// "#RRGGBB" written as a colour, for the defaults.
glm::vec4 Hex(std::uint32_t rgb) {
  // Each byte is divided by 255: 0x59CC6B gives about 0.35, 0.8 and 0.42, with alpha 1.
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

std::vector<glm::vec4> List(std::initializer_list<std::uint32_t> colours) {
  std::vector<glm::vec4> out;
  for (std::uint32_t c : colours) out.push_back(Hex(c));
  return out;
}

// Names a list entry for a message, counted from 0 as in JSON: "buildSource[2]" is the third.
std::string Entry(const char* key, std::size_t i) { return std::string(key) + "[" + std::to_string(i) + "]"; }

}  // namespace

MetaSettings::Maps::Maps() : stateColor{Hex(0x9EA6B8), Hex(0x59CC6B), Hex(0xFFB342)} {}

MetaSettings::Effects::Effects() {
  // Light tints of each island's land, for the lane's floor; the picking order (RandomOneColor) is 1:
  // randomColorList, 2: Map4, 3: Map3, 4: Map1, 5: Map2, 6: Map5, 7: Map6, 8: Map7 (browsing past the last
  // scene shows the first, so it is the first's), 9: Map8.
  const auto meadow = List({0xD2F0C4, 0xC4EBC9, 0xDDF3C0, 0xCBEFD6});
  randomColorList = meadow;
  // The index is one below the setting's name: Map[3] is what the group calls "Map4".
  Map[3] = List({0xD2EAF6, 0xC4E2F2, 0xDCEFF8, 0xE6F0E4});  // harbour
  Map[2] = List({0xE4EEFA, 0xD8E7F8, 0xEDF3FC, 0xDDE9F2});  // snow village
  Map[0] = List({0xF8E4BC, 0xF5DAA8, 0xF9EBCC, 0xF3D6A6});  // desert oasis
  Map[1] = List({0xF6D8CB, 0xF3CCBA, 0xF8E2D5, 0xEFE0C8});  // lantern town
  Map[4] = List({0xFBD6E8, 0xF8C9E0, 0xFCE0EE, 0xE6D6FA});  // candy land
  Map[5] = List({0xDCE8FF, 0xE5DEFF, 0xD4F0FF, 0xE2F6DC});  // sky garden
  Map[6] = meadow;
  Map[7] = meadow;
}

// Must name the same groups as MembersOf: a group missing here cannot be reached through Set, and
// one missing there has no known settings.
bool MetaSettings::IsGroup(std::string_view key) {
  return key == "maps" || key == "mapUnlock" || key == "shop" || key == "luckyRoll" || key == "effects" ||
         key == "services";
}

// Settings that are not mentioned keep their values. Members are written one after another, so a
// failure can leave earlier ones changed; a caller that needs all or nothing works on a copy, as
// Set does.
bool MetaSettings::Read(std::string_view group, const json& value, std::string& error) {
  if (!value.is_object()) return Fail(error, std::string(group), "expected an object");
  std::vector<Member> members = MembersOf(*this, group);
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string path = std::string(group) + "." + it.key();
    const Member* m = nullptr;
    for (const Member& candidate : members)
      if (it.key() == candidate.name) m = &candidate;
    if (!m) return Fail(error, path, "unknown setting");
    if (!m->read(it.value(), path, error)) return false;
  }
  return true;
}

// Changes one setting given as "group.name" and JSON text. A text value therefore needs its own
// quotation marks, while 5 or [1,2] are written plainly.
bool MetaSettings::Set(std::string_view path, std::string_view text, std::string& error) {
  const std::size_t dot = path.find('.');
  // Without a dot this takes the whole path, so the line is harmless before the test for a missing
  // dot below.
  const std::string_view group = path.substr(0, dot);
  if (dot == std::string_view::npos || !IsGroup(group)) return Fail(error, std::string(path), "unknown setting");
  json value;
  try {
    value = json::parse(text);
  } catch (const json::parse_error&) {
    return Fail(error, std::string(path), "\"" + std::string(text) + "\" is not a value");
  }
  MetaSettings changed = *this;
  // The name and value in braces become an object with one member, the shape Read expects. Check
  // then judges all the settings together, so a new mapNameStr with another number of names is
  // refused while the other lists keep their length.
  if (!changed.Read(group, json{{std::string(path.substr(dot + 1)), value}}, error) || !changed.Check(error)) return false;
  *this = std::move(changed);
  return true;
}

// Stops at the first fault. The order matters: list lengths are compared before the loops use one
// index across several lists.
bool MetaSettings::Check(std::string& error) const {
  const auto& m = maps;
  const std::size_t scenes = m.mapNameStr.size();
  // Also keeps the unsigned scenes - 1 below from wrapping around.
  if (scenes < 1) return Fail(error, "maps.mapNameStr", "names no scene");
  if (scenes > static_cast<std::size_t>(Islands::kCount))
    return Fail(error, "maps.mapNameStr", std::to_string(scenes) + " scenes, but there are islands for " +
                                              std::to_string(Islands::kCount));
  for (std::size_t i = 0; i < scenes; ++i)
    if (m.mapNameStr[i].empty()) return Fail(error, "maps." + Entry("mapNameStr", i), "an empty name");
  auto length = [&](const std::string& key, std::size_t have, std::size_t want, const char* what) {
    if (have == want) return true;
    return Fail(error, key, std::to_string(have) + " entries, but " + std::to_string(want) + " " + what);
  };
  // The first scene has no unlock condition and no fence: seven names need seven build targets but
  // six fences and six amounts.
  const std::size_t conditions = scenes - 1;
  if (!length("maps.buildSource", m.buildSource.size(), scenes, "scenes are named") ||
      !length("maps.mapWeiLanCount", m.mapWeiLanCount.size(), conditions, "scenes after the first are named") ||
      !length("mapUnlock.values", m.values.size(), conditions, "scenes after the first are named"))
    return false;
  // Starts at the second scene. For i = 2 it checks scene 3: buildSource[2], but
  // mapWeiLanCount[1], values[1] and the kind named "map2Type".
  for (std::size_t i = 1; i < scenes; ++i) {
    if (m.buildSource[i] <= 0) return Fail(error, "maps." + Entry("buildSource", i), std::to_string(m.buildSource[i]) + " is not above 0");
    const int scene = static_cast<int>(i) + 1;
    const int fence = m.mapWeiLanCount[i - 1], parts = Islands::PartCount(scene);
    if (fence < 0) return Fail(error, "maps." + Entry("mapWeiLanCount", i - 1), "a fence cannot be shorter than 0");
    // A fence may use all of the island's parts but not more than it has.
    if (fence > parts)
      return Fail(error, "maps." + Entry("mapWeiLanCount", i - 1),
                  "a fence of " + std::to_string(fence) + " parts, but scene " + std::to_string(scene) + " has " +
                      std::to_string(parts));
    if (m.values[i - 1] <= 0) return Fail(error, "mapUnlock." + Entry("values", i - 1), std::to_string(m.values[i - 1]) + " is not above 0");
    const int kind = m.mapTypes[i - 1];
    if (kind < 0 || kind > 5) return Fail(error, "mapUnlock.map" + std::to_string(i) + "Type", std::to_string(kind) + " is not a kind 0 ... 5");
  }
  // The first scene's target may be 0, since it has nothing to build; the later ones were held
  // above 0 in the loop.
  if (m.buildSource[0] < 0) return Fail(error, "maps.buildSource[0]", "below 0");
  // Written as a negated comparison so that a NaN fails as well; the next tests do the same.
  if (!(m.speed > 0.0f)) return Fail(error, "maps.speed", "not above 0");
  if (!(m.screenHeight > 0.0f)) return Fail(error, "maps.screenHeight", "not above 0");
  if (!(m.screenSize > 0.0f)) return Fail(error, "maps.screenSize", "not above 0");
  // Equal sizes are allowed and simply mean no growth.
  if (!(m.pulseSize >= m.screenSize)) return Fail(error, "maps.pulseSize", "below maps.screenSize");

  const std::size_t skins = ContentLibrary::Skins().size();
  if (!length("shop.needGold", shop.needGold.size(), skins, "skins exist")) return false;
  for (std::size_t i = 0; i < skins; ++i) {
    // The first skin may cost nothing; each later one needs a price above 0.
    if (shop.needGold[i] < 0 || (i > 0 && shop.needGold[i] == 0))
      return Fail(error, "shop." + Entry("needGold", i), std::to_string(shop.needGold[i]) + (i > 0 ? " is not above 0" : " is below 0"));
  }
  if (shop.adGiveGold <= 0) return Fail(error, "shop.adGiveGold", "not above 0");

  // 0 is allowed and 360 is not, so each direction has one way of being written.
  for (std::size_t k = 0; k < luckyRoll.targetAngle.size(); ++k)
    if (!(luckyRoll.targetAngle[k] >= 0.0f && luckyRoll.targetAngle[k] < 360.0f))
      return Fail(error, "luckyRoll." + Entry("targetAngle", k), "not in 0 ... 360");

  // Every colour list needs at least one entry, the general one as well as each scene's.
  if (effects.randomColorList.empty()) return Fail(error, "effects.randomColorList", "an empty list");
  for (std::size_t k = 0; k < effects.Map.size(); ++k)
    if (effects.Map[k].empty()) return Fail(error, "effects.Map" + std::to_string(k + 1), "an empty list");

  // rfind from position 0 tests the beginning only. The prefix is 8 characters long, so the size
  // test asks for something after it.
  if (services.dateUrl.rfind("https://", 0) != 0 || services.dateUrl.size() <= 8)
    return Fail(error, "services.dateUrl", "expected an https:// address");
  return true;
}

}  // namespace game
