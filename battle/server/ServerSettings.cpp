/*
 * Settings come from a JSON file, with more games and the Redis password optionally added from
 * environment variables. FromFile refuses unknown keys, wrong types and numbers out of range by
 * throwing SettingsError, and leaves the defaults of keys that are absent. Validate then checks
 * the rules that span several fields or apply however the settings were filled in, and returns a
 * message instead of throwing. Server::Start calls it, so the environment additions must be made
 * before that.
 */
#include "battle/server/ServerSettings.h"

#include "battle/protocol/Identity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace battle {

using nlohmann::json;

namespace {

// Line breaks are stripped from the end only, spaces and tabs from both ends. This removes the
// newline that usually ends a key file.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

std::string ReadSecretFile(const std::filesystem::path& path, const char* what = "secret key") {
  std::ifstream in(path);
  if (!in) throw SettingsError(std::string("cannot read ") + what + " file " + path.string());
  std::stringstream ss;
  ss << in.rdbuf();
  return Trim(ss.str());
}

template <typename T>
void ReadInt(const json& j, const char* key, T& out, int64_t min, int64_t max) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_number_integer()) throw SettingsError(std::string("\"") + key + "\" must be an integer");
  int64_t v = it->get<int64_t>();
  // Checked at 64 bits, before the cast to T could cut the value down. An unsigned number too big
  // for int64_t turns negative here and fails the minimum, since the minimums passed in this file
  // are zero or more.
  if (v < min || v > max)
    throw SettingsError(std::string("\"") + key + "\" must be from " + std::to_string(min) + " to " +
                        std::to_string(max));
  out = static_cast<T>(v);
}

void ReadString(const json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_string()) throw SettingsError(std::string("\"") + key + "\" must be a string");
  out = it->get<std::string>();
}

// Reads one game, whose key may stand in the file itself, in a separate file or in an environment
// variable. The form of the id and of the key is left to Validate.
GameKey ReadGame(const json& g, const std::filesystem::path& base) {
  if (!g.is_object()) throw SettingsError("each entry of \"games\" must be an object");
  // A misspelt key stops the load here instead of being ignored.
  for (auto& [k, v] : g.items())
    if (k != "game_id" && k != "secret_key" && k != "secret_key_file" && k != "secret_key_env")
      throw SettingsError("unknown key \"" + k + "\" in a \"games\" entry");
  GameKey key;
  ReadString(g, "game_id", key.gameId);
  int sources = 0;
  if (g.contains("secret_key")) {
    ReadString(g, "secret_key", key.secretKey);
    ++sources;
  }
  if (g.contains("secret_key_file")) {
    std::string file;
    ReadString(g, "secret_key_file", file);
    std::filesystem::path p(file);
    key.secretKey = ReadSecretFile(p.is_relative() ? base / p : p);
    ++sources;
  }
  if (g.contains("secret_key_env")) {
    std::string var;
    ReadString(g, "secret_key_env", var);
    const char* value = std::getenv(var.c_str());
    if (!value) throw SettingsError("environment variable " + var + " (secret key of " + key.gameId + ") is not set");
    key.secretKey = Trim(value);
    ++sources;
  }
  // Each source present adds one, so giving none (0) or two (2) is refused rather than letting the
  // last one read win.
  if (sources != 1)
    throw SettingsError("game " + key.gameId + " needs exactly one of secret_key, secret_key_file, secret_key_env");
  return key;
}

}  // namespace

