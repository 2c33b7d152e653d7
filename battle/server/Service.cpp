/*
 * Answers battle clients: it admits and parses their JSON requests, logs players in, seats them in
 * rooms and relays frame texts. A connection enters through OnOpen, its messages run through
 * Handle to Login, RequestFrames or Dispatch, and OnClosed ends it. A seat outlives its connection
 * for a grace period, so a new login with the resume token finds its room again. lobby_ guards
 * seats, rooms, waiting lists and login counts and is taken before a room's mutex; peersMutex_
 * guards the table of connections. In a cluster, waiting rooms are also listed in Redis, and a
 * match on another node becomes a redirect with a ticket that Login redeems there.
 */
#include "battle/server/Service.h"

#include "battle/cluster/Cluster.h"
#include "battle/protocol/Identity.h"
#include "battle/protocol/JsonField.h"
#include "battle/protocol/JsonText.h"
#include "battle/protocol/Messages.h"
#include "battle/protocol/ResultCode.h"
#include "battle/protocol/Wire.h"
#include "battle/server/Room.h"
#include "battle/server/Seat.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace battle {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Wall-clock time, because login times come from other machines and must share an epoch with them.
// Time-outs and rate limits use the steady Clock instead, which does not jump when the system time
// is set.
int64_t WallSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Per connection, so one noisy client cannot fill the log.
constexpr int kWarningsPerPeer = 5;
// For the whole service, so many connections failing at once cannot fill it either.
constexpr int kWarningsPerSecond = 50;

}  // namespace

// The single-context form: hands out the same io_context for each room and timer, which must
// therefore outlive the service.
Service::Service(const ServerSettings& settings, boost::asio::io_context& io, Metrics& metrics,
                 std::function<int64_t()> now)
    : Service(settings, [&io]() -> boost::asio::io_context& { return io; }, metrics, std::move(now)) {}

// next picks the io_context for a room or grace timer that has none of its own. An empty now falls
// back to WallSeconds; tests can pass a fixed time to drive the login window.
Service::Service(const ServerSettings& settings, std::function<boost::asio::io_context&()> next, Metrics& metrics,
                 std::function<int64_t()> now)
    : settings_(settings),
      nextIo_(std::move(next)),
      metrics_(metrics),
      now_(now ? std::move(now) : WallSeconds),
      nonces_(settings.clockSkewSeconds, settings.nonceCapacity) {
  // When a game id is listed twice, the later key replaces the earlier one.
  for (const auto& g : settings.games) keys_[g.gameId] = g.secretKey;
}

// Locks in the order used throughout, lobby_ and then the room. Cancelled grace waits end with an
// error code, on which their handler returns without calling GraceOver on this object.
Service::~Service() {
  std::lock_guard lock(lobby_);
  for (auto& [id, room] : rooms_) {
    std::lock_guard roomLock(room->mutex);
    room->CloseLocked();
    room->ReleaseSeatsLocked();
  }
  for (auto& [token, seat] : seats_)
    if (seat->grace) seat->grace->cancel();
}

void Service::OnOpen(const std::shared_ptr<Peer>& peer) {
  // Rate and burst are the same number: with 60, a client may send 60 requests at once and then 60
  // a second.
  peer->limiter = std::make_unique<RateLimiter>(settings_.requestsPerSecond, settings_.requestsPerSecond);
  metrics_.connections.fetch_add(1);
  std::lock_guard lock(peersMutex_);
  // Keyed by the raw pointer and held weakly, so the table does not keep a connection alive;
  // OnClosed takes the entry out.
  peers_[peer.get()] = peer;
}

// Counts and logs a refusal; it sends nothing to the client itself. always lifts the limit per
// connection but not the one per second.
void Service::Refuse(Peer& peer, const std::string& what, bool always) {
  // The text before the first colon is the metric's label, so "rate limited: over 60 requests a
  // second" counts under "rate limited". Details such as an open id belong after the colon, or
  // each would become a label of its own. Without a colon the whole text is the label.
  metrics_.CountError(what.substr(0, what.find(':')));
  if (peer.warnings >= kWarningsPerPeer && !always) return;
  ++peer.warnings;
  int64_t second = WallSeconds();
  // The first refusal in a new second resets the line count. This reads the real clock rather than
  // now_, so an injected time does not affect logging.
  if (logSecond_.exchange(second) != second) logLines_ = 0;
  if (logLines_.fetch_add(1) >= kWarningsPerSecond) return;
  spdlog::warn("battle: {} from {}{}", what, peer.Remote(),
               peer.warnings == kWarningsPerPeer && !always ? " (further ones not logged)" : "");
}

// Returns why the connection should be closed, or an empty string while it may stay. Both limits
// must be exceeded, not just reached: with a login limit of 10 seconds, exactly 10 still passes.
std::string Service::ExpiredReason(const Peer& peer, Clock::time_point now) const {
  // Measured from the connect time, so sending other requests does not extend the time allowed for
  // logging in.
  if (!peer.seat && now - peer.connectedAt > std::chrono::seconds(settings_.loginTimeoutSeconds)) return "login time-out";
  if (now - peer.lastRequest > std::chrono::seconds(settings_.idleTimeoutSeconds)) return "idle time-out";
  return {};
}

void Service::HandleFlood(Peer& peer) {
  auto now = Clock::now();
  // A window starts with the first refused request after the last one ran out, and lasts a second
  // from there.
  if (now - peer.floodWindow > std::chrono::seconds(1)) {
    peer.floodWindow = now;
    peer.floodDrops = 0;
  }
  // The first refused request of a window is answered; a client that keeps flooding at twice its allowance
  // is cut off rather than answered.
  if (peer.floodDrops++ == 0) {
    peer.Send(std::make_shared<const std::string>(ErrorText(0, kRateLimited, "too many requests")));
    Refuse(peer, "rate limited: over " + std::to_string(settings_.requestsPerSecond) + " requests a second", true);
  }
  // With 60 requests a second the connection is closed at the 121st refused request of one window:
  // the counter has then been raised to 121, which is over 120. The refusals between the first and
  // that one are dropped without an answer.
  if (peer.floodDrops > 2 * settings_.requestsPerSecond) {
    Refuse(peer, "flood: connection closed", true);
    peer.Close("flood");
  }
}

