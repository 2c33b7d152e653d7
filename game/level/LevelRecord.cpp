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
  a = *x;
  b = *y;
  return true;
}

bool ParseCubes(const std::string& text, std::vector<LevelCube>& cubes, LevelError& error) {
  const char* field = "e_cubedata";
  if (ListText::IsBlank(text)) {
    error = LevelError::AtText(field, text, "empty list");
    return false;
  }
  const auto items = ListText::Split(text, LevelRecord::kCubeSeparator);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    int code = 0;
    int column = 0;
    std::string message;
    if (ReadPair(items[i], LevelRecord::kCubeFieldSeparator, "code", "column", code, column, message)) {
      const auto decoded = CubeCode::Of(code);
      if (column < 1 || column > LevelRecord::kColumns) {
        message = "column " + Range(column, 1, LevelRecord::kColumns);
      } else if (!decoded) {
        message = "code " + std::to_string(code) + " is neither a cube value (a power of two 2.." +
                  std::to_string(CubeCode::kMaxCubeValue) + ") nor an obstacle code (10000 or more)";
      } else {
        cubes.push_back({n, *decoded, column});
        continue;
      }
    }
    error = {field, n, std::string(items[i]), message};
    return false;
  }
  return true;
}

bool ParseTargets(const std::string& text, int bindings, std::vector<LevelTarget>& targets, LevelError& error) {
  const char* field = "e_aim";
  if (ListText::IsBlank(text)) {
    error = LevelError::AtText(field, text, "empty list");
    return false;
  }
  const auto items = ListText::Split(text, LevelRecord::kTargetSeparator);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    int value = 0;
    int count = 0;
    std::string message;
    if (ReadPair(items[i], LevelRecord::kTargetFieldSeparator, "value", "count", value, count, message)) {
      const auto same = std::find_if(targets.begin(), targets.end(), [&](const LevelTarget& t) { return t.value == value; });
      if (!IsTargetValue(value)) {
        message = "value " + std::to_string(value) + " is neither a power of two 8..65536 nor -1 (a binding)";
      } else if (count < 1 || count > LevelRecord::kMaxCount) {
        message = "count " + Range(count, 1, LevelRecord::kMaxCount);
      } else if (same != targets.end()) {
        message = "value " + std::to_string(value) + " named twice (items " + std::to_string(same->item) +
                  " and " + std::to_string(n) + ")";
      } else if (value == LevelRecord::kBindingTarget && count > bindings) {
        message = std::to_string(count) + (count == 1 ? " binding" : " bindings") +
                  " to collect, but the cubes carry " + std::to_string(bindings);
      } else {
        targets.push_back({n, value, count});
        continue;
      }
    }
    error = {field, n, std::string(items[i]), message};
    return false;
  }
  return true;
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
  if (!ParseCubes(level.e_cubedata, r.cubes, error)) return std::nullopt;
  if (!ParseTargets(level.e_aim, r.Bindings(), r.targets, error)) return std::nullopt;
  if (!ParseSteps(level.e_step, r.steps, error)) return std::nullopt;
  return r;
}

int LevelRecord::Bindings() const {
  return static_cast<int>(std::count_if(cubes.begin(), cubes.end(), [](const LevelCube& c) { return c.code.haveKunBang; }));
}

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
