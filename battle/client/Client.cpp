/*
 * Keeps one player's session with the battle service: logs in, sends numbered JSON requests,
 * matches replies to callbacks and hands frames over in order. Public calls are posted to one
 * strand, which owns the link, the pending requests and the frame orderer; a mutex covers the
 * room, player and handler fields that other threads read or set. Incoming texts split into
 * frames, replies and events. A ticker resends and times out requests, and a link lost after the
 * first login is retried with the resume token. Init has to come first, because an idle client
 * refuses requests.
 */
#include "battle/client/Client.h"

#include "battle/client/FrameOrderer.h"
#include "battle/client/WebSocketLink.h"
#include "battle/protocol/Identity.h"
#include "battle/protocol/JsonField.h"
#include "battle/protocol/JsonText.h"
#include "battle/protocol/PlainMessages.h"
#include "battle/protocol/Messages.h"
#include "battle/protocol/ResultCode.h"
#include "battle/protocol/Wire.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace battle {

namespace asio = boost::asio;
using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

namespace {
constexpr auto kHeartbeat = std::chrono::seconds(10);  // well inside the server's idle time-out
// Limit on frames held back behind a gap; above it TakeFrame stops waiting for the missing ones
// and moves on.
constexpr size_t kMaxBufferedFrames = 4096;
}  // namespace

// Held by shared_ptr because posted tasks, timer waits and link callbacks capture
// shared_from_this(), so the object outlives its Client until the last of them is gone.
class Client::Impl : public std::enable_shared_from_this<Impl> {
 public:
  using Done = std::function<void(int code, const json& reply)>;

  // Both timers are built on the strand, so their handlers run there and may touch the unlocked
  // members.
  Impl(asio::io_context& io, std::shared_ptr<LinkFactory> links)
      : strand_(asio::make_strand(io)), ticker_(strand_), retry_(strand_), links_(std::move(links)) {}

  // ---- calls from any thread ----

  void Init(const ClientConfig& config, Callback done) {
    // The lambda is mutable so that done can be moved out of the capture; in a const one it would
    // be copied.
    Post([self = shared_from_this(), config, done = std::move(done)]() mutable { self->DoInit(config, std::move(done)); });
  }

  void Request(const char* op, json fields, Done done) {
    // op is captured as a bare pointer and later kept in Pending, so it must outlive the request;
    // the callers pass op:: constants.
    Post([self = shared_from_this(), op, fields = std::move(fields), done = std::move(done)]() mutable {
      self->DoRequest(op, std::move(fields), std::move(done));
    });
  }

  // As Request, with the fields already written as JSON members (`"name":value,...`).
  void RequestWritten(const char* op, std::string fields, Done done) {
    Post([self = shared_from_this(), op, fields = std::move(fields), done = std::move(done)]() mutable {
      self->DoRequest(op, std::move(fields), std::move(done));
    });
  }

  void SetFrameHandler(FrameHandler h) {
    // The callers of these handlers copy them under the same lock and call the copy unlocked, so a
    // handler may set handlers or read Room() without deadlock.
    std::lock_guard lock(mutex_);
    onFrame_ = std::move(h);
  }
  void SetPlayerLeftHandler(PlayerLeftHandler h) {
    std::lock_guard lock(mutex_);
    onPlayerLeft_ = std::move(h);
  }
  void SetRoomLostHandler(RoomLostHandler h) {
    std::lock_guard lock(mutex_);
    onRoomLost_ = std::move(h);
  }
  RoomInfo Room() const {
    std::lock_guard lock(mutex_);
    return room_;
  }
  std::string PlayerId() const {
    std::lock_guard lock(mutex_);
    return playerId_;
  }
  bool Connected() const {
    std::lock_guard lock(mutex_);
    return connected_;
  }
  std::string Address() const {
    std::lock_guard lock(mutex_);
    return addressText_;
  }

  void Close(bool notify) {
    // A Close made from a callback is already on the strand and runs DoClose in place, so
    // everything may be torn down by the time that callback returns.
    if (strand_.running_in_this_thread()) return DoClose(notify);
    ClientThreads::RunNow(strand_, [self = shared_from_this(), notify] { self->DoClose(notify); });
  }