// Returns false when the request must be dropped; HandleFlood has then done whatever answering or
// closing was due, so the caller only returns.
bool Service::Admit(Peer& peer, Clock::time_point now) {
  // A peer that reached Handle without OnOpen gets its limiter here.
  if (!peer.limiter) peer.limiter = std::make_unique<RateLimiter>(settings_.requestsPerSecond, settings_.requestsPerSecond);
  if (peer.limiter->Take(now)) return true;
  HandleFlood(peer);
  return false;
}

// The entry point for one message. admit is false when the caller does not want the message
// charged to the rate limit.
void Service::Handle(const std::shared_ptr<Peer>& peer, std::string_view text, bool admit) {
  auto start = Clock::now();
  metrics_.messagesIn.fetch_add(1, std::memory_order_relaxed);
  metrics_.bytesIn.fetch_add(text.size(), std::memory_order_relaxed);
  // Set before admission, so refused requests also count as activity for the idle time-out.
  peer->lastRequest = start;
  if (admit && !Admit(*peer, start)) return;
  std::string error;
  auto req = Request::Parse(text, error);
  if (!req) {
    // The request's id could not be read, so the answer carries id 0.
    Reply(*peer, 0, Result{kBadMessage, json::object(), error}, false);
    return;
  }
  // The order of these branches matters: shutdown refuses even logins, and the operations below
  // the login check may rely on peer->seat being set.
  if (stopping_) {
    Reply(*peer, req->id, Result{kShuttingDown}, false);
  } else if (req->op == op::kLogin) {
    Login(peer, *req);
  } else if (!peer->seat) {
    Reply(*peer, req->id, Result{kNotLoggedIn, json::object(), "request before login"}, false);
  } else if (req->op == op::kRequestFrames) {
    std::string raw;
    // raw is filled only on success. It is then already the complete reply text, so it bypasses
    // Reply and its JSON building.
    Result r = RequestFrames(peer->seat, *req, raw, req->id);
    if (!raw.empty()) {
      metrics_.messagesOut.fetch_add(1, std::memory_order_relaxed);
      metrics_.bytesOut.fetch_add(raw.size(), std::memory_order_relaxed);
      peer->Send(std::make_shared<const std::string>(std::move(raw)));
    } else {
      Reply(*peer, req->id, r, false);
    }
  } else {
    // The operations that change something. Their replies are kept in the seat, so a request sent
    // again with the same id gets the first answer instead of being carried out twice. Add a new
    // state-changing operation here as well as in Dispatch.
    static const char* kCached[] = {op::kMatchRoom, op::kCreateRoom, op::kChangeCustomStatus,
                                    op::kLeaveRoom, op::kStartFrameSync, op::kSendFrame};
    bool cache = std::any_of(std::begin(kCached), std::end(kCached), [&](const char* o) { return req->op == o; });
    if (cache) {
      bool tooOld = false;
      if (auto kept = peer->seat->CachedReply(req->id, tooOld)) {
        // An empty kept text marks a sendFrame that was accepted silently; the resend gets silence
        // too.
        if (!kept->empty()) peer->Send(kept);
        return;
      }
      // The id is too old for the cache to tell what was answered, so the request is refused
      // rather than risked a second time.
      if (tooOld) {
        Reply(*peer, req->id, Result{kDuplicateRequest}, false);
        return;
      }
    }
    Reply(*peer, req->id, Dispatch(peer->seat, *req), cache);
  }
  metrics_.requestSeconds.Observe(std::chrono::duration<double>(Clock::now() - start).count());
}

void Service::Reply(Peer& peer, uint64_t id, const Result& r, bool cache) {
  if (r.silent && r.code == kOk) {
    // Remembered as answered with nothing, so a resend is not queued twice.
    static const auto kNothing = std::make_shared<const std::string>();
    if (cache && peer.seat) peer.seat->CacheReply(id, kNothing);
    return;
  }
  if (!r.error.empty()) Refuse(peer, std::string(ResultName(r.code)) + ": " + r.error);
  auto text = std::make_shared<const std::string>(
      r.error.empty() ? ReplyText(id, r.code, r.fields) : ErrorText(id, r.code, r.error));
  metrics_.messagesOut.fetch_add(1, std::memory_order_relaxed);
  metrics_.bytesOut.fetch_add(text->size(), std::memory_order_relaxed);
  // Stored before sending. The cache belongs to the seat, so if the connection breaks now, the
  // client can resume and resend the id to get this answer.
  if (cache && peer.seat) peer.seat->CacheReply(id, text);
  peer.Send(text);
}

// Runs an operation for a logged-in seat. Login and requestFrames are handled in Handle and do not
// come through here.
Service::Result Service::Dispatch(const std::shared_ptr<Seat>& seat, const Request& req) {
  const std::string& o = req.op;
  if (o == op::kPing) return Result{kOk, json{{"serverTime", now_()}}};
  if (o == op::kSendFrame) return SendFrame(seat, req);
  if (o == op::kMatchRoom) return MatchRoom(seat, req);
  if (o == op::kCreateRoom) return CreateRoom(seat, req);
  if (o == op::kChangeCustomStatus) return ChangeCustomStatus(seat, req);
  if (o == op::kLeaveRoom) return LeaveRoom(seat);
  if (o == op::kStartFrameSync) return StartFrameSync(seat);
  if (o == op::kGetRoomDetail) return GetRoomDetail(seat);
  // The name comes from the client, so it is cut to 32 bytes before it goes into the log and the
  // reply.
  return Result{kUnknownOperation, json::object(), "unknown operation \"" + o.substr(0, 32) + "\""};
}

