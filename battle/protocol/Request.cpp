/*
 * Turns a message text into a Request and gives handlers checked access to its fields. Parse first
 * tries the plain sendFrame form and falls back to the full JSON parser, then checks id and op.
 * FieldReader collects errors instead of stopping: a failed read records its reason through Fail
 * and returns a substitute, so values may be used only once Ok() has been checked after the last
 * read.
 */
#include "battle/protocol/Request.h"

#include "battle/protocol/PlainMessages.h"

namespace battle {

using nlohmann::json;

std::optional<Request> Request::Parse(std::string_view text, std::string& error) {
  Request plain;
  // On this path `body` stays null and `frameData` is a view into `text`, so the message buffer
  // must outlive the Request.
  if (ReadPlainSendFrame(text, plain.id, plain.frameData)) {
    plain.op = "sendFrame";
    plain.plainFrame = true;
    return plain;
  }
  // With exceptions off, malformed text yields a discarded value, tested next.
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  auto id = j.find("id");
  // The order matters: presence and type are settled before the value is read. Zero is refused,
  // and 2^53 itself is the largest id allowed.
  if (id == j.end() || !id->is_number_unsigned() || id->get<uint64_t>() == 0 ||
      id->get<uint64_t>() > (uint64_t{1} << 53)) {
    error = "\"id\" must be a positive integer";
    return std::nullopt;
  }
  auto op = j.find("op");
  if (op == j.end() || !op->is_string() || op->get_ref<const std::string&>().size() > 32) {
    error = "\"op\" must be a short string";
    return std::nullopt;
  }
  Request r;
  r.id = id->get<uint64_t>();
  r.op = op->get<std::string>();
  // The move comes last because `id` and `op` are iterators into `j`.
  r.body = std::move(j);
  return r;
}

void FieldReader::Fail(std::string reason) {
  // The reason must not be empty, since Ok() takes an empty error_ to mean success.
  if (error_.empty()) error_ = std::move(reason);
}

// An absent optional field gives an empty string without an error, but one that is present with
// the wrong type, null included, still fails. The limit counts bytes, so a two-byte UTF-8
// character counts twice.
std::string FieldReader::String(const char* key, size_t maxBytes, bool required) {
  auto it = object_.find(key);
  if (it == object_.end()) {
    if (required) Fail(std::string("missing \"") + key + "\"");
    return {};
  }
  if (!it->is_string()) {
    Fail(std::string("\"") + key + "\" must be a string");
    return {};
  }
  const auto& s = it->get_ref<const std::string&>();
  if (s.size() > maxBytes) {
    Fail(std::string("\"") + key + "\" is longer than " + std::to_string(maxBytes) + " bytes");
    return {};
  }
  return s;
}

int64_t FieldReader::Int(const char* key, int64_t min, int64_t max, std::optional<int64_t> fallback) {
  auto it = object_.find(key);
  if (it == object_.end()) {
    // The fallback is returned as given, without a check against min and max.
    if (fallback) return *fallback;
    Fail(std::string("missing \"") + key + "\"");
    return min;
  }
  bool inRange = false;
  int64_t v = min;
  if (it->is_number_unsigned()) {
    uint64_t u = it->get<uint64_t>();
    // The upper bound is compared before the cast: with max 10, the value 2^64 - 1 fails here
    // instead of becoming -1.
    inRange = u <= static_cast<uint64_t>(max) && static_cast<int64_t>(u) >= min;
    v = static_cast<int64_t>(u);
  } else if (it->is_number_integer()) {
    v = it->get<int64_t>();
    inRange = v >= min && v <= max;
  }
  if (!inRange) {
    Fail(std::string("\"") + key + "\" must be an integer from " + std::to_string(min) + " to " +
         std::to_string(max));
    return min;
  }
  return v;
}

uint64_t FieldReader::UInt64(const char* key) {
  auto it = object_.find(key);
  if (it == object_.end() || !it->is_number_unsigned()) {
    Fail(std::string("\"") + key + "\" must be an unsigned integer");
    return 0;
  }
  return it->get<uint64_t>();
}

bool FieldReader::Bool(const char* key, bool fallback) {
  auto it = object_.find(key);
  if (it == object_.end()) return fallback;
  if (!it->is_boolean()) {
    Fail(std::string("\"") + key + "\" must be true or false");
    return fallback;
  }
  return it->get<bool>();
}

// Null means either absent or wrong; only the second, or a missing required field, sets the error.
// The pointer refers into the object being read and must not outlive it.
const json* FieldReader::Object(const char* key, bool required) {
  auto it = object_.find(key);
  if (it == object_.end()) {
    if (required) Fail(std::string("missing \"") + key + "\"");
    return nullptr;
  }
  if (!it->is_object()) {
    Fail(std::string("\"") + key + "\" must be an object");
    return nullptr;
  }
  return &*it;
}

}  // namespace battle
