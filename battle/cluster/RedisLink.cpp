/*
 * Sends commands over one hiredis connection and turns each reply into a RedisReply that owns its
 * data. context_ doubles as the up flag: Reconnect sets it, Command uses it, and DropLocked clears
 * it after an I/O failure, until the next Reconnect. mutex_ guards the context, the counters and
 * warned_.
 */
#include "battle/cluster/RedisLink.h"

#include <hiredis/hiredis.h>
#include <spdlog/spdlog.h>

#include <sys/time.h>

namespace battle {

namespace {

timeval ToTimeval(std::chrono::milliseconds ms) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
  return tv;
}

// Status and bulk strings share a kind, so the OK of a SET can be told from a nil. Reply types
// without a case, errors nested in an array among them, stay kNil.
RedisReply Convert(const redisReply* r) {
  RedisReply out;
  switch (r->type) {
    case REDIS_REPLY_INTEGER:
      out.kind = RedisReply::Kind::kInteger;
      out.integer = r->integer;
      break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
      out.kind = RedisReply::Kind::kString;
      out.text.assign(r->str, r->len);
      break;
    case REDIS_REPLY_ARRAY:
      out.kind = RedisReply::Kind::kArray;
      for (size_t i = 0; i < r->elements; ++i) out.items.push_back(Convert(r->element[i]));
      break;
    default:
      break;
  }
  return out;
}

std::string HostOf(const std::string& address) { return address.substr(0, address.rfind(':')); }

// The last colon splits the address: redis:6380 gives port 6380, and no colon gives 6379. Text
// that stoi cannot turn into an int gives 0 instead of an exception.
int PortOf(const std::string& address) {
  auto colon = address.rfind(':');
  try {
    return colon == std::string::npos ? 6379 : std::stoi(address.substr(colon + 1));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

RedisLink::RedisLink(std::string address, std::string password, std::chrono::milliseconds timeout)
    : host_(HostOf(address)), port_(PortOf(address)), password_(std::move(password)), timeout_(timeout) {}

RedisLink::~RedisLink() {
  if (context_) redisFree(context_);
}

bool RedisLink::Up() const {
  std::lock_guard lock(mutex_);
  return context_ != nullptr;
}

uint64_t RedisLink::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

uint64_t RedisLink::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

// The caller holds mutex_. The reason text may point into the context, so it is logged before
// redisFree.
void RedisLink::DropLocked(const char* why) {
  if (context_) {
    if (!warned_) spdlog::warn("battle cluster: Redis at {}:{} unreachable ({})", host_, port_, why);
    warned_ = true;
    redisFree(context_);
    context_ = nullptr;
  }
}

bool RedisLink::Reconnect() {
  std::lock_guard lock(mutex_);
  if (context_) return true;
  redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, ToTimeval(timeout_));
  if (!c || c->err) {
    if (!warned_) spdlog::warn("battle cluster: cannot reach Redis at {}:{}: {}", host_, port_, c ? c->errstr : "no memory");
    warned_ = true;
    if (c) redisFree(c);
    return false;
  }
  // The connect time-out does not cover commands; this sets one for them.
  redisSetTimeout(c, ToTimeval(timeout_));
  if (!password_.empty()) {
    auto* r = static_cast<redisReply*>(redisCommand(c, "AUTH %b", password_.data(), password_.size()));
    bool ok = r && r->type != REDIS_REPLY_ERROR;
    if (r) freeReplyObject(r);
    if (!ok) {
      // The password itself is never logged.
      spdlog::error("battle cluster: Redis at {}:{} refused the password", host_, port_);
      redisFree(c);
      return false;
    }
  }
  context_ = c;
  ++connections_;
  if (warned_) spdlog::info("battle cluster: Redis at {}:{} reachable again", host_, port_);
  warned_ = false;
  return true;
}

std::optional<RedisReply> RedisLink::Command(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  // The pointers borrow from args, and the explicit lengths let values hold zero bytes.
  for (const auto& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  std::lock_guard lock(mutex_);
  if (!context_) return std::nullopt;
  ++commands_;
  auto* r = static_cast<redisReply*>(
      redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
  // No reply means an I/O error or a time-out. The context cannot be reused: a late answer would
  // be read as the next command's.
  if (!r) {
    DropLocked(context_->errstr);
    return std::nullopt;
  }
  std::optional<RedisReply> out;
  // An error reply leaves the connection usable, so it is kept and only the result is empty.
  if (r->type == REDIS_REPLY_ERROR) {
    spdlog::warn("battle cluster: Redis {} failed: {}", args.empty() ? "" : args[0], std::string(r->str, r->len));
  } else {
    out = Convert(r);
  }
  freeReplyObject(r);
  return out;
}

}  // namespace battle