// ---- login -------------------------------------------------------------------------------------------

void Service::Login(const std::shared_ptr<Peer>& peer, const Request& req) {
  // A resent login with the same id gets the stored reply, with the same resume token. Going
  // through the checks below again would refuse it for its used nonce. A different id is a second
  // login and is turned down.
  if (peer->seat) {
    if (req.id == peer->loginRequestId && peer->loginReply) {
      peer->Send(peer->loginReply);
    } else {
      Reply(*peer, req.id, Result{kAlreadyLoggedIn}, false);
    }
    return;
  }
  // The reader remembers a failure, so all fields are read first and f.Ok() is asked once. resume
  // and ticket are optional and stay empty when absent.
  FieldReader f(req.body);
  Identity id;
  id.gameId = f.String("gameId", 12);
  id.openId = f.String("openId", 64);
  id.nonce = f.String("nonce", 64);
  id.sign = f.String("sign", 64);
  id.time = f.Int("time", 0, int64_t{1} << 40);
  std::string resume = f.String("resume", 64, false);
  std::string ticket = f.String("ticket", 64, false);
  if (!f.Ok()) return Reply(*peer, req.id, Result{kBadMessage, json::object(), "login: " + f.Error()}, false);
  if (!IsValidGameId(id.gameId) || !IsValidOpenId(id.openId) || !IsValidNonce(id.nonce) || !IsValidSign(id.sign))
    return Reply(*peer, req.id, Result{kInvalidParameter, json::object(), "login: malformed identity"}, false);

  auto key = keys_.find(id.gameId);
  if (key == keys_.end())
    return Reply(*peer, req.id, Result{kUnknownGame, json::object(), "login: unknown game " + id.gameId}, false);
  int64_t now = now_();
  // With now at 1000 and a skew of 300, times from 700 to 1300 are accepted. A login stamped 1300
  // stays acceptable until 1600, which is why the cluster keeps its nonce for 2 * 300 + 1 = 601
  // seconds.
  if (id.time < now - settings_.clockSkewSeconds || id.time > now + settings_.clockSkewSeconds)
    return Reply(*peer, req.id,
                 Result{kStaleTime, json{{"serverTime", now}}, "login: time " + std::to_string(id.time) +
                                                                   " is outside the clock-skew window"},
                 false);
  // The signature before the nonce: unsigned requests must not fill the nonce cache.
  if (!id.SignatureMatches(key->second))
    return Reply(*peer, req.id, Result{kBadSignature, json::object(), "login: bad signature for " + id.openId}, false);
  // The key joins game, open id and nonce, so two players may happen to use the same nonce. A full
  // cache refuses the login, since accepting a nonce that cannot be remembered would let it be
  // replayed.
  switch (nonces_.Use(id.gameId + "\n" + id.openId + "\n" + id.nonce, id.time, now)) {
    case NonceCache::Result::kAccepted: break;
    case NonceCache::Result::kReplayed:
      return Reply(*peer, req.id, Result{kReplayedNonce, json::object(), "login: replayed nonce for " + id.openId}, false);
    case NonceCache::Result::kFull:
      return Reply(*peer, req.id, Result{kServerBusy, json::object(), "login: nonce cache full"}, false);
  }
  // Across the cluster too, so a login replayed against another node is refused; while Redis is
  // unreachable, each node's own memory still refuses replays against it.
  if (cluster_ &&
      cluster_->UseNonce(id.gameId + ":" + id.openId + ":" + id.nonce, 2 * settings_.clockSkewSeconds + 1) ==
          Cluster::Nonce::kReplayed)
    return Reply(*peer, req.id, Result{kReplayedNonce, json::object(), "login: replayed nonce for " + id.openId}, false);

  std::shared_ptr<Seat> seat;
  std::shared_ptr<Peer> previous;
  bool resumed = false;
  json fields;
  {
    // Held until the seat is bound to the new connection, so neither GraceOver nor OnClosed can
    // drop the seat halfway through a resume.
    std::lock_guard lock(lobby_);
    std::string counted = id.gameId + "\n" + id.openId;
    int& count = connectionsPerOpenId_[counted];
    if (count >= settings_.connectionsPerOpenId) {
      // The lookup above creates a zero entry. It is still zero here only when the limit is zero
      // or less, and it is removed so refused logins leave nothing behind.
      if (count == 0) connectionsPerOpenId_.erase(counted);
      return Reply(*peer, req.id,
                   Result{kTooManyConnections, json::object(), "login: too many connections for " + id.openId}, false);
    }
    ++count;
    // OnClosed uses this key to give the count back. The old connection of a resumed seat keeps
    // its own count until it closes.
    peer->countedKey = counted;
    if (!resume.empty()) {
      auto it = seats_.find(resume);
      // The token must belong to the same game and open id that signed this login. Otherwise it is
      // ignored and a new seat is made, which the client sees as resumed being false.
      if (it != seats_.end() && it->second->gameId == id.gameId && it->second->openId == id.openId) {
        seat = it->second;
        resumed = true;
      }
    }
    if (!seat) {
      seat = std::make_shared<Seat>(RandomToken(32), id.gameId, id.openId);
      seats_[seat->token] = seat;
      metrics_.players.fetch_add(1);
      // Only a new seat redeems a ticket. A ticket that fails does not fail the login: its code
      // goes into the reply, and the client is logged in without a room.
      if (!ticket.empty()) fields["ticketCode"] = RedeemTicketLocked(ticket, seat, fields);
    }
    previous = seat->GetPeer();
    seat->SetPeer(peer);
    // Cancelling cannot stop a timer handler that is already queued. The new generation makes such
    // a handler do nothing: if it was started as 5 and this raises the count to 6, GraceOver sees
    // the difference and returns.
    ++seat->graceGeneration;
    if (seat->grace) seat->grace->cancel();
    if (auto room = seat->GetRoom()) {
      std::lock_guard roomLock(room->mutex);
      // The others are told only when they had been told the seat was offline. A login that takes
      // over a live connection changes nothing for them.
      bool wasOffline = !seat->online;
      seat->online = true;
      RoomInfo info = room->InfoLocked();
      if (wasOffline)
        room->BroadcastLocked(std::make_shared<const std::string>(EventText(
                                  event::kNetworkState,
                                  json{{"playerId", seat->openId}, {"state", kOnline}, {"room", ToJson(info)}})),
                              seat.get());
      fields["room"] = ToJson(info);
    }
  }
  // Closed after lobby_ is released, which OnClosed needs. The seat already points to the new
  // peer, so when the old one ends, OnClosed leaves the seat alone.
  if (previous && previous != peer) previous->Close("replaced by a new login of the same seat");
  peer->seat = seat;
  peer->loginRequestId = req.id;
  metrics_.logins.fetch_add(1, std::memory_order_relaxed);
  fields["playerId"] = seat->openId;
  fields["resume"] = seat->token;
  fields["resumed"] = resumed;
  fields["serverTime"] = now;
  // In a cluster the seat lives on this node: a client that came through a shared address reconnects here.
  if (cluster_) fields["node"] = cluster_->PublicAddress();
  // Kept so that a resend of this login can be answered word for word.
  peer->loginReply = std::make_shared<const std::string>(ReplyText(req.id, kOk, fields));
  peer->Send(peer->loginReply);
  spdlog::debug("battle: {} logged in as {}/{}{}", peer->Remote(), id.gameId, id.openId, resumed ? " (resumed)" : "");
}