 private:
  // kIdle holds before Init, after a failed first login and once reconnecting is given up.
  // kConnecting lasts until the first login is accepted, kReconnecting covers later attempts and
  // redirects, and kClosed is final: DoInit returns at once in it.
  enum class State { kIdle, kConnecting, kReady, kReconnecting, kClosed };
  // A request awaiting its answer. The text is kept so that a resend repeats the same bytes and
  // id; first stays fixed and drives the time-out, while last moves with each resend.
  struct Pending {
    const char* op;
    std::shared_ptr<const std::string> text;
    Done done;
    SteadyClock::time_point first;
    SteadyClock::time_point last;
  };

  template <class F>
  void Post(F&& f) {
    asio::post(strand_, std::forward<F>(f));
  }

  // ---- everything below runs on the strand ----

  void DoInit(const ClientConfig& config, Callback done) {
    if (state_ == State::kClosed) return;
    if (link_) link_->Close();
    link_.reset();
    retry_.cancel();
    config_ = config;
    // With everReady_ false, a failure of the coming connection ends in the Init callback instead
    // of starting retries. The resume token and ticket belong to the previous session and must not
    // reach the new login.
    everReady_ = false;
    resumeToken_.clear();
    ticket_.clear();
    redirected_.reset();
    if (!ServiceAddress::Parse(config.address, address_)) {
      spdlog::warn("battle client: bad service address \"{}\"", config.address);
      state_ = State::kIdle;
      if (done) done(kConnectFailed);
      return;
    }
    initDone_ = std::move(done);
    state_ = State::kConnecting;
    Connect();
    StartTicker();
  }

  // Starts one attempt on a fresh link. Link callbacks compare their own link with link_, so a
  // late result from a replaced link is dropped.
  void Connect() {
    {
      std::lock_guard lock(mutex_);
      addressText_ = address_.host + ":" + address_.port;
    }
    auto link = links_->Make(strand_, address_, config_.verifyTls);
    link_ = link;
    // Zero means no login is outstanding; real ids start at 1.
    loginId_ = 0;
    // Half the request time-out, but at least 500 ms: 10 s gives 5 s, 600 ms gives 500 ms.
    // Requests made while connecting thus have time left for the login.
    auto timeout = std::max(config_.resendTimeout / 2, std::chrono::milliseconds(500));
    link->Connect(address_, timeout, [self = shared_from_this(), raw = link.get()](boost::system::error_code ec) {
      if (raw != self->link_.get()) return;
      if (ec) return self->ConnectFailed(ec.message());
      self->OnConnected();
    });
  }

