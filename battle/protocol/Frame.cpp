/*
 * Converts a Frame to a JSON object and back, checking field types on the way in. Both FromJson
 * overloads go through ReadFrame, which fills a local Frame and assigns it only after the last
 * item has passed, so a failed read leaves `out` as it was.
 */
#include "battle/protocol/Frame.h"

#include <type_traits>

namespace battle {

using nlohmann::json;

json ToJson(const Frame& f) {
  json items = json::array();
  for (const auto& it : f.items) items.push_back(json{{"playerId", it.playerId}, {"data", it.data}});
  return json{{"id", f.id}, {"time", f.time}, {"items", std::move(items)}};
}

namespace {

// Reads a frame object; `Json` is const json (texts copied) or json (texts moved out).
template <class Json>
bool ReadFrame(Json& j, Frame& out) {
  if (!j.is_object()) return false;
  auto id = j.find("id");
  auto time = j.find("time");
  auto items = j.find("items");
  if (id == j.end() || !id->is_number_unsigned() || time == j.end() || !time->is_number_integer() ||
      items == j.end() || !items->is_array())
    return false;
  Frame f;
  f.id = id->template get<uint64_t>();
  f.time = time->template get<int64_t>();
  f.items.reserve(items->size());
  for (auto& item : *items) {
    if (!item.is_object()) return false;
    auto pid = item.find("playerId");
    auto data = item.find("data");
    if (pid == item.end() || !pid->is_string() || data == item.end() || !data->is_string()) return false;
    if constexpr (std::is_const_v<Json>) {
      f.items.push_back({pid->template get<std::string>(), data->template get<std::string>()});
    } else {
      // Texts of earlier items are already moved out if a later item fails, so `j` may be changed
      // even when the result is false.
      f.items.push_back({std::move(pid->template get_ref<std::string&>()), std::move(data->template get_ref<std::string&>())});
    }
  }
  out = std::move(f);
  return true;
}

}  // namespace

bool FromJson(const json& j, Frame& out) { return ReadFrame(j, out); }

// The named parameter `j` is an lvalue, so `Json` deduces to non-const json and ReadFrame takes
// its moving branch.
bool FromJson(json&& j, Frame& out) { return ReadFrame(j, out); }

}  // namespace battle
