/*
 * Reads single fields from a JSON value that may have any shape. Each reader looks the key up
 * through Find and returns the fallback unless the value has exactly the wanted type, with no
 * conversion from text or fractions.
 */
#include "battle/protocol/JsonField.h"

#include <limits>

namespace battle {

namespace {

// The pointer refers into `j`, so it is valid only while `j` lives unchanged.
const nlohmann::json* Find(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

}  // namespace

std::string StringField(const nlohmann::json& j, const char* key, const std::string& fallback) {
  const nlohmann::json* v = Find(j, key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

int IntField(const nlohmann::json& j, const char* key, int fallback) {
  const nlohmann::json* v = Find(j, key);
  if (!v) return fallback;
  // Unsigned values are tested first because is_number_integer holds for them too. Read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range check; here it gives the
  // fallback.
  if (v->is_number_unsigned()) {
    const uint64_t u = v->get<uint64_t>();
    return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : fallback;
  }
  if (v->is_number_integer()) {
    const int64_t i = v->get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                         : fallback;
  }
  return fallback;
}

uint64_t UnsignedField(const nlohmann::json& j, const char* key, uint64_t fallback) {
  const nlohmann::json* v = Find(j, key);
  return v && v->is_number_unsigned() ? v->get<uint64_t>() : fallback;
}

}  // namespace battle
