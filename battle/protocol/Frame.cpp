#include "battle/protocol/Frame.h"

namespace battle {

using nlohmann::json;

json ToJson(const Frame& f) {
  json items = json::array();
  for (const auto& it : f.items) items.push_back(json{{"playerId", it.playerId}, {"data", it.data}});
  return json{{"id", f.id}, {"time", f.time}, {"items", std::move(items)}};
}

bool FromJson(const json& j, Frame& out) {
  if (!j.is_object()) return false;
  auto id = j.find("id");
  auto time = j.find("time");
  auto items = j.find("items");
  if (id == j.end() || !id->is_number_unsigned() || time == j.end() || !time->is_number_integer() ||
      items == j.end() || !items->is_array())
    return false;
  Frame f;
  f.id = id->get<uint64_t>();
  f.time = time->get<int64_t>();
  for (const auto& item : *items) {
    if (!item.is_object()) return false;
    auto pid = item.find("playerId");
    auto data = item.find("data");
    if (pid == item.end() || !pid->is_string() || data == item.end() || !data->is_string()) return false;
    f.items.push_back({pid->get<std::string>(), data->get<std::string>()});
  }
  out = std::move(f);
  return true;
}

}  // namespace battle
