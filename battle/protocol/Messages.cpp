#include "battle/protocol/Messages.h"

namespace battle {

using nlohmann::json;

std::string RequestText(uint64_t id, const char* op, json fields) {
  fields["id"] = id;
  fields["op"] = op;
  // A player's name or status may hold bytes that are not UTF-8; replace them rather than throw on the
  // client's I/O thread.
  return fields.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ReplyText(uint64_t id, int code, json fields) {
  fields["reply"] = id;
  fields["code"] = code;
  // Replies may echo text the client sent; replace rather than throw on bytes that are not UTF-8.
  return fields.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ErrorText(uint64_t id, int code, const std::string& reason) {
  return ReplyText(id, code, json{{"error", reason}});
}

std::string EventText(const char* event, json fields) {
  fields["event"] = event;
  return fields.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace battle