// ---- rooms ---------------------------------------------------------------------------------------------

bool Service::KnownRoomType(const std::string& type) const {
  return std::find(settings_.roomTypes.begin(), settings_.roomTypes.end(), type) != settings_.roomTypes.end();
}

// Reads the optional "player" object; without it, out keeps its defaults. Errors are passed on to
// f with a "player: " prefix, so callers may ignore the return value and check f.Ok() once.
bool Service::ReadProfile(FieldReader& f, Profile& out) {
  const json* p = f.Object("player", false);
  if (!p) return true;
  FieldReader pf(*p);
  out.name = pf.String("name", 64, false);
  if (p->contains("customStatus")) out.status = pf.UInt64("customStatus");
  out.profile = pf.String("customProfile", 256, false);
  if (!pf.Ok()) {
    f.Fail("player: " + pf.Error());
    return false;
  }
  return true;
}

// Makes and registers a room without seats. The caller must seat the opener before letting go of
// lobby_, since rooms are otherwise removed when their last seat leaves.
std::shared_ptr<Room> Service::NewRoomLocked(const std::shared_ptr<Seat>& opener, RoomInfo settings) {
  // Unique across a cluster: the node's id goes in front.
  settings.roomId = (cluster_ ? cluster_->NodeId() + "-r" : "r") + std::to_string(nextRoom_++);
  auto peer = opener->GetPeer();
  // The room runs on its opener's io_context when the opener is connected, otherwise on the next
  // one handed out.
  boost::asio::io_context* io = peer ? peer->Context() : nullptr;
  auto room = std::make_shared<Room>(io ? *io : nextIo_(), metrics_, opener->gameId, std::move(settings),
                                     settings_.frameRate, settings_.HistoryFrames());
  rooms_[room->Id()] = room;
  metrics_.rooms.fetch_add(1);
  return room;
}

// Keeps the room in the matchmaking list exactly while it is public, open, not syncing and not full.
void Service::UpdateWaitingLocked(const std::shared_ptr<Room>& room) {
  // Call this after any change to a room's seats, sync or closed state, with lobby_ held. When the
  // answer is the same as before it does nothing, so extra calls are harmless.
  bool open = !room->Closed() && !room->Syncing() && !room->Full() && !room->Settings().isPrivate;
  if (open == room->waiting) return;
  auto& list = waiting_[room->GameId() + "\n" + room->Settings().roomType];
  if (open) {
    // waitingPos lets the room be taken out without a search. It is valid only while room->waiting
    // is true.
    room->waitingPos = list.insert(list.end(), room);
  } else {
    list.erase(room->waitingPos);
    if (cluster_ && !room->publishedEntry.empty())
      cluster_->Withdraw(Cluster::WaitList(room->GameId(), room->Settings().roomType, room->Settings().maxPlayers),
                         std::exchange(room->publishedEntry, {}));
  }
  room->waiting = open;
}

// The caller holds lobby_ and the room's mutex and has checked that there is a place.
void Service::JoinLocked(const std::shared_ptr<Room>& room, const std::shared_ptr<Seat>& seat) {
  seat->SetRoom(room);
  seat->online = true;
  // Texts queued in an earlier room must not be relayed in this one.
  seat->pending.clear();
  room->AddLocked(seat);
  RoomInfo info = room->InfoLocked();
  // The newcomer is left out, as it gets the same room state in its own reply.
  room->BroadcastLocked(std::make_shared<const std::string>(
                            EventText(event::kPlayerJoined, json{{"playerId", seat->openId}, {"room", ToJson(info)}})),
                        seat.get());
}

// Takes the room's mutex itself, so the caller must hold lobby_ but not that mutex.
void Service::RemoveFromRoomLocked(const std::shared_ptr<Room>& room, const std::shared_ptr<Seat>& seat) {
  bool emptied = false;
  {
    std::lock_guard roomLock(room->mutex);
    // Makes a second removal harmless: no event is sent and no count changes.
    if (!room->Contains(seat.get())) return;
    room->RemoveLocked(seat.get());
    seat->pending.clear();
    seat->SetRoom(nullptr);
    emptied = room->Seats().empty();
    if (emptied) {
      room->CloseLocked();
    } else {
      // Taken after the removal, so the others see the room without the player who left.
      RoomInfo info = room->InfoLocked();
      room->BroadcastLocked(std::make_shared<const std::string>(
          EventText(event::kPlayerLeft, json{{"playerId", seat->openId}, {"room", ToJson(info)}})));
    }
  }
  // A public room that was full and has not started syncing goes back on this node's waiting list
  // here.
  UpdateWaitingLocked(room);
  // Only an empty room leaves the list (a room closed by Shutdown may still hold seats to release).
  if (emptied && rooms_.erase(room->Id())) metrics_.rooms.fetch_sub(1);
}