ServerSettings ServerSettings::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SettingsError("cannot read settings file " + file.string());
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value and gets a
  // message naming the file.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) throw SettingsError("settings file " + file.string() + " is not valid JSON");
  if (!j.is_object()) throw SettingsError("settings file " + file.string() + " must hold a JSON object");

  // A new setting must be added here as well as read below, or files that use it are refused.
  static const std::set<std::string> known = {
      "address", "port", "threads", "frame_rate", "grace_seconds", "frame_history", "room_types",
      "max_message_bytes", "max_frame_data_bytes", "requests_per_second", "max_rooms", "max_connections",
      "connections_per_open_id", "idle_timeout_seconds", "login_timeout_seconds", "clock_skew_seconds",
      "nonce_capacity", "max_queued_bytes", "games", "tls_certificate", "tls_private_key", "redis",
      "redis_password_file", "redis_password_env", "public_address", "node_id", "heartbeat_seconds"};
  for (auto& [k, v] : j.items())
    if (!known.count(k)) throw SettingsError("unknown key \"" + k + "\" in " + file.string());

  ServerSettings s;
  auto base = file.parent_path();
  ReadString(j, "address", s.address);
  ReadInt(j, "port", s.port, 0, 65535);
  ReadInt(j, "threads", s.threads, 0, 1024);
  ReadInt(j, "frame_rate", s.frameRate, 1, 120);
  ReadInt(j, "grace_seconds", s.graceSeconds, 0, 3600);
  ReadInt(j, "frame_history", s.frameHistory, 0, 100000);
  ReadInt(j, "max_message_bytes", s.maxMessageBytes, 1024, 16 << 20);
  ReadInt(j, "max_frame_data_bytes", s.maxFrameDataBytes, 1, 16 << 20);
  ReadInt(j, "requests_per_second", s.requestsPerSecond, 1, 100000);
  ReadInt(j, "max_rooms", s.maxRooms, 1, 10000000);
  ReadInt(j, "max_connections", s.maxConnections, 1, 10000000);
  ReadInt(j, "connections_per_open_id", s.connectionsPerOpenId, 1, 1000);
  ReadInt(j, "idle_timeout_seconds", s.idleTimeoutSeconds, 1, 86400);
  ReadInt(j, "login_timeout_seconds", s.loginTimeoutSeconds, 1, 3600);
  ReadInt(j, "clock_skew_seconds", s.clockSkewSeconds, 1, 86400);
  ReadInt(j, "nonce_capacity", s.nonceCapacity, 1, 100000000);
  // The limit is 4 GiB; the shift is done on an int64_t because it would overflow a 32-bit int.
  ReadInt(j, "max_queued_bytes", s.maxQueuedBytes, 4096, int64_t{1} << 32);
  if (auto it = j.find("room_types"); it != j.end()) {
    if (!it->is_array()) throw SettingsError("\"room_types\" must be a list of strings");
    // A given list replaces the default types instead of adding to them. An empty list therefore
    // leaves none, which Validate refuses.
    s.roomTypes.clear();
    for (const auto& t : *it) {
      if (!t.is_string()) throw SettingsError("\"room_types\" must be a list of strings");
      s.roomTypes.push_back(t.get<std::string>());
    }
  }
  if (auto it = j.find("games"); it != j.end()) {
    if (!it->is_array()) throw SettingsError("\"games\" must be a list");
    for (const auto& g : *it) s.games.push_back(ReadGame(g, base));
  }
  ReadString(j, "redis", s.redis);
  ReadString(j, "public_address", s.publicAddress);
  ReadString(j, "node_id", s.nodeId);
  ReadInt(j, "heartbeat_seconds", s.heartbeatSeconds, 1, 60);
  if (j.contains("redis_password_file") && j.contains("redis_password_env"))
    throw SettingsError("give one of redis_password_file and redis_password_env");
  if (j.contains("redis_password_file")) {
    std::string passwordFile;
    ReadString(j, "redis_password_file", passwordFile);
    std::filesystem::path p(passwordFile);
    s.redisPassword = ReadSecretFile(p.is_relative() ? base / p : p, "Redis password");
  }
  if (j.contains("redis_password_env")) {
    std::string var;
    ReadString(j, "redis_password_env", var);
    const char* value = std::getenv(var.c_str());
    if (!value) throw SettingsError("environment variable " + var + " (the Redis password) is not set");
    s.redisPassword = Trim(value);
  }
  std::string cert, key;
  ReadString(j, "tls_certificate", cert);
  ReadString(j, "tls_private_key", key);
  // An empty path stays empty instead of turning into the base directory, because Validate and
  // Server::Start take empty to mean no TLS.
  if (!cert.empty()) s.tlsCertificate = std::filesystem::path(cert).is_relative() ? base / cert : std::filesystem::path(cert);
  if (!key.empty()) s.tlsPrivateKey = std::filesystem::path(key).is_relative() ? base / key : std::filesystem::path(key);
  return s;
}

