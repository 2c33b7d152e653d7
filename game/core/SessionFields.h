// The controller's session fields by name, for the outside: the report's "session" section lists them and
// the input script's "set" event writes them. One line per field in SessionFields.cpp; a field of a later
// subsystem that a test or a bug report needs is added there. Whole numbers, numbers and switches can be
// written; texts and lists are read only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameManager;

class SessionFields {
 public:
  enum class Type { Bool, Int, Float, Text, TextList };
  struct Field {
    std::string name;
    Type type;
    std::function<nlohmann::json(const GameManager&)> get;
    // Writes a value already checked by Check; empty for a read-only field.
    std::function<void(GameManager&, const nlohmann::json&)> set;
  };

  static const std::vector<Field>& All();
  static const Field* Find(std::string_view name);

  // Whether `value` may be written to the field `name`; false with a message naming what is wrong.
  static bool Check(std::string_view name, const nlohmann::json& value, std::string& error);
  // Writes a checked value.
  static void Set(GameManager& gm, std::string_view name, const nlohmann::json& value);
  // Every field by name, as the report shows them.
  static void Report(const GameManager& gm, nlohmann::json& out);
};

}  // namespace game