// A player may sit in a room once: a second connection of the same open id is never its opponent.
bool Service::HoldsOpenIdLocked(const Room& room, const std::string& openId) {
  return std::any_of(room.Seats().begin(), room.Seats().end(), [&](const auto& s) { return s->openId == openId; });
}

std::shared_ptr<Room> Service::FindWaitingLocked(const std::shared_ptr<Seat>& seat, const std::string& type,
                                                 int maxPlayers) {
  // New entries are added at the end, so the room that has waited longest is tried first. The
  // result stays joinable after its mutex is released, because joining, leaving and starting sync
  // all need lobby_, which the caller holds.
  auto& list = waiting_[seat->gameId + "\n" + type];
  for (auto& candidate : list) {
    std::lock_guard roomLock(candidate->mutex);
    // A room listed in the cluster is given only through its claim there (its entry may be claimed
    // already, with a player on the way), also while Redis is unreachable.
    if (!candidate->publishedEntry.empty()) continue;
    if (candidate->Settings().maxPlayers == maxPlayers && !candidate->Full() && !candidate->Syncing() &&
        !HoldsOpenIdLocked(*candidate, seat->openId))
      return candidate;
  }
  return nullptr;
}

// Does not check for space, sync or a duplicate open id; the caller must have done so under the
// same hold of lobby_. It takes the room's mutex itself.
Service::Result Service::SeatLocked(const std::shared_ptr<Room>& room, const std::shared_ptr<Seat>& seat,
                                    const Profile& profile) {
  json fields;
  {
    std::lock_guard roomLock(room->mutex);
    seat->name = profile.name;
    seat->customStatus = profile.status;
    seat->customProfile = profile.profile;
    JoinLocked(room, seat);
    fields["room"] = ToJson(room->InfoLocked());
  }
  // In a room for two, the first player puts the room on the waiting list here and the second
  // takes it off again, along with its entry in the cluster.
  UpdateWaitingLocked(room);
  return Result{kOk, std::move(fields)};
}

Service::Result Service::MatchRoom(const std::shared_ptr<Seat>& seat, const Request& req) {
  FieldReader f(req.body);
  std::string type = f.String("roomType", 32);
  int maxPlayers = static_cast<int>(f.Int("maxPlayers", 1, 2, 2));
  Profile profile;
  ReadProfile(f, profile);
  if (!f.Ok()) return Result{kBadMessage, json::object(), "matchRoom: " + f.Error()};
  if (!KnownRoomType(type)) return Result{kInvalidParameter, json::object(), "matchRoom: unknown room type"};

  std::lock_guard lock(lobby_);
  if (seat->GetRoom()) return Result{kAlreadyInRoom};
  // Left at kOk unless ClaimLocked found a room on another node. The client must then log in there
  // with the ticket, so no seat is taken here.
  Result redirect{kOk};
  // Rooms are looked for in the cluster first, then on this node, and only then is a new one
  // opened.
  std::shared_ptr<Room> room = ClaimLocked(seat, type, maxPlayers, profile, redirect);
  if (redirect.code == kRedirect) return redirect;
  if (!room) room = FindWaitingLocked(seat, type, maxPlayers);
  if (!room) {
    // The limit applies to opening a room; joining a waiting one still works when it is reached.
    if (static_cast<int>(rooms_.size()) >= settings_.maxRooms) return Result{kTooManyRooms};
    RoomInfo settings;
    settings.roomType = type;
    settings.maxPlayers = maxPlayers;
    room = NewRoomLocked(seat, std::move(settings));
  }
  Result joined = SeatLocked(room, seat, profile);
  // Does nothing when the room was filled just now, since it is then off the waiting list.
  PublishLocked(room);
  return joined;
}

namespace {

// "node|room|openId"
struct WaitEntry {
  std::string node, room, openId;
  // Splits at the first two bars: "n1|n1-r7|bob" has them at 2 and 8 and gives "n1", "n1-r7" and
  // "bob". Further bars stay in openId. With fewer than two it returns false and leaves out as it
  // was.
  static bool Parse(const std::string& text, WaitEntry& out) {
    auto a = text.find('|');
    auto b = a == std::string::npos ? a : text.find('|', a + 1);
    if (b == std::string::npos) return false;
    out = {text.substr(0, a), text.substr(a + 1, b - a - 1), text.substr(b + 1)};
    return true;
  }
};

}  // namespace