  void OnConnected() {
    // The handlers live in the link: they name it by address, not by owner, or it would keep itself alive.
    WebSocketLink* link = link_.get();
    // The handlers are installed before the login is written, so its reply finds them in place.
    link_->Run([self = shared_from_this(), link](std::string text) {
                 if (link == self->link_.get()) self->OnMessage(text);
               },
               [self = shared_from_this(), link](boost::system::error_code ec) {
                 if (link == self->link_.get()) self->OnLinkClosed(ec.message());
               });
    // The identity carries wall-clock seconds, unlike the time-outs here, which use the steady
    // clock and do not move when the system time is set.
    Identity id = Identity::Make(config_.gameId, config_.openId, config_.secretKey,
                                 std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch()).count());
    json fields{{"gameId", id.gameId}, {"openId", id.openId}, {"time", id.time}, {"nonce", id.nonce}, {"sign", id.sign}};
    if (!ticket_.empty()) {
      fields["ticket"] = ticket_;  // a seat waits on this node: the redirect's room
    } else if (!resumeToken_.empty()) {
      fields["resume"] = resumeToken_;
    }
    // The login is not put in pending_: Tick does not resend it, but watches loginSentAt_ and
    // treats silence as a failed connection.
    loginId_ = nextId_++;
    loginSentAt_ = SteadyClock::now();
    Write(std::make_shared<const std::string>(RequestText(loginId_, op::kLogin, std::move(fields))));
  }

  // Without a link the text is dropped here; a tracked request still sits in pending_ and goes out
  // after the next login.
  void Write(std::shared_ptr<const std::string> text) {
    lastSent_ = SteadyClock::now();
    if (link_) link_->Write(std::move(text));
  }

  void SetConnected(bool up) {
    std::lock_guard lock(mutex_);
    connected_ = up;
  }

  void OnLinkClosed(const std::string& why) {
    SetConnected(false);
    if (state_ == State::kReady) {
      spdlog::info("battle client: connection lost ({}), reconnecting", why);
      // The first retry has no delay; later ones wait reconnectInterval. In kIdle and kClosed a
      // closing link needs no action.
      state_ = State::kReconnecting;
      attempts_ = 0;
      ScheduleReconnect(std::chrono::milliseconds(0));
    } else if (state_ == State::kConnecting || state_ == State::kReconnecting) {
      ConnectFailed(why);
    }
  }

  // Common end of a failed connect, a link lost before login and a missing or refused login. With
  // reconnectMaxTimes 3, a lost link starts attempt 1 at once, the failures of 1 and 2 schedule 2
  // and 3, and the failure of 3 gives up.
  void ConnectFailed(const std::string& why) {
    // Dropping the link first makes its later close report fail the link_ comparison, so one
    // failure is not counted twice.
    if (link_) link_->Close();
    link_.reset();
    SetConnected(false);
    if (!everReady_) {
      spdlog::warn("battle client: cannot reach {}: {}", config_.address, why);
      state_ = State::kIdle;
      FailAllPending(kConnectFailed);
      if (auto done = std::move(initDone_)) done(kConnectFailed);
      return;
    }
    if (attempts_ >= config_.reconnectMaxTimes) {
      spdlog::warn("battle client: gave up reconnecting to {} after {} attempts", config_.address, attempts_);
      state_ = State::kIdle;
      FailAllPending(kNotConnected);
      LoseRoom(kNotConnected);
      return;
    }
    state_ = State::kReconnecting;
    ScheduleReconnect(config_.reconnectInterval);
  }

  void ScheduleReconnect(std::chrono::milliseconds delay) {
    ++attempts_;
    retry_.expires_after(delay);
    retry_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
      // Cancelling cannot recall a handler that is already queued without an error, so the state
      // is checked as well.
      if (!ec && self->state_ == State::kReconnecting) self->Connect();
    });
  }

  void StartTicker() {
    // A second Init finds the ticker still running and keeps it; two tickers would double the
    // work.
    if (ticking_) return;
    ticking_ = true;
    ArmTicker();
  }

  void ArmTicker() {
    // Ticks at half the resend interval, so a resend is about half an interval late at worst: 1000
    // ms gives a tick every 500 ms. The floor of 10 ms prevents a busy loop.
    ticker_.expires_after(std::max(config_.resendInterval / 2, std::chrono::milliseconds(10)));
    ticker_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
      if (ec || self->state_ == State::kClosed) {
        self->ticking_ = false;
        return;
      }
      self->Tick();
      self->ArmTicker();
    });
  }

  // Resends what is unanswered, times out what is too old, keeps the connection alive.
  void Tick() {
    auto now = SteadyClock::now();
    // Callbacks are collected and run after the loop: one that calls Close() empties pending_ on
    // the spot, which would invalidate the iterator.
    std::vector<Done> expired;
    for (auto it = pending_.begin(); it != pending_.end();) {
      // The age counts from the first send in whatever state the client is, so a request also
      // expires while reconnecting.
      if (now - it->second.first >= config_.resendTimeout) {
        expired.push_back(std::move(it->second.done));
        it = pending_.erase(it);
        continue;
      }
      if (state_ == State::kReady && now - it->second.last >= config_.resendInterval) {
        it->second.last = now;
        Write(it->second.text);
      }
      ++it;
    }
    if (redirected_ && now - redirected_->first >= config_.resendTimeout) {
      expired.push_back(std::move(redirected_->done));
      redirected_.reset();
      ticket_.clear();
    }
    for (auto& done : expired)
      if (done) done(kTimeout, json::object());
    if (loginId_ && state_ != State::kReady && now - loginSentAt_ >= config_.resendTimeout) {
      loginId_ = 0;
      ConnectFailed("no login reply");
    }
    // lastSent_ moves with each write, so pings go out just when the client is otherwise silent.
    // The ping's id is not tracked, and OnReply ignores its answer.
    if (state_ == State::kReady && now - lastSent_ >= kHeartbeat)
      Write(std::make_shared<const std::string>(RequestText(nextId_++, op::kPing)));
  }

  // The room is on another node of the cluster: go there with the one-time ticket, and answer the request
  // from that node's login reply. The request keeps its time-out.
  void FollowRedirect(std::map<uint64_t, Pending>::iterator it, const json& j) {
    ServiceAddress node;
    std::string ticket = StringField(j, "ticket");
    std::string prefix = address_.tls ? "wss://" : "ws://";
    // The node is named without a scheme, so the current one is put in front: a TLS connection
    // stays TLS after the redirect.
    if (ticket.empty() || !ServiceAddress::Parse(prefix + StringField(j, "node"), node)) {
      Done done = std::move(it->second.done);
      pending_.erase(it);
      if (done) done(kTicketInvalid, j);
      return;
    }
    node.path = address_.path;
    // The original first time is carried over, so the redirect does not extend the time-out.
    redirected_ = Pending{it->second.op, it->second.text, std::move(it->second.done), it->second.first, it->second.first};
    // Taken out of pending_, or the login on the new node would send the request there again
    // instead of using the ticket.
    pending_.erase(it);
    spdlog::debug("battle client: redirected to {}:{}", node.host, node.port);
    address_ = node;
    ticket_ = std::move(ticket);
    resumeToken_.clear();  // a new seat on the new node
    if (link_) link_->Close();
    link_.reset();
    SetConnected(false);
    state_ = State::kReconnecting;
    attempts_ = 0;
    ScheduleReconnect(std::chrono::milliseconds(0));
  }

  void FailAllPending(int code) {
    // The member is emptied before the callback runs, so the request cannot be answered a second
    // time. The same goes for the map moved to a local below.
    if (auto redirected = std::exchange(redirected_, std::nullopt); redirected && redirected->done)
      redirected->done(code, json::object());
    ticket_.clear();
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [id, p] : pending)
      if (p.done) p.done(code, json::object());
  }

  void DoRequest(const char* op, json fields, Done done) {
    // Idle before any login reports kNotInitialised; idle after giving up reports kNotConnected.
    // While connecting or reconnecting, requests are accepted and held.
    if (state_ == State::kClosed || state_ == State::kIdle) {
      if (done) done(state_ == State::kIdle && !everReady_ ? kNotInitialised : kNotConnected, json::object());
      return;
    }
    uint64_t id = nextId_++;
    Track(id, op, std::make_shared<const std::string>(RequestText(id, op, std::move(fields))), std::move(done));
  }

  // Takes at least one written member, since a comma always precedes the fields. Id 7, op "x" and
  // fields "data":"a" give {"id":7,"op":"x","data":"a"}.
  void DoRequest(const char* op, std::string fields, Done done) {
    if (state_ == State::kClosed || state_ == State::kIdle) {
      if (done) done(state_ == State::kIdle && !everReady_ ? kNotInitialised : kNotConnected, json::object());
      return;
    }
    uint64_t id = nextId_++;
    std::string text;
    // The fixed punctuation takes 16 characters and an id at most 20, so 48 leaves 12 for the op
    // before the string has to grow.
    text.reserve(fields.size() + 48);
    text += R"({"id":)";
    text += std::to_string(id);
    text += R"(,"op":")";
    text += op;
    text += "\",";
    text += fields;
    text += '}';
    Track(id, op, std::make_shared<const std::string>(std::move(text)), std::move(done));
  }

  // Recorded first and written just when ready; otherwise OnLoginReply sends it once the login is
  // accepted.
  void Track(uint64_t id, const char* op, std::shared_ptr<const std::string> text, Done done) {
    auto now = SteadyClock::now();
    pending_[id] = Pending{op, text, std::move(done), now, now};
    if (state_ == State::kReady) Write(text);
  }

  void OnMessage(const std::string& text) {
    // Frames in the plain form skip the JSON parser; texts that do not match fall through to it.
    if (Frame frame; ReadPlainFrameEvent(text, frame)) return TakeFrame(std::move(frame));
    // With exceptions turned off, a syntax error yields a discarded value, which the is_object
    // test also catches.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
      spdlog::warn("battle client: unreadable message from the service");
      return;
    }
    if (auto r = j.find("reply"); r != j.end() && r->is_number_unsigned()) {
      int code = IntField(j, "code", kBadMessage);
      return OnReply(r->get<uint64_t>(), code, j);
    }
    if (auto e = j.find("event"); e != j.end() && e->is_string()) {
      if (e->get_ref<const std::string&>() == event::kFrame) {
        // The most frequent message: its texts are moved out of the parsed message, not copied.
        Frame frame;
        auto f = j.find("frame");
        if (f == j.end() || !FromJson(std::move(*f), frame)) {
          spdlog::warn("battle client: unreadable frame");
          return;
        }
        return TakeFrame(std::move(frame));
      }
      return OnEvent(e->get<std::string>(), j);
    }
  }

  void OnReply(uint64_t id, int code, const json& j) {
    // Must come before the login test: loginId_ is 0 while no login is outstanding, so an id of 0
    // would pass for a login reply.
    if (id == 0) {
      spdlog::warn("battle client: the service refused a message: {} {}", ResultName(code), StringField(j, "error"));
      return;
    }
    if (id == loginId_) return OnLoginReply(code, j);
    auto it = pending_.find(id);
    if (it == pending_.end()) return;  // a ping, or the second answer to a resent request
    if (code == kRedirect) return FollowRedirect(it, j);
    Done done = std::move(it->second.done);
    // Views the constant behind the op pointer, not the map entry, so it stays valid after the
    // erase.
    std::string_view op = it->second.op;
    pending_.erase(it);
    // Every reply that carries the room carries all of it; leaving empties it.
    if (code == kOk) {
      RoomInfo room;
      if (auto r = j.find("room"); r != j.end() && FromJson(*r, room)) {
        SetRoom(room);
      } else if (op == op::kLeaveRoom) {
        SetRoom(RoomInfo{});
      }
    } else if (code == kNotInRoom && (op == op::kLeaveRoom || op == op::kGetRoomDetail)) {
      SetRoom(RoomInfo{});
    }
    // Runs last, so Room() already shows the new state inside the callback.
    if (done) done(code, j);
  }

  void OnLoginReply(int code, const json& j) {
    loginId_ = 0;
    // A refused first login ends Init with the service's code; a later refusal counts as a failed
    // attempt and is retried.
    if (code != kOk) {
      spdlog::warn("battle client: login refused: {}", ResultName(code));
      if (!everReady_) {
        state_ = State::kIdle;
        if (link_) link_->Close();
        link_.reset();
        FailAllPending(code);
        if (auto done = std::move(initDone_)) done(code);
      } else {
        ConnectFailed(std::string("login refused: ") + ResultName(code));
      }
      return;
    }
    state_ = State::kReady;
    attempts_ = 0;
    resumeToken_ = StringField(j, "resume");
    // A node of a cluster names itself: reconnects go straight to the node that holds the seat, not to a
    // shared address that could lead to another node.
    if (auto node = StringField(j, "node"); !node.empty()) {
      ServiceAddress direct;
      if (ServiceAddress::Parse((address_.tls ? "wss://" : "ws://") + node, direct)) {
        direct.path = address_.path;
        address_ = direct;
        std::lock_guard lock(mutex_);
        addressText_ = address_.host + ":" + address_.port;
      }
    }
    ownId_ = StringField(j, "playerId");
    {
      std::lock_guard lock(mutex_);
      playerId_ = ownId_;
      connected_ = true;
    }
    RoomInfo room;
    if (auto r = j.find("room"); r != j.end() && FromJson(*r, room)) {
      SetRoom(room);
      if (room.frameSyncing) {
        // Tells the orderer how far the server has come, so frames missed while away show up as a
        // gap to request.
        orderer_.SawServerFrame(room.frameId);
        RequestGap();
      }
    } else if (everReady_) {
      LoseRoom(kSeatExpired);  // the seat was given up while we were away, or the service restarted
    }
    if (!ticket_.empty()) {
      // The redirected request ends here, with the room this node seated us in (or why it could not).
      ticket_.clear();
      auto redirected = std::exchange(redirected_, std::nullopt);
      int seated = IntField(j, "ticketCode", kTicketInvalid);
      if (redirected && redirected->done) redirected->done(seated, j);
    }
    // Sends what was held during the connection and repeats what the old link left unanswered, in
    // id order because the map is sorted. The time-outs keep running from first.
    for (auto& [id, p] : pending_) {
      p.last = SteadyClock::now();
      Write(p.text);
    }
    if (!everReady_) {
      everReady_ = true;
      if (auto done = std::move(initDone_)) done(kOk);
    }
  }

  // Frame numbering belongs to a room: a new roomId resets the orderer and the gap flag, while an
  // update of the same room keeps the frames already buffered.
  void SetRoom(const RoomInfo& room) {
    bool changed;
    {
      std::lock_guard lock(mutex_);
      changed = room.roomId != room_.roomId;
      room_ = room;
    }
    if (changed) {
      orderer_.Reset(0);
      gapRequested_ = false;
    }
  }

  // The room is gone for good while the game still counts on it: tell the game once, so it can go back to
  // the menu instead of waiting for frames.
  void LoseRoom(int code) {
    RoomInfo lost = Room();
    if (lost.roomId.empty()) return;
    // Cleared before the handler is called, so a second loss finds an empty roomId and returns.
    SetRoom(RoomInfo{});
    spdlog::warn("battle client: room {} lost ({})", lost.roomId, ResultName(code));
    RoomLostHandler handler;
    {
      std::lock_guard lock(mutex_);
      handler = onRoomLost_;
    }
    if (handler) handler(RoomLostInfo{code, std::move(lost)});
  }

  void OnEvent(const std::string& name, const json& j) {
    if (name == event::kFrame) {
      Frame frame;
      auto f = j.find("frame");
      if (f == j.end() || !FromJson(*f, frame)) {
        spdlog::warn("battle client: unreadable frame");
        return;
      }
      TakeFrame(std::move(frame));
      return;
    }
    RoomInfo room;
    // An event without a room leaves the stored one unchanged.
    if (auto r = j.find("room"); r != j.end() && FromJson(*r, room)) SetRoom(room);
    if (name == event::kPlayerLeft) {
      PlayerLeftHandler handler;
      {
        std::lock_guard lock(mutex_);
        handler = onPlayerLeft_;
      }
      if (handler) handler(PlayerLeftInfo{StringField(j, "playerId"), room});
    }
  }

  void TakeFrame(Frame frame) {
    // Without automatic requests nobody fills a gap, so the orderer jumps to the arriving frame
    // instead of waiting.
    if (!config_.autoRequestFrame) Deliver(orderer_.SkipTo(frame.id));
    Deliver(orderer_.Add(std::move(frame)));
    if (orderer_.Buffered() > kMaxBufferedFrames) {
      spdlog::warn("battle client: missing frames not recovered, skipping ahead");
      // With frame 100 delivered last and 4097 buffered, this asks to skip to 4197.
      Deliver(orderer_.SkipTo(orderer_.LastDelivered() + orderer_.Buffered()));
    }
    RequestGap();
  }

  void Deliver(const std::vector<Frame>& frames) {
    if (frames.empty()) return;
    // Done before the handler check, so sends are completed even when no frame handler is set;
    // otherwise they would be resent until they time out.
    AcknowledgeOwnItems(frames);
    FrameHandler handler;
    {
      std::lock_guard lock(mutex_);
      handler = onFrame_;
    }
    if (!handler) return;
    for (const auto& f : frames) handler(f);
  }

  // The server answers an accepted text with the frame that carries it: the texts of one player are
  // relayed in the order sent, one per frame, so each own item completes the oldest pending send.
  void AcknowledgeOwnItems(const std::vector<Frame>& frames) {
    for (const auto& f : frames) {
      for (const auto& item : f.items) {
        if (item.playerId != ownId_) continue;
        // The map is sorted by id, so the first match is the oldest send: with sends 5 and 6
        // pending, the first own item completes 5 and the next one 6.
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [](const auto& p) { return std::string_view(p.second.op) == op::kSendFrame; });
        if (it == pending_.end()) break;
        Done done = std::move(it->second.done);
        pending_.erase(it);
        if (done) done(kOk, json::object());
      }
    }
  }

  // Asks for the first run of missing frames; the reply asks for the next run, so gaps close in order.
  void RequestGap() {
    // The flag allows one gap request at a time; without it, each frame arriving behind a gap
    // would ask for the same run again.
    if (!config_.autoRequestFrame || gapRequested_ || state_ != State::kReady) return;
    auto gap = orderer_.Gap();
    if (!gap) return;
    gapRequested_ = true;
    std::string roomId = Room().roomId;
    DoRequest(op::kRequestFrames, json{{"from", gap->first}, {"to", gap->second}},
              [self = shared_from_this(), roomId](int code, const json& reply) {
                // A reply for an earlier room leaves the flag alone: SetRoom has already cleared
                // it, and a request for the new room may have set it again.
                if (roomId != self->Room().roomId) return;
                // Cleared before the RequestGap calls below, which would otherwise return at once.
                // After other failures nothing is asked here; the next frame triggers a new
                // request.
                self->gapRequested_ = false;
                if (code == kOk) {
                  if (auto fr = reply.find("frames"); fr != reply.end() && fr->is_array()) {
                    for (const auto& fj : *fr) {
                      Frame f;
                      if (FromJson(fj, f)) self->Deliver(self->orderer_.Add(std::move(f)));
                    }
                  }
                  if (auto id = reply.find("frameId"); id != reply.end() && id->is_number_unsigned())
                    self->orderer_.SawServerFrame(id->get<uint64_t>());
                  self->RequestGap();
                } else if (code == kFramesUnavailable) {
                  uint64_t first = UnsignedField(reply, "firstAvailable", 0);
                  spdlog::warn("battle client: frames before {} are no longer kept by the service", first);
                  // The lost frames cannot come any more, so delivery resumes at the oldest one
                  // still kept.
                  self->Deliver(self->orderer_.SkipTo(first));
                  self->RequestGap();
                }
              });
  }

  void DoClose(bool notify) {
    if (state_ == State::kClosed) return;
    // Set before anything is torn down, so timer handlers already queued see kClosed and do
    // nothing.
    state_ = State::kClosed;
    if (link_) link_->Close();
    link_.reset();
    ticker_.cancel();
    retry_.cancel();
    SetConnected(false);
    // Silent close, used by the destructor: handlers and pending callbacks are dropped uncalled,
    // because what they refer to may be going away with the owner.
    if (!notify) {
      std::lock_guard lock(mutex_);
      onFrame_ = nullptr;
      onPlayerLeft_ = nullptr;
      onRoomLost_ = nullptr;
      pending_.clear();
      initDone_ = nullptr;
      return;
    }
    FailAllPending(kNotConnected);
    if (auto done = std::move(initDone_)) done(kNotConnected);
  }

  // Declared before the timers, which are constructed from it.
  asio::strand<asio::io_context::executor_type> strand_;
  asio::steady_timer ticker_;
  asio::steady_timer retry_;
  std::shared_ptr<LinkFactory> links_;
  ClientConfig config_;
  ServiceAddress address_;
  std::shared_ptr<WebSocketLink> link_;
  State state_ = State::kIdle;
  bool everReady_ = false;
  bool ticking_ = false;
  int attempts_ = 0;
  Callback initDone_;
  // Shared by logins, pings and requests and not reset by reconnects or a new Init, so a late
  // answer cannot match a newer request.
  uint64_t nextId_ = 1;
  uint64_t loginId_ = 0;
  SteadyClock::time_point loginSentAt_;
  SteadyClock::time_point lastSent_;
  std::string resumeToken_;
  std::string ownId_;  // the strand's copy of playerId_
  std::map<uint64_t, Pending> pending_;
  std::optional<Pending> redirected_;  // a room request being answered by the node it was redirected to
  std::string ticket_;                 // its seat ticket, sent with the next login
  FrameOrderer orderer_;
  bool gapRequested_ = false;

  // Guards the members below it; those above belong to the strand. Mutable so that the const
  // getters can lock it.
  mutable std::mutex mutex_;
  RoomInfo room_;
  std::string playerId_;
  bool connected_ = false;
  std::string addressText_;
  FrameHandler onFrame_;
  PlayerLeftHandler onPlayerLeft_;
  RoomLostHandler onRoomLost_;
};

