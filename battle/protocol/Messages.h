// Builders of the three message shapes (see Wire.h), used by both ends so the envelope is written once.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace battle {

// {"id": id, "op": op, ...fields}
std::string RequestText(uint64_t id, const char* op, nlohmann::json fields = nlohmann::json::object());
// {"reply": id, "code": code, ...fields}
std::string ReplyText(uint64_t id, int code, nlohmann::json fields = nlohmann::json::object());
// {"reply": id, "code": code, "error": reason}
std::string ErrorText(uint64_t id, int code, const std::string& reason);
// {"event": event, ...fields}
std::string EventText(const char* event, nlohmann::json fields = nlohmann::json::object());

}  // namespace battle