std::shared_ptr<Room> Service::ClaimLocked(const std::shared_ptr<Seat>& seat, const std::string& type, int maxPlayers,
                                           const Profile& profile, Result& redirect) {
  // Returns a room on this node to sit in, or null. On null, redirect tells whether the player is
  // to go to another node or the caller should look further by itself.
  if (!cluster_ || !cluster_->Up()) return nullptr;
  RelistLocked();
  const std::string list = Cluster::WaitList(seat->gameId, type, maxPlayers);
  // A few tries: an entry can be stale (the room filled or closed here, its node died just now).
  for (int tries = 0; tries < 4; ++tries) {
    auto text = cluster_->Claim(list, seat->openId);
    WaitEntry entry;
    if (!text || !WaitEntry::Parse(*text, entry)) return nullptr;
    if (entry.node == cluster_->NodeId()) {
      auto it = rooms_.find(entry.room);
      if (it == rooms_.end()) continue;
      auto room = it->second;
      // An empty publishedEntry also lets FindWaitingLocked give the room away locally again.
      room->publishedEntry.clear();  // claimed: no longer listed
      std::lock_guard roomLock(room->mutex);
      if (!room->Closed() && !room->Full() && !room->Syncing() && !HoldsOpenIdLocked(*room, seat->openId)) return room;
      continue;
    }
    auto address = cluster_->AddressOf(entry.node);
    // No address is known for that node, so a player could not be sent there; the next entry is
    // tried.
    if (!address) continue;
    // The whole hand-over: the other node checks node, game and openId in RedeemTicketLocked and
    // seats the player in the room with this profile.
    json value{{"node", entry.node}, {"room", entry.room},    {"game", seat->gameId},      {"openId", seat->openId},
               {"name", profile.name}, {"status", profile.status}, {"profile", profile.profile}};
    // Names come from clients and may hold invalid UTF-8, on which dump throws by default. With
    // replace, such bytes are substituted instead.
    auto ticket = cluster_->IssueTicket(value.dump(-1, ' ', false, json::error_handler_t::replace));
    if (!ticket) {
      cluster_->Publish(list, *text);  // give the seat back rather than lose it
      return nullptr;
    }
    redirect = Result{kRedirect, json{{"node", *address}, {"ticket", *ticket}}};
    return nullptr;
  }
  return nullptr;
}

void Service::RelistLocked() {
  // The caller has checked that cluster_ is set and up. The lists are walked once for each change
  // of the generation, on the first match request after it.
  uint64_t generation = cluster_->Generation();
  if (generation == listedGeneration_) return;
  listedGeneration_ = generation;
  // An entry may have survived (Redis stayed up, only this link dropped): it is taken out first, so a room
  // is listed once; one claimed meanwhile is offered again, and a second claimer is told the room is full.
  for (auto& [key, list] : waiting_)
    for (auto& room : list) {
      if (room->publishedEntry.empty()) continue;
      auto listKey = Cluster::WaitList(room->GameId(), room->Settings().roomType, room->Settings().maxPlayers);
      cluster_->Withdraw(listKey, room->publishedEntry);
      // When listing fails the entry is cleared, which returns the room to matching on this node
      // instead of leaving it waiting for a claim that cannot come.
      if (!cluster_->Publish(listKey, room->publishedEntry)) room->publishedEntry.clear();
    }
}

void Service::PublishLocked(const std::shared_ptr<Room>& room) {
  // Publishes a room once, and only while it is on the waiting list, so private, full and syncing
  // rooms are passed over.
  if (!cluster_ || !room->waiting || !room->publishedEntry.empty() || !cluster_->Up()) return;
  std::string entry;
  {
    // Released before the call to Redis, so sendFrame requests in this room do not wait for the
    // network.
    std::lock_guard roomLock(room->mutex);
    if (room->Seats().empty()) return;
    // Must keep the form that WaitEntry::Parse reads.
    entry = cluster_->NodeId() + "|" + room->Id() + "|" + room->Seats().front()->openId;
  }
  if (cluster_->Publish(Cluster::WaitList(room->GameId(), room->Settings().roomType, room->Settings().maxPlayers), entry))
    room->publishedEntry = entry;
}

// Returns the code for the login reply. On kOk the seat is in the room and fields holds the room's
// state.
int Service::RedeemTicketLocked(const std::string& ticket, const std::shared_ptr<Seat>& seat, json& fields) {
  if (!cluster_) return kTicketInvalid;
  auto value = cluster_->Redeem(ticket);
  // Tells a ticket that does not exist from one that could not be looked up because Redis is
  // unreachable.
  if (!value) return cluster_->Up() ? kTicketInvalid : kClusterUnavailable;
  // Parsing without exceptions gives a discarded value for bad text, which the is_object check
  // turns into kTicketInvalid.
  json v = json::parse(*value, nullptr, false);
  if (!v.is_object() || StringField(v, "node") != cluster_->NodeId() || StringField(v, "game") != seat->gameId ||
      StringField(v, "openId") != seat->openId)
    return kTicketInvalid;
  auto it = rooms_.find(StringField(v, "room"));
  // The room may have closed while the player was on its way here; the client is told the same as
  // for a full room.
  if (it == rooms_.end()) return kRoomFull;
  auto room = it->second;
  {
    std::lock_guard roomLock(room->mutex);
    // Checked again because time has passed since the claim. The room's mutex is released before
    // SeatLocked takes it, but lobby_ keeps the answer true in between.
    if (room->Closed() || room->Full() || room->Syncing() || HoldsOpenIdLocked(*room, seat->openId)) return kRoomFull;
  }
  Profile profile{StringField(v, "name"), UnsignedField(v, "status", 0), StringField(v, "profile")};
  Result joined = SeatLocked(room, seat, profile);
  fields["room"] = joined.fields["room"];
  return kOk;
}

Service::Result Service::CreateRoom(const std::shared_ptr<Seat>& seat, const Request& req) {
  FieldReader f(req.body);
  RoomInfo settings;
  settings.roomName = f.String("roomName", 64, false);
  settings.roomType = f.String("roomType", 32);
  settings.maxPlayers = static_cast<int>(f.Int("maxPlayers", 1, 2, 2));
  settings.customProperties = f.String("customProperties", 256, false);
  settings.isPrivate = f.Bool("isPrivate", false);
  settings.teamCount = static_cast<int>(f.Int("teamCount", 1, 2, 1));
  Profile profile;
  ReadProfile(f, profile);
  if (!f.Ok()) return Result{kBadMessage, json::object(), "createRoom: " + f.Error()};
  if (!KnownRoomType(settings.roomType)) return Result{kInvalidParameter, json::object(), "createRoom: unknown room type"};

  std::lock_guard lock(lobby_);
  if (seat->GetRoom()) return Result{kAlreadyInRoom};
  if (static_cast<int>(rooms_.size()) >= settings_.maxRooms) return Result{kTooManyRooms};
  // Opens a new room even when a matching one is waiting. A private room does not reach the
  // waiting list, so the publishing below skips it and matchRoom does not find it.
  auto room = NewRoomLocked(seat, std::move(settings));
  Result joined = SeatLocked(room, seat, profile);
  PublishLocked(room);  // a public team room can be joined from any node
  return joined;
}