// ---- the public face ----

namespace {

json ProfileJson(const PlayerProfile& p) {
  return json{{"name", p.name}, {"customStatus", p.customStatus}, {"customProfile", p.customProfile}};
}

// A reply without a room yields a default RoomInfo.
RoomInfo RoomOf(const json& reply) {
  RoomInfo room;
  if (auto r = reply.find("room"); r != reply.end()) FromJson(*r, room);
  return room;
}

}  // namespace

// The second initialiser reads threads_ because the parameter may have been moved from by then.
// Without shared threads the client makes its own with one thread.
Client::Client(std::shared_ptr<ClientThreads> threads, std::shared_ptr<LinkFactory> links)
    : threads_(threads ? std::move(threads) : std::make_shared<ClientThreads>(1)),
      impl_(std::make_shared<Impl>(threads_->Io(), links ? std::move(links) : LinkFactory::Default())) {}

// Closes without callbacks, then releases Impl before the threads whose io_context its strand and
// timers use.
Client::~Client() {
  impl_->Close(false);
  impl_.reset();
  threads_.reset();
}

void Client::Init(const ClientConfig& config, Callback done) { impl_->Init(config, std::move(done)); }

void Client::GetRoomDetail(RoomCallback done) {
  impl_->Request(op::kGetRoomDetail, json::object(), [done = std::move(done)](int code, const json& reply) {
    if (done) done(code, code == kOk ? RoomOf(reply) : RoomInfo{});
  });
}

