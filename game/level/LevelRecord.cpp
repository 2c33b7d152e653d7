/*
 * Turns a level's three texts into numbers, or into the first fault met. ReadList cuts a text into
 * items and ReadPair cuts an item into two integers; a take callback then judges the pair and
 * stores it, an empty message meaning it was kept. The texts are read in a fixed order, cubes,
 * targets, steps, because a binding target is measured against the cubes already read. A fault
 * ends the reading, so the caller gets a complete record or none.
 */
#include "game/level/LevelRecord.h"

#include "game/level/ListText.h"
#include "game/level/ParseInt.h"

#include <algorithm>

namespace game {

namespace {

std::string Range(int value, int from, int to) {
  return std::to_string(value) + " not in " + std::to_string(from) + ".." + std::to_string(to);
}

bool IsTargetValue(int v) {
  // The binding mark is let through before the range test, which would refuse -1. For other values
  // v & (v - 1) clears the lowest set bit, which leaves 0 for a power of two: 16 & 15 is 0, but 24
  // & 23 is 16, so 24 is refused.
  if (v == LevelRecord::kBindingTarget) return true;
  return v >= LevelRecord::kMinTargetValue && v <= LevelRecord::kMaxTargetValue && (v & (v - 1)) == 0;
}

// Reads the two integer fields of one list item, `first` and `second` split at `separator`; false with
// `message` set when the item does not have them.
bool ReadPair(std::string_view item, char separator, const char* first, const char* second, int& a, int& b,
              std::string& message) {
  if (ListText::IsBlank(item)) {
    message = "empty item";
    return false;
  }
  const auto fields = ListText::Split(item, separator);
  const auto x = ParseInt(fields[0]);
  // Judged before the fields are counted, so a lone "abc" is reported as not an integer rather
  // than as lacking its second number.
  if (!x) {
    message = std::string(first) + " " + LevelError::Quote(fields[0]) + " is not an integer";
    return false;
  }
  if (fields.size() < 2) {
    message = std::string("no ") + second + " (an item is " + first + separator + second + ")";
    return false;
  }
  const auto y = ParseInt(fields[1]);
  if (!y) {
    message = std::string(second) + " " + LevelError::Quote(fields[1]) + " is not an integer";
    return false;
  }
  // Written only once both numbers are good. Fields past the second are not looked at: "8,3,7"
  // reads as 8 and 3.
  a = *x;
  b = *y;
  return true;
}

// Reads a list of two-number items, each split at `fieldSeparator` into `first` and `second`. `take(item,
// a, b)` keeps an item and returns "", or returns why it is rejected; the first fault stops the list.
template <class Take>
bool ReadList(const char* field, const std::string& text, char separator, char fieldSeparator, const char* first,
              const char* second, Take take, LevelError& error) {
  if (ListText::IsBlank(text)) {
    error = LevelError::AtText(field, text, "empty list");
    return false;
  }
  const auto items = ListText::Split(text, separator);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    int a = 0;
    int b = 0;
    std::string message;
    // take sees only a well-formed pair; otherwise ReadPair's own message stands, and the one test
    // below handles both kinds of fault.
    if (ReadPair(items[i], fieldSeparator, first, second, a, b, message)) message = take(n, a, b);
    if (!message.empty()) {
      error = {field, n, std::string(items[i]), message};
      return false;
    }
  }
  return true;
}

// The column is judged before the code, so "7,20" is reported for its column. The item number is
// stored with the cube so that later checks can still name it.
std::string TakeCube(int item, int code, int column, std::vector<LevelCube>& cubes) {
  if (column < 1 || column > LevelRecord::kColumns) return "column " + Range(column, 1, LevelRecord::kColumns);
  const auto decoded = CubeCode::Of(code);
  if (!decoded) {
    return "code " + std::to_string(code) + " is neither a cube value (a power of two 2.." +
           std::to_string(CubeCode::kMaxCubeValue) + ") nor an obstacle code (10000 or more)";
  }
  cubes.push_back({item, *decoded, column});
  return "";
}

// Keeps a target only if its value is new to the list: "8x2,16x1,8x3" fails at item 3 with "value
// 8 named twice (items 1 and 3)".
std::string TakeTarget(int item, int value, int count, int bindings, std::vector<LevelTarget>& targets) {
  if (!IsTargetValue(value)) {
    return "value " + std::to_string(value) + " is neither a power of two 8..65536 nor -1 (a binding)";
  }
  if (count < 1 || count > LevelRecord::kMaxCount) return "count " + Range(count, 1, LevelRecord::kMaxCount);
  const auto same =
      std::find_if(targets.begin(), targets.end(), [&](const LevelTarget& t) { return t.value == value; });
  if (same != targets.end()) {
    return "value " + std::to_string(value) + " named twice (items " + std::to_string(same->item) + " and " +
           std::to_string(item) + ")";
  }
  if (value == LevelRecord::kBindingTarget && count > bindings) {
    return std::to_string(count) + (count == 1 ? " binding" : " bindings") + " to collect, but the cubes carry " +
           std::to_string(bindings);
  }
  targets.push_back({item, value, count});
  return "";
}

bool ParseSteps(const std::string& text, int& steps, LevelError& error) {
  const auto v = ParseInt(text);
  if (!v) {
    error = LevelError::AtText("e_step", text, "not an integer");
    return false;
  }
  if (*v < 1 || *v > LevelRecord::kMaxSteps) {
    error = LevelError::AtText("e_step", text, Range(*v, 1, LevelRecord::kMaxSteps));
    return false;
  }
  steps = *v;
  return true;
}

}  // namespace

std::optional<LevelRecord> LevelRecord::Parse(const LvData& level, LevelError& error) {
  LevelRecord r;
  const auto cube = [&](int item, int code, int column) { return TakeCube(item, code, column, r.cubes); };
  if (!ReadList("e_cubedata", level.e_cubedata, kCubeSeparator, kCubeFieldSeparator, "code", "column", cube, error)) {
    return std::nullopt;
  }
  // Must follow the whole cube list: on an empty list it would be 0 and every binding target would
  // be turned down.
  const int bindings = r.Bindings();
  const auto target = [&](int item, int value, int count) {
    return TakeTarget(item, value, count, bindings, r.targets);
  };
  if (!ReadList("e_aim", level.e_aim, kTargetSeparator, kTargetFieldSeparator, "value", "count", target, error)) {
    return std::nullopt;
  }
  if (!ParseSteps(level.e_step, r.steps, error)) return std::nullopt;
  return r;
}

int LevelRecord::Bindings() const {
  return static_cast<int>(
      std::count_if(cubes.begin(), cubes.end(), [](const LevelCube& c) { return c.code.haveKunBang; }));
}

// The largest value starts at 0, so a level with only a binding target counts as below 16: -1x2
// gives "-1", "16", "32", "64". A lone 16x1 gives "16", "32", "64".
std::vector<std::string> LevelRecord::Exclusions() const {
  std::vector<std::string> out;
  int largest = 0;
  for (const LevelTarget& t : targets) {
    out.push_back(std::to_string(t.value));
    largest = std::max(largest, t.value);
  }
  if (largest < 16) {
    out.insert(out.end(), {"16", "32"});
  } else if (largest < 32) {
    out.push_back("32");
  }
  out.push_back("64");
  return out;
}

}  // namespace game