Service::Result Service::ChangeCustomStatus(const std::shared_ptr<Seat>& seat, const Request& req) {
  FieldReader f(req.body);
  uint64_t status = f.UInt64("status");
  if (!f.Ok()) return Result{kBadMessage, json::object(), "changeCustomStatus: " + f.Error()};
  auto room = seat->GetRoom();
  if (!room) return Result{kNotInRoom};
  std::lock_guard roomLock(room->mutex);
  // lobby_ is not held, so the seat may have left between GetRoom and the lock. Checking under the
  // room's mutex settles it.
  if (!room->Contains(seat.get())) return Result{kNotInRoom};
  seat->customStatus = status;
  json info = ToJson(room->InfoLocked());
  room->BroadcastLocked(std::make_shared<const std::string>(
                            EventText(event::kPlayerStatus, json{{"playerId", seat->openId}, {"room", info}})),
                        seat.get());
  return Result{kOk, json{{"room", std::move(info)}}};
}

Service::Result Service::LeaveRoom(const std::shared_ptr<Seat>& seat) {
  std::lock_guard lock(lobby_);
  auto room = seat->GetRoom();
  if (!room) return Result{kNotInRoom};
  // The player stays logged in and keeps its seat and resume token; just the room is left.
  RemoveFromRoomLocked(room, seat);
  return Result{kOk};
}

Service::Result Service::StartFrameSync(const std::shared_ptr<Seat>& seat) {
  std::lock_guard lock(lobby_);
  auto room = seat->GetRoom();
  if (!room) return Result{kNotInRoom};
  json info;
  {
    std::lock_guard roomLock(room->mutex);
    if (!room->Contains(seat.get())) return Result{kNotInRoom};
    // When this returns false no event is sent, but the caller still gets kOk and the room's
    // current state, so both players may ask for the start.
    if (room->StartSyncLocked()) {
      info = ToJson(room->InfoLocked());
      room->BroadcastLocked(std::make_shared<const std::string>(EventText(event::kFrameSyncStarted, json{{"room", info}})),
                            seat.get());
    } else {
      info = ToJson(room->InfoLocked());
    }
  }
  // A syncing room takes no new players, so it leaves the waiting list and its cluster entry is
  // withdrawn.
  UpdateWaitingLocked(room);
  return Result{kOk, json{{"room", std::move(info)}}};
}

Service::Result Service::SendFrame(const std::shared_ptr<Seat>& seat, const Request& req) {
  // Declared out here because data may point into it until the item is written.
  std::string owned;
  std::string_view data = req.frameData;
  if (req.plainFrame) {
    if (data.size() > settings_.maxFrameDataBytes)
      return Result{kBadMessage, json::object(),
                    "sendFrame: \"data\" is longer than " + std::to_string(settings_.maxFrameDataBytes) + " bytes"};
  } else {
    FieldReader f(req.body);
    owned = f.String("data", settings_.maxFrameDataBytes);
    if (!f.Ok()) return Result{kBadMessage, json::object(), "sendFrame: " + f.Error()};
    data = owned;
  }
  auto room = seat->GetRoom();
  if (!room) return Result{kNotInRoom};
  // Works without lobby_, so frames in one room do not wait for other rooms or for matchmaking.
  // Contains is checked again for the same reason as in ChangeCustomStatus.
  std::lock_guard roomLock(room->mutex);
  if (!room->Contains(seat.get())) return Result{kNotInRoom};
  if (!room->Syncing()) return Result{kFrameSyncNotStarted};
  // Checked before push_back, which needs a free place. The client is told, and the text is not
  // queued.
  if (seat->pending.full()) return Result{kFrameQueueFull};
  // The item is written out here, on the sender's thread, so the room's tick only splices texts. A plain
  // text (printable ASCII, nothing to escape: the usual board text) is copied as it is.
  std::string& item = seat->pending.push_back();
  // The fixed parts take 25 bytes, so 32 covers them: "bob" sending "x1" gives
  // {"playerId":"bob","data":"x1"}, which is 30 bytes with 37 reserved. Escaped characters may
  // make the text grow past this.
  item.reserve(data.size() + seat->openId.size() + 32);
  item += R"({"playerId":)";
  AppendJsonString(item, seat->openId);
  item += R"(,"data":)";
  if (req.plainFrame) {
    item += '"';
    item += data;
    item += '"';
  } else {
    AppendJsonString(item, data);
  }
  item += '}';
  Result accepted{kOk};
  // Success is not answered, which saves a reply for each frame a player sends; Reply still
  // remembers the id.
  accepted.silent = true;
  return accepted;
}

Service::Result Service::RequestFrames(const std::shared_ptr<Seat>& seat, const Request& req, std::string& raw,
                                       uint64_t id) {
  FieldReader f(req.body);
  // The bound is 2^53, up to which a double holds whole numbers exactly.
  int64_t from = f.Int("from", 1, int64_t{1} << 53);
  int64_t to = f.Int("to", 1, int64_t{1} << 53);
  if (!f.Ok()) return Result{kBadMessage, json::object(), "requestFrames: " + f.Error()};
  if (to < from) return Result{kInvalidParameter, json::object(), "requestFrames: \"to\" is before \"from\""};
  auto room = seat->GetRoom();
  if (!room) return Result{kNotInRoom};
  std::vector<std::shared_ptr<const std::string>> frames;
  uint64_t first = 0, current = 0;
  {
    std::lock_guard roomLock(room->mutex);
    if (!room->Contains(seat.get())) return Result{kNotInRoom};
    if (!room->Syncing()) return Result{kFrameSyncNotStarted};
    current = room->FrameId();
    // On failure first is sent as firstAvailable along with the current frame, so the client
    // learns from where frames can still be had.
    if (!room->FramesLocked(static_cast<uint64_t>(from), static_cast<uint64_t>(to), frames, first))
      return Result{kFramesUnavailable, json{{"firstAvailable", first}, {"frameId", current}}};
  }
  // The frames are kept as JSON texts; splice them in rather than parse and print them again.
  raw = R"({"reply":)" + std::to_string(id) + R"(,"code":0,"frameId":)" + std::to_string(current) + R"(,"frames":[)";
  // Runs after the lock is released: the vector shares ownership of constant texts, so they stay
  // valid even if the room drops them meanwhile.
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i) raw += ',';
    raw += Room::FrameOf(*frames[i]);
  }
  raw += "]}";
  return Result{kOk};
}

