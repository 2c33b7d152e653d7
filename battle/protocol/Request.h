// A client request as the server reads it: the envelope ({"id", "op"}) is checked here, the fields of each
// operation through FieldReader, so every handler meets only values of the right type and size.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace battle {

struct Request {
  uint64_t id = 0;  // 1 to 2^53 (exact in every JSON reader)
  std::string op;
  nlohmann::json body;  // the whole object (null for a plain sendFrame)
  // A sendFrame in its plain form is not parsed into `body`: its text points into the message read.
  bool plainFrame = false;
  std::string_view frameData;

  // Parses one message. On failure returns nullopt and sets error to a short reason.
  static std::optional<Request> Parse(std::string_view text, std::string& error);
};

// Typed access to the fields of one request object; the first failure is kept and later reads return
// defaults, so a handler reads all its fields and then checks Ok() once.
class FieldReader {
 public:
  explicit FieldReader(const nlohmann::json& object) : object_(object) {}

  std::string String(const char* key, size_t maxBytes, bool required = true);
  int64_t Int(const char* key, int64_t min, int64_t max, std::optional<int64_t> fallback = std::nullopt);
  uint64_t UInt64(const char* key);
  bool Bool(const char* key, bool fallback);
  const nlohmann::json* Object(const char* key, bool required = true);

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(std::string reason);

 private:
  const nlohmann::json& object_;
  std::string error_;
};

}  // namespace battle