// Adds to the games already read from the file, so one named in both places shows up in Validate
// as configured twice. An unset or empty variable adds nothing.
void ServerSettings::AddGamesFromEnvironment() {
  const char* value = std::getenv("CUBESHOT_BATTLE_GAMES");
  if (!value || !*value) return;
  std::stringstream ss(value);
  std::string entry;
  while (std::getline(ss, entry, ',')) {
    entry = Trim(entry);
    // Blank entries are skipped, so a trailing comma does no harm.
    if (entry.empty()) continue;
    auto colon = entry.find(':');
    if (colon == std::string::npos)
      throw SettingsError("CUBESHOT_BATTLE_GAMES entries must read gameid:secretkey");
    // Splits at the first colon, and whatever follows it, further colons included, becomes the
    // key. Only the ends of the entry were trimmed, so spaces around the colon stay in.
    games.push_back({entry.substr(0, colon), entry.substr(colon + 1)});
  }
}

// Stops at the first problem found. The frame rate is checked again because settings filled in by
// code do not pass through FromFile.
std::string ServerSettings::Validate() const {
  if (address.empty()) return "the listen address is empty";
  if (frameRate < 1 || frameRate > 120) return "frame rate must be from 1 to 120";
  if (games.empty())
    return "no game is configured: give \"games\" in the settings file or set CUBESHOT_BATTLE_GAMES";
  std::set<std::string> ids;
  for (const auto& g : games) {
    if (!IsValidGameId(g.gameId))
      return "game id \"" + g.gameId + "\" is malformed (three lowercase letters, '-', eight lowercase letters or digits)";
    // The key itself is never echoed, only its game.
    if (!IsValidSecretKey(g.secretKey)) return "the secret key of game " + g.gameId + " is not 40 lowercase hex digits";
    // insert reports false for an id that is already in the set.
    if (!ids.insert(g.gameId).second) return "game " + g.gameId + " is configured twice";
  }
  if (roomTypes.empty()) return "no room type is configured";
  for (const auto& t : roomTypes)
    if (t.empty() || t.size() > 32) return "room types must be 1 to 32 characters";
  // The rest of the message around the frame data needs space too: with max_message_bytes at 1024,
  // frame data may be at most 768 bytes.
  if (maxFrameDataBytes + 256 > maxMessageBytes) return "max_frame_data_bytes must leave 256 bytes of max_message_bytes";
  if (tlsCertificate.empty() != tlsPrivateKey.empty())
    return "give both tls_certificate and tls_private_key, or neither";
  if (!redis.empty() && redis.find(':') == std::string::npos) return "redis must read host:port";
  if (!publicAddress.empty() && publicAddress.find(':') == std::string::npos)
    return "public_address must read host:port";
  // An empty id passes, as StartCluster then falls back to the public address.
  if (nodeId.find_first_of("| \n") != std::string::npos || nodeId.size() > 64)
    return "node_id must be at most 64 characters without spaces or '|'";
  return {};
}

void ServerSettings::AddRedisPasswordFromEnvironment() {
  const char* value = std::getenv("CUBESHOT_BATTLE_REDIS_PASSWORD");
  // A password from the settings file wins over this variable.
  if (redisPassword.empty() && value) redisPassword = Trim(value);
}

int ServerSettings::ThreadCount() const {
  if (threads > 0) return threads;
  // hardware_concurrency may return 0 when the number is unknown, so at least one thread is used.
  return std::max(1u, std::thread::hardware_concurrency());
}

int ServerSettings::HistoryFrames() const {
  if (frameHistory > 0) return frameHistory;
  // By default the history spans the grace period plus five seconds, so a client that returns in
  // time can still fetch what it missed. At 30 Hz with 60 seconds of grace that is 30 * 65 = 1950
  // frames; at 1 Hz with no grace the product is 5, and the floor of 64 applies.
  return std::max(64, frameRate * (graceSeconds + 5));
}

}  // namespace battle