Service::Result Service::GetRoomDetail(const std::shared_ptr<Seat>& seat) {
  auto room = seat->GetRoom();
  if (!room) return Result{kNotInRoom};
  std::lock_guard roomLock(room->mutex);
  if (!room->Contains(seat.get())) return Result{kNotInRoom};
  return Result{kOk, json{{"room", ToJson(room->InfoLocked())}}};
}

// ---- connections ending ------------------------------------------------------------------------------

void Service::DropSeatLocked(const std::shared_ptr<Seat>& seat) {
  // Gives up a seat for good, after which its resume token finds nothing. The caller holds lobby_
  // but not the room's mutex, which RemoveFromRoomLocked takes.
  if (auto room = seat->GetRoom()) RemoveFromRoomLocked(room, seat);
  if (seat->grace) seat->grace->cancel();
  // The count goes down only if the seat was still listed, so dropping it twice does not count
  // twice.
  if (seats_.erase(seat->token)) metrics_.players.fetch_sub(1);
}

void Service::StartGraceLocked(const std::shared_ptr<Seat>& seat) {
  // The timer is made at the first drop and reused for later ones.
  if (!seat->grace) seat->grace = std::make_unique<boost::asio::steady_timer>(nextIo_());
  // The handler carries the number it was started with, so GraceOver can tell whether the seat has
  // since been resumed or dropped again. It also shares the seat, keeping it alive until it has
  // run.
  uint64_t generation = ++seat->graceGeneration;
  seat->grace->expires_after(std::chrono::seconds(settings_.graceSeconds));
  seat->grace->async_wait([this, seat, generation](const boost::system::error_code& ec) {
    if (!ec) GraceOver(seat, generation);
  });
}

void Service::GraceOver(const std::shared_ptr<Seat>& seat, uint64_t generation) {
  std::lock_guard lock(lobby_);
  if (generation != seat->graceGeneration || seat->GetPeer()) return;  // it came back meanwhile
  spdlog::debug("battle: seat of {}/{} given up after the grace period", seat->gameId, seat->openId);
  DropSeatLocked(seat);
}

void Service::OnClosed(const std::shared_ptr<Peer>& peer) {
  {
    std::lock_guard lock(peersMutex_);
    // Lets a second call for the same peer return here, so the counts below go down once per
    // connection.
    if (!peers_.erase(peer.get())) return;  // never opened, or already closed
  }
  metrics_.connections.fetch_sub(1);
  std::lock_guard lock(lobby_);
  if (!peer->countedKey.empty()) {
    auto it = connectionsPerOpenId_.find(peer->countedKey);
    // Removed at zero, so the map does not grow with each open id ever seen.
    if (it != connectionsPerOpenId_.end() && --it->second <= 0) connectionsPerOpenId_.erase(it);
  }
  auto seat = std::move(peer->seat);
  peer->seat.reset();
  if (!seat || seat->GetPeer() != peer) return;  // not logged in, or the seat has a newer connection
  // Must come before the grace period starts: GraceOver keeps any seat that has a peer.
  seat->SetPeer(nullptr);
  auto room = seat->GetRoom();
  // Without a room there is nothing to come back to, so the seat goes at once, as it does when the
  // grace period is off or the server is stopping.
  if (!room || settings_.graceSeconds <= 0 || stopping_) {
    DropSeatLocked(seat);
    return;
  }
  {
    std::lock_guard roomLock(room->mutex);
    seat->online = false;  // texts it queued before the drop are still relayed
    RoomInfo info = room->InfoLocked();
    room->BroadcastLocked(std::make_shared<const std::string>(EventText(
        event::kNetworkState, json{{"playerId", seat->openId}, {"state", kOffline}, {"room", ToJson(info)}})));
  }
  StartGraceLocked(seat);
}

void Service::Shutdown() {
  // Set first: from here Handle refuses requests, and OnClosed drops seats at once instead of
  // starting grace periods.
  stopping_ = true;
  std::vector<std::shared_ptr<Peer>> peers;
  {
    std::lock_guard lock(peersMutex_);
    // Collected under the lock but closed outside it, because OnClosed takes peersMutex_ itself.
    for (auto& [raw, weak] : peers_)
      if (auto p = weak.lock()) peers.push_back(p);
  }
  for (auto& p : peers) p->Close("server shutting down", true);
  std::lock_guard lock(lobby_);
  for (auto& [id, room] : rooms_) {
    std::lock_guard roomLock(room->mutex);
    // The rooms stay in rooms_; OnClosed takes their seats out as the connections end, and the
    // last one removes the room.
    room->CloseLocked();
  }
  for (auto& [token, seat] : seats_)
    if (seat->grace) seat->grace->cancel();
}

size_t Service::RoomCount() const {
  std::lock_guard lock(lobby_);
  // Counts closed rooms too, as long as they still hold seats during shutdown.
  return rooms_.size();
}

size_t Service::SeatCount() const {
  std::lock_guard lock(lobby_);
  // Includes seats whose player is offline and within the grace period, so it can be higher than
  // the number of connections.
  return seats_.size();
}

}  // namespace battle