void Client::MatchRoom(const MatchRoomPara& para, RoomCallback done) {
  impl_->Request(op::kMatchRoom,
                 json{{"roomType", para.roomType}, {"maxPlayers", para.maxPlayers}, {"player", ProfileJson(para.player)}},
                 [done = std::move(done)](int code, const json& reply) {
                   if (done) done(code, code == kOk ? RoomOf(reply) : RoomInfo{});
                 });
}

void Client::CreateRoom(const CreateRoomPara& para, RoomCallback done) {
  impl_->Request(op::kCreateRoom,
                 json{{"roomName", para.roomName},
                      {"roomType", para.roomType},
                      {"maxPlayers", para.maxPlayers},
                      {"customProperties", para.customProperties},
                      {"isPrivate", para.isPrivate},
                      {"teamCount", para.teamCount},
                      {"player", ProfileJson(para.player)}},
                 [done = std::move(done)](int code, const json& reply) {
                   if (done) done(code, code == kOk ? RoomOf(reply) : RoomInfo{});
                 });
}

void Client::ChangeCustomPlayerStatus(uint64_t status, Callback done) {
  impl_->Request(op::kChangeCustomStatus, json{{"status", status}}, [done = std::move(done)](int code, const json&) {
    if (done) done(code);
  });
}

