/*
 * Reads the level table from JSON and hands it out only if every level holds. LoadFile reads the
 * bytes and passes them to Parse, where a fault of the document as a whole ends the load with one
 * error, while faults of single levels are collected so that one run reports many. Each level goes
 * through LevelFault: duplicate keys seen during the parse, JSON shape, record syntax, then the
 * caller's rules, stopping at the first fault.
 */
#include "game/level/LevelLoader.h"

#include "game/level/LevelRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace game {

namespace {

using nlohmann::json;

constexpr const char* kLevels = "levels";
constexpr const char* kTextFields[] = {"e_cubedata", "e_aim", "e_step"};
constexpr const char* kNote = "note";

// A JSON object keeps the last of two equal keys, which would hide a fault; this watches the parse for
// them. Depth 1 is the table's own fields, depth 2 the entries of "levels", depth 3 a level's fields.
class DuplicateKeys {
 public:
  std::optional<std::string> table;        // a field of the table named twice
  std::map<int, std::string> levelFields;  // level number: its first field named twice

  // Called by the parser for its events; returning true keeps the value in the document. open_
  // holds one set of names per open object, so two levels may use the same names.
  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        Element(depth);
        open_.emplace_back();
        break;
      case json::parse_event_t::object_end:
        open_.pop_back();
        break;
      case json::parse_event_t::array_start:
        Element(depth);
        break;
      case json::parse_event_t::value:
        Element(depth);
        break;
      case json::parse_event_t::key:
        Key(depth, parsed.get<std::string>());
        break;
      case json::parse_event_t::array_end:
        break;
    }
    return true;
  }

 private:
  void Element(int depth) {
    // An entry counts whether it is an object or not, so level_ matches the position in the array,
    // from 1.
    if (depth == 2) ++level_;
  }

  void Key(int depth, const std::string& key) {
    if (depth == 1) {
      tableKey_ = key;
      // Entries under another table field would count too, so a new field starts over at 0.
      level_ = 0;
    }
    if (open_.empty() || open_.back().insert(key).second) return;
    const std::string twice = "field \"" + key + "\" twice";
    if (depth == 1 && !table) table = twice;
    if (depth >= 3 && tableKey_ == kLevels) levelFields.emplace(level_, twice);
  }

  std::vector<std::set<std::string>> open_;
  std::string tableKey_;
  int level_ = 0;
};

// The fault of one level's JSON shape: an object of the three texts and an optional note, nothing else.
std::optional<std::string> ShapeFault(const json& level) {
  if (!level.is_object()) return "not an object";
  for (const auto& [key, value] : level.items()) {
    const bool known =
        key == kNote || std::find(std::begin(kTextFields), std::end(kTextFields), key) != std::end(kTextFields);
    if (!known) return "unknown field " + LevelError::Quote(key);
    if (!value.is_string()) return key + " is not a text";
  }
  // Checked after the loop, so an unknown or non-text field is reported ahead of a missing one.
  for (const char* field : kTextFields) {
    if (!level.contains(field)) return std::string("no ") + field;
  }
  return std::nullopt;
}

// Needs a level that ShapeFault has passed: looking up a missing key in a const json is undefined.
LvData ToLvData(const json& level) {
  LvData lv;
  lv.e_cubedata = level["e_cubedata"].get<std::string>();
  lv.e_aim = level["e_aim"].get<std::string>();
  lv.e_step = level["e_step"].get<std::string>();
  if (level.contains(kNote)) lv.note = level[kNote].get<std::string>();
  return lv;
}

// The first fault of level `number`, or nothing when it holds.
std::optional<std::string> LevelFault(const json& level, int number, const DuplicateKeys& duplicates,
                                      const LevelRules& rules, LvData& out) {
  // Comes first because the parsed object has already lost one of the two values, and the checks
  // below can't see that.
  if (const auto it = duplicates.levelFields.find(number); it != duplicates.levelFields.end()) return it->second;
  if (auto shape = ShapeFault(level)) return shape;
  out = ToLvData(level);
  LevelError error;
  const auto record = LevelRecord::Parse(out, error);
  if (!record) return error.Text();
  if (const auto ruled = rules.Check(out, *record)) return ruled->Text();
  return std::nullopt;
}

LevelLoad Reject(std::string_view source, const std::string& message) {
  LevelLoad load;
  load.errors.push_back(std::string(source) + ": " + message);
  return load;
}

std::string WithoutExceptionId(const char* what) {
  std::string s = what;
  if (!s.empty() && s.front() == '[') {
    // "[json.exception.parse_error.101] parse error ..." loses the bracket and the space after it.
    const auto end = s.find("] ");
    if (end != std::string::npos) s.erase(0, end + 2);
  }
  return s;
}

}  // namespace

LevelLoad LevelLoader::Parse(std::string_view text, std::string_view source, const LevelRules& rules) {
  DuplicateKeys duplicates;
  json doc;
  try {
    // Passed by std::ref because the callback is stored by value: a copy would collect the
    // duplicates and leave this object empty.
    doc = json::parse(text.begin(), text.end(), std::ref(duplicates));
  } catch (const json::exception& e) {
    return Reject(source, "not JSON: " + WithoutExceptionId(e.what()));
  }
  if (!doc.is_object()) return Reject(source, "not an object {\"levels\": [...]}");
  if (duplicates.table) return Reject(source, *duplicates.table);
  for (const auto& [key, value] : doc.items()) {
    if (key != kLevels) return Reject(source, "unknown field " + LevelError::Quote(key));
  }
  const auto levels = doc.find(kLevels);
  if (levels == doc.end() || !levels->is_array()) return Reject(source, "no \"levels\" list");
  if (levels->empty()) return Reject(source, "no levels");

  LevelLoad load;
  LevelData table;
  std::size_t bad = 0;
  for (std::size_t i = 0; i < levels->size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    LvData lv;
    if (const auto fault = LevelFault((*levels)[i], number, duplicates, rules, lv)) {
      // bad counts past kMaxErrors while the list stops there; the difference goes into the
      // closing line.
      if (++bad <= kMaxErrors) {
        load.errors.push_back(std::string(source) + ": level " + std::to_string(number) + ": " + *fault);
      }
      continue;
    }
    table.levelData.push_back(std::move(lv));
  }
  if (bad > kMaxErrors) {
    load.errors.push_back(std::string(source) + ": " + std::to_string(bad - kMaxErrors) + " more levels with faults");
  }
  // Faulty levels were left out above, which shifts the later ones, so the table is passed on only
  // when there are none; entry i is then level i + 1.
  if (bad == 0) load.table = std::move(table);
  return load;
}

LevelLoad LevelLoader::LoadFile(const std::string& path, const LevelRules& rules) {
  std::error_code ec;
  // On some platforms a folder opens as a stream and fails only on reading, so it is caught first.
  // With ec a missing path doesn't throw and falls to the open error below.
  if (std::filesystem::is_directory(path, ec)) return Reject(path, "cannot read: a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Reject(path, std::string("cannot read: ") + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Reject(path, "cannot read");
  return Parse(text.str(), path, rules);
}

}  // namespace game
