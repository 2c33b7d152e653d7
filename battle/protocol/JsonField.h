// Reading one field of a message from the other end, where a field of the wrong type is the sender's fault:
// the fallback is returned instead, and nothing throws.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace battle {

// The string `key` of `j`, or `fallback` when it is missing or not a string (or `j` is not an object).
std::string StringField(const nlohmann::json& j, const char* key, const std::string& fallback = {});
// The integer `key` of `j` when it fits 32 bits, else `fallback`.
int IntField(const nlohmann::json& j, const char* key, int fallback);
// The unsigned integer `key` of `j`, else `fallback`.
uint64_t UnsignedField(const nlohmann::json& j, const char* key, uint64_t fallback);

}  // namespace battle