// On success the stored room is emptied in OnReply before done runs.
void Client::LeaveRoom(Callback done) {
  impl_->Request(op::kLeaveRoom, json::object(), [done = std::move(done)](int code, const json&) {
    if (done) done(code);
  });
}

void Client::StartFrameSync(Callback done) {
  impl_->Request(op::kStartFrameSync, json::object(), [done = std::move(done)](int code, const json&) {
    if (done) done(code);
  });
}

// done usually runs when a frame brings the player's own text back, not on a separate reply; an
// error reply or the time-out ends it too.
void Client::SendFrame(std::string data, Callback done) {
  // Sent every frame: the request is written out directly rather than through a JSON tree.
  std::string fields = R"("data":)";
  AppendJsonString(fields, data);
  impl_->RequestWritten(op::kSendFrame, std::move(fields), [done = std::move(done)](int code, const json&) {
    if (done) done(code);
  });
}

void Client::OnFrame(FrameHandler handler) { impl_->SetFrameHandler(std::move(handler)); }
void Client::OnPlayerLeft(PlayerLeftHandler handler) { impl_->SetPlayerLeftHandler(std::move(handler)); }
void Client::OnRoomLost(RoomLostHandler handler) { impl_->SetRoomLostHandler(std::move(handler)); }
RoomInfo Client::Room() const { return impl_->Room(); }
std::string Client::PlayerId() const { return impl_->PlayerId(); }
bool Client::Connected() const { return impl_->Connected(); }
std::string Client::Address() const { return impl_->Address(); }
// Unlike the destructor, this answers waiting requests and an unfinished Init with kNotConnected.
void Client::Close() { impl_->Close(true); }

}  // namespace battle
