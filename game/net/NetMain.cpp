/*
 * Drives an online match as a state machine held in phase_: initialise, request a room, wait until
 * both players are ready, show the match, play. Callbacks of the service and the finder do not
 * touch the game themselves; they queue actions through the Mailbox, and Update runs these. A
 * frame taken from the queue feeds the opponent's receivers and marks a send as due, so at most
 * one text goes out per Update. request_ rises with each new request and each leave, which lets a
 * reply to an earlier one be recognised and ignored.
 */
#include "game/net/NetMain.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/app/ModeManager.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/MapManager.h"
#include "game/meta/Prefs.h"
#include "game/net/BoardMessage.h"
#include "game/net/MatchUi.h"
#include "game/net/MetaGameController.h"
#include "game/net/ScoreMatch.h"
#include "game/net/ScoreMessage.h"
#include "game/net/TurnMatch.h"
#include "game/net/TurnMessage.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <random>

namespace game {

// Guards the action list, the mailbox's owner and its count of dropped frames. It is static
// because callbacks keep the Mailbox alive beyond NetMain, and Add must still have a mutex to lock
// then.
std::mutex NetMain::onFrameLock;

namespace {

constexpr const char* kInitNet = "InitNet";
constexpr const char* kRealStartBattle = "RealStartBattle";
constexpr const char* kReadyAgain = "SetReadyToBattle";

double NowMs() {
  // Wall clock and not a steady clock, since the times reported by two separate games are compared
  // with each other.
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The first run's player number: from the system's entropy, never the world's seeded generator, so two
// games started with one --seed are still two players.
std::int32_t FreshPlayerId() {
  std::random_device device;
  std::uniform_int_distribution<std::int32_t> draw(1000000, 9999998);
  return draw(device);
}

}  // namespace

// The action queue as the service's threads reach it: the owner is cleared under the lock when NetMain
// goes, so a late callback finds no one to hand its action to.
struct NetMain::Mailbox {
  NetMain* owner = nullptr;
  std::atomic<std::size_t> frames{0};  // frame actions queued and not run yet

  void Add(std::function<void()> action) {
    std::lock_guard lock(onFrameLock);
    // With no owner left the action is discarded without being run.
    if (owner) owner->actionList.push_back(std::move(action));
  }
  // A frame; while the app is in the background nothing runs the queue, so it is bounded (such a match is
  // lost at the resume anyway).
  void AddFrame(std::shared_ptr<Mailbox> self, const BattleFrame& f) {
    // The count falls only when a queued frame action runs, so once the limit is reached, new
    // frames are dropped until the queue moves again. Other actions, such as a player leaving, go
    // through Add directly and are not limited.
    if (frames.load() >= kMaxQueuedFrames) {
      std::lock_guard lock(onFrameLock);
      ++dropped;
      return;
    }
    ++frames;
    // The action holds its own reference to the mailbox, so both the counter and the owner can
    // still be read if NetMain goes before the action runs.
    Add([self, f] {
      --self->frames;
      if (self->owner) self->owner->OnFrame(f);
    });
  }
  std::int64_t dropped = 0;  // under onFrameLock
};

NetMain::NetMain() : mailbox_(std::make_shared<Mailbox>()) { mailbox_->owner = this; }

NetMain::~NetMain() {
  // The service and the finder first: once they are gone no thread of theirs calls back.
  service_.reset();
  finder_.reset();
  // Taken only after the service and the finder are gone. A thread of theirs inside Add needs this
  // lock to finish, so holding it while they shut down could leave both sides waiting.
  std::lock_guard lock(onFrameLock);
  mailbox_->owner = nullptr;
}

void NetMain::Awake() {
  BindInstance();
  firstInit = false;
}

void NetMain::OnDestroy() {
  ReleaseInstance();
  service_.reset();
  finder_.reset();
}

void NetMain::UseService(std::unique_ptr<BattleService> s) {
  service_ = std::move(s);
  // Makes Service() attach the broadcast callbacks to the new service on its next use;
  // serviceGiven_ makes StartInit skip the finder.
  initAsked_ = false;
  serviceGiven_ = true;
}

BattleService& NetMain::Service() {
  if (!service_) service_ = MakeBattleService();
  // The broadcasts are attached once per service, on first use. They capture the mailbox and not
  // this object, and each queued action looks at the owner again when it runs.
  if (!initAsked_) {
    initAsked_ = true;
    std::shared_ptr<Mailbox> box = mailbox_;
    service_->OnFrame([box](const BattleFrame& f) { box->AddFrame(box, f); });
    service_->OnPlayerLeft([box](const std::string& id) {
      box->Add([id, box] {
        if (box->owner) box->owner->OnPlayerLeft(id);
      });
    });
    service_->OnRoomLost([box](int code) {
      box->Add([code, box] {
        if (box->owner) box->owner->OnRoomLost(code);
      });
    });
  }
  return *service_;
}

void NetMain::AddAction(std::function<void()> cb) { mailbox_->Add(std::move(cb)); }

BattleProfile NetMain::playerInfoPara() const {
  return {myPlayerInfo.name, myPlayerInfo.customStatus, myPlayerInfo.customProfile};
}

std::int64_t NetMain::FramesDroppedWhilePaused() const {
  std::lock_guard lock(onFrameLock);
  return mailbox_->dropped;
}

BattleRoom NetMain::Room() const { return service_ ? service_->Room() : BattleRoom{}; }
std::string NetMain::PlayerId() const { return service_ ? service_->PlayerId() : std::string(); }
bool NetMain::Connected() const { return service_ && service_->Connected(); }

const char* NetMain::PhaseName(Phase p) {
  switch (p) {
    case Phase::kIdle: return "idle";
    case Phase::kInitialising: return "initialising";
    case Phase::kFailed: return "failed";
    case Phase::kRequesting: return "requesting";
    case Phase::kWaiting: return "waiting";
    case Phase::kMatchFound: return "matchFound";
    case Phase::kPlaying: return "playing";
  }
  return "idle";
}

std::string NetMain::ShownName(std::string_view name) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size() && characters < kNameLength;) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The lead byte gives the length of the character: 0xE7 shifted right by 4 is 0xE, so three
    // bytes. A stray continuation byte such as 0x80 matches no case and gives 0, which ends the
    // name there. The limit therefore counts characters and not bytes, and none is cut in half.
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > name.size()) break;  // not UTF-8 from here on
    // Control characters are left out and do not count towards the length.
    if (length == 1 && (c < 0x20 || c == 0x7F)) {
      ++i;
      continue;
    }
    out.append(name.substr(i, length));
    i += length;
    ++characters;
  }
  return out;
}

// ---- the waiting panel ----

void NetMain::ShowPanel(bool on) { MatchUi::Show(matchPanel, on); }

void NetMain::ShowStatus(const char* text) { MatchUi::SetText(matchText, text); }

void NetMain::StopStatus() { StopRoutine(statusRoutine_); }

eng::Routine NetMain::StatusDots() {
  // The routine never finishes by itself; StopStatus ends it. Each wait comes before its text, so
  // the text set by the caller stands for one step first.
  for (;;) {
    for (const char* step : {"匹配中.", "匹配中..", "匹配中...", "匹配中"}) {
      co_await eng::WaitSeconds{kStatusStep};
      ShowStatus(step);
    }
  }
}

// ---- initialisation ----

void NetMain::StartInit(bool sameScene) {
  if (phase_ == Phase::kInitialising) return;
  phase_ = Phase::kInitialising;
  pendingSame_ = sameScene;
  netError = false;
  // Two things must happen before FinishInit goes on: the wait of kInitSeconds has to pass and the
  // login has to succeed. They may come in either order; each sets its flag and calls FinishInit.
  initWaitOver_ = initialised_ = false;
  // The player number is drawn together with the first nickname and stored, so later runs log in
  // with the same number.
  if (!Prefs::HasKey(keys::nickname)) {
    const int n = world().random().Range(100, 998);
    Prefs::SetString(keys::nickname, "玩家" + std::to_string(n));
    Prefs::SetInt(keys::id, FreshPlayerId());
  }
  if (gameCenter) Prefs::SetString(keys::nickname, GameCenteName);
  playerID = Prefs::GetInt(keys::id);
  myPlayerInfo = {Prefs::GetString(keys::nickname), 0, "t"};

  std::string error;
  std::optional<BattleIdentity> identity = BattleIdentity::Choose(service.development, error);
  if (!identity) {
    Failed(error);
    return;
  }
  // A wait left over from an earlier attempt would otherwise set the flag for this one too soon.
  CancelInvoke(kInitNet);
  Invoke(kInitNet, kInitSeconds, [this] {
    initWaitOver_ = true;
    FinishInit();
  });
  std::shared_ptr<Mailbox> box = mailbox_;
  // A service that was handed in needs no search, but its address still goes through the queue, so
  // OnServiceFound runs from Update in both cases.
  if (serviceGiven_) {
    box->Add([box, address = service.address, id = *identity] {
      if (box->owner) box->owner->OnServiceFound({true, address, false, {}}, id);
    });
    return;
  }
  if (!finder_) finder_ = std::make_unique<ServiceFinder>();
  ServiceFinder::Options options{service.address, service.embeddedServer, service.probe, *identity};
  finder_->Find(options, [box, id = *identity](const ServiceFinder::Result& r) {
    box->Add([box, r, id] {
      if (box->owner) box->owner->OnServiceFound(r, id);
    });
  });
}

void NetMain::OnServiceFound(const ServiceFinder::Result& r, BattleIdentity identity) {
  // An attempt that has already failed or ended ignores a late search result.
  if (phase_ != Phase::kInitialising) return;
  if (!r.ok) {
    Failed(r.error);
    return;
  }
  serviceAddress_ = r.address;
  embedded_ = r.embedded;
  config_ = BattleConfig{};
  config_.gameId = identity.gameId;
  config_.openId = std::to_string(playerID);
  config_.secretKey = identity.secretKey;
  config_.address = r.address;
  // The reply to this login counts only while no newer request or leave has raised the number.
  const std::uint64_t request = ++request_;
  std::shared_ptr<Mailbox> box = mailbox_;
  Service().Init(config_, [box, request](int code) {
    box->Add([box, request, code] {
      if (box->owner && box->owner->request_ == request) box->owner->OnInitReply(code);
    });
  });
}

void NetMain::OnInitReply(int code) {
  if (phase_ != Phase::kInitialising) return;
  if (code != BattleService::kOk) {
    Failed("the battle service refused the login (" + Service().CodeName(code) + ")");
    return;
  }
  initialised_ = true;
  std::shared_ptr<Mailbox> box = mailbox_;
  Service().GetRoomDetail([box](int) {
    box->Add([box] {
      if (box->owner) box->owner->netError = false;
    });
  });
  FinishInit();
}

void NetMain::FinishInit() {
  // Called from the timer and from the login reply; the first of the two calls returns here and
  // the second goes on to request the kind of match the player had asked for.
  if (phase_ != Phase::kInitialising || !initWaitOver_ || !initialised_) return;
  firstInit = true;
  phase_ = Phase::kIdle;
  Request(pendingSame_ ? BattleType::samescene : BattleType::notsamescene);
}

void NetMain::Failed(const std::string& why) {
  spdlog::warn("battle: {}", why);
  lastFailure_ = why;
  CancelInvoke(kInitNet);
  CancelInvoke(kReadyAgain);
  StopStatus();
  ShowStatus(kFailed);
  MatchUi::Show(pipeiTextObj, true);
  MatchUi::Show(matchOkObj, false);
  MatchUi::Show(cancelMatchBtn, true);
  // A failure while initialising clears firstInit, so the next press initialises again, and
  // StartInit resets netError. A later failure, such as no room, leaves firstInit set, so the next
  // press requests a room directly.
  if (phase_ == Phase::kInitialising) {
    netError = true;
    firstInit = false;
  }
  right = false;
  isReadyToBattle = false;
  phase_ = Phase::kFailed;
}

// ---- requests ----

void NetMain::OutStartLinkNet() {
  if (firstInit) {
    MatchRoom();
    return;
  }
  if (phase_ == Phase::kInitialising) return;  // a second press while initialising
  ShowStatus(kCreating);
  ShowPanel(true);
  StartInit(false);
}

void NetMain::MatchRoom() {
  if (netError) {
    firstInit = false;
    return;
  }
  if (!firstInit) {
    OutStartLinkNet();
    return;
  }
  Request(BattleType::notsamescene);
}

void NetMain::MatchRoom2() {
  if (gameCenter) Prefs::SetString(keys::nickname, GameCenteName);
  if (right || phase_ == Phase::kInitialising) return;
  // Unlike the two-scene entry this one was never meant to initialise; it does when it has to.
  if (!firstInit) {
    ShowStatus(kCreating);
    ShowPanel(true);
    StartInit(true);
    return;
  }
  Request(BattleType::samescene);
}

void NetMain::Request(BattleType type) {
  // The flag right is set from the request until OnRoomInPanel, Failed or LeaveRoom clears it, so
  // a second press in between does not ask for another room.
  if (right || phase_ == Phase::kWaiting || phase_ == Phase::kMatchFound || phase_ == Phase::kPlaying) return;
  battleType = type;
  right = true;
  MatchUi::Click();
  ShowStatus(kCreating);
  MatchUi::Show(pipeiTextObj, true);
  MatchUi::Show(matchOkObj, false);
  ShowPanel(true);
  if (type == BattleType::samescene) areadyInitScene = false;
  phase_ = Phase::kRequesting;
  const std::uint64_t request = ++request_;
  std::shared_ptr<Mailbox> box = mailbox_;
  Service().MatchRoom(type == BattleType::samescene ? kRoomTypeSame : kRoomType, 2, playerInfoPara(),
                      [box, request](int code) {
                        box->Add([box, request, code] {
                          if (box->owner) box->owner->OnMatchReply(request, code);
                        });
                      });
}

void NetMain::OnMatchReply(std::uint64_t request, int code) {
  if (request != request_) {
    // The player left before the service answered: a room it was put into meanwhile is left too.
    if (code == BattleService::kOk && phase_ != Phase::kWaiting && phase_ != Phase::kMatchFound &&
        phase_ != Phase::kPlaying) {
      // Skipped once a newer request has its own room, because the call would then leave that
      // room.
      Service().LeaveRoom([](int) {});
    }
    return;
  }
  if (code != BattleService::kOk) {
    Failed("no room (" + Service().CodeName(code) + ")");
    return;
  }
  OnRoomInPanel();
}

void NetMain::CreateRoom() {
  if (gameCenter) Prefs::SetString(keys::nickname, GameCenteName);
  const std::uint64_t request = ++request_;
  std::shared_ptr<Mailbox> box = mailbox_;
  Service().CreateRoom("房间1", kRoomType, 2, "0", false, 2, playerInfoPara(), [box, request](int code) {
    box->Add([box, request, code] {
      if (!box->owner || box->owner->request_ != request) return;
      if (code == BattleService::kOk) box->owner->OnRoomInPanel();
      else spdlog::info("创建房间失败: {0}", code);
    });
  });
}

void NetMain::OnRoomInPanel() {
  right = false;
  phase_ = Phase::kWaiting;
  SetReadyToBattle();
  MatchUi::Show(cancelMatchBtn, true);
  ShowPanel(true);
  ShowStatus(kMatching);
  StopStatus();
  statusRoutine_ = StartRoutine(StatusDots());
}

void NetMain::SetReadyToBattle() {
  // The call flips the flag: 1 when not ready yet, 0 when ready. isReadyToBattle itself changes
  // only when the service has confirmed, in OnReadyReply.
  const std::uint64_t status = isReadyToBattle ? 0 : 1;
  const std::uint64_t request = request_;
  std::shared_ptr<Mailbox> box = mailbox_;
  Service().ChangeCustomPlayerStatus(status, [box, request, status](int code) {
    box->Add([box, request, status, code] {
      if (box->owner) box->owner->OnReadyReply(request, status, code);
    });
  });
}

void NetMain::OnReadyReply(std::uint64_t request, std::uint64_t status, int code) {
  if (request != request_ || phase_ != Phase::kWaiting) return;
  if (code == BattleService::kOk) {
    isReadyToBattle = status == 1;
    return;
  }
  // Both players would sit on "匹配中" for good: the status is asked again a second later.
  Invoke(kReadyAgain, kReadyRetrySeconds, [this] {
    // Checked again when the second is over, since the player may have left or become ready
    // meanwhile.
    if (phase_ == Phase::kWaiting && !isReadyToBattle) SetReadyToBattle();
  });
}

void NetMain::LeaveRoom() {
  right = false;
  // Raised before the service is told, so replies still on their way for this room are taken as
  // stale.
  ++request_;
  isReadyToBattle = false;
  CancelInvoke(kRealStartBattle);
  CancelInvoke(kReadyAgain);
  StopStatus();
  keptFrames_.clear();
  layoutToSend_.clear();
  sendDue_ = false;
  // Read before phase_ is reset below. A pending request counts as well, because the service may
  // already have placed the player in a room.
  const bool inRoom = phase_ == Phase::kWaiting || phase_ == Phase::kMatchFound || phase_ == Phase::kPlaying ||
                      phase_ == Phase::kRequesting;
  phase_ = Phase::kIdle;
  if (inRoom && service_) {
    std::shared_ptr<Mailbox> box = mailbox_;
    service_->LeaveRoom([box](int) {
      box->Add([box] {
        if (box->owner) box->owner->isReadyToBattle = false;
      });
    });
  }
  ShowPanel(false);
}

// ---- the ready check and the start ----

bool NetMain::OpponentPresent(const BattleRoom& room) const {
  const std::string own = PlayerId();
  for (const BattlePlayer& p : room.players) {
    if (p.id != own && p.networkState != 0) return true;
  }
  return false;
}

void NetMain::TryBeginBattle() {
  // Update calls this while the own player is ready. Most returns below mean "not yet", and the
  // room is looked at afresh on the next Update.
  const BattleRoom room = Room();
  if (room.roomId.empty()) return;
  if (static_cast<int>(room.players.size()) != room.maxPlayers || room.players.size() < 2) return;
  // With one id on both entries, own and opponent could not be told apart, so the room is left.
  if (room.players[0].id == room.players[1].id) {
    LeaveRoom();
    ShowPanel(false);
    return;
  }
  // Both players must be listed, the own one among them.
  const std::string own = PlayerId();
  if (room.players[0].id != own && room.players[1].id != own) return;
  for (const BattlePlayer& p : room.players) {
    // Starts only when both are connected and both carry status 1, the value SetReadyToBattle
    // sends.
    if (p.networkState == 0 || p.customStatus != 1) return;
  }
  if (TurnMatch* match = turnMatch.Get()) match->ClearOneSceneBox();
  areadyInitScene = false;
  // Stops Update from trying to begin the same match again.
  isReadyToBattle = false;
  keptFrames_.clear();
  // Reset before phase_ changes: from kMatchFound on OnFrame counts the frames it keeps, and those
  // already belong to this match.
  if (MetaGameController* meta = game.Get()) meta->stats.Reset();
  phase_ = Phase::kMatchFound;
  SetMatchOkPanel();
  MatchUi::Vibrate();
  if (GameManager* gm = GameManager::instance) {
    if (eng::GameObject* map = gm->mapManager.Get()) {
      if (MapManager* m = map->GetComponent<MapManager>()) m->SetOne();
    }
  }
}

void NetMain::SetMatchOkPanel() {
  StopStatus();
  MatchUi::Show(cancelMatchBtn, false);
  ShowPanel(true);
  MatchUi::Show(pipeiTextObj, false);
  MatchUi::Show(matchOkObj, true);
  SetAnimBattle();
  const BattleRoom room = Room();
  if (room.players.size() == 2) {
    const std::string own = PlayerId();
    const BattlePlayer& other = room.players[0].id == own ? room.players[1] : room.players[0];
    opponentName_ = ShownName(other.name);
    MatchUi::SetText(myidText, ShownName(Prefs::GetString(keys::nickname)));
    MatchUi::SetText(enemyIdText, opponentName_);
  }
  CancelInvoke(kRealStartBattle);
  Invoke(kRealStartBattle, kMatchOkSeconds, [this] { RealStartBattle(); });
}

void NetMain::SetAnimBattle() {
  auto slide = [](const eng::ObjectRef& plate, float from, float to) {
    eng::GameObject* o = plate.Get();
    if (!o) return;
    glm::vec3 p = o->transform().localPosition();
    // The plate is put at its start first, so the slide looks the same in each match, wherever the
    // last one left it.
    p.x = from;
    o->transform().SetLocalPosition(p);
    eng::tween::LocalMoveX(o->transform(), to, kPlatesSeconds);
  };
  slide(leftPanel, ll, lr);
  slide(rightPanel, rr, rl);
}

void NetMain::Rematch() {
  const BattleType type = battleType;
  spdlog::info("battle: the opponent left before the match began; matching again");
  // Leaving also returns phase_ to idle and clears right; without that, Request would refuse to
  // start.
  LeaveRoom();
  ShowPanel(true);
  Request(type);
}

void NetMain::RealStartBattle() {
  if (phase_ != Phase::kMatchFound) return;
  // The opponent may have gone during the kMatchOkSeconds the panel was shown.
  if (!OpponentPresent(Room())) {
    Rematch();
    return;
  }
  ShowPanel(false);
  MatchUi::Show(pipeiTextObj, true);
  MatchUi::Show(matchOkObj, false);
  Service().StartFrameSync([](int) {});
  phase_ = Phase::kPlaying;
  myturn = false;
  sendDue_ = false;
  sendTimes_.clear();
  if (GameManager* gm = GameManager::instance) {
    gm->myturn = gm->initMyturn = gm->receivedTurn = gm->showTurnTip = gm->shouldReceive = false;
    gm->currentEnemySorce = 0;
    gm->enemyquit = false;
    MatchUi::SetText(gm->currentEnemySourceText, "0");
  }
  MatchUi::SetText(enemyNameText, opponentName_);
  if (ScoreMatch* s = scoreMatch.Get()) s->BeginMatch();
  if (TurnMatch* t = turnMatch.Get()) t->BeginMatch();
  MetaGameController* meta = game.Get();
  ModeManager* mode = modeManager.Get();
  if (battleType == BattleType::samescene) {
    // Only marks the start as pending. MetaGameController makes the receivers on its next Update
    // or before the next frame is handled, whichever comes first.
    if (meta) meta->isStartedOneScene = true;
    if (mode) mode->OnStartNormal_MatchMode2();
  } else {
    if (meta) meta->isStarted = true;
    if (mode) mode->OnStartNormal_MatchMode();
  }
  // What the opponent sent before this side began.
  std::deque<BattleFrame> kept;
  // Has to come last: the phase is now kPlaying and the start flag is set, so OnFrame applies
  // these frames instead of keeping them again. The swap empties the list before the replay.
  kept.swap(keptFrames_);
  for (const BattleFrame& f : kept) OnFrame(f);
}

// ---- broadcasts ----

void NetMain::OnPlayerLeft(const std::string& playerId) {
  if (playerId == PlayerId()) return;
  const BattleRoom room = Room();
  if (phase_ == Phase::kMatchFound) {
    Rematch();
    return;
  }
  // A departure matters during play only when a single player remains in the room.
  if (phase_ != Phase::kPlaying || room.players.size() != 1) return;
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (gm->oneSceneMode) {
    gm->oneWin = true;
  } else if (!gm->lose) {
    gm->enemyquit = true;
    gm->enemylose = true;
  }
}

void NetMain::OnRoomLost(int code) {
  spdlog::warn("battle: the room is lost ({})", service_ ? service_->CodeName(code) : std::to_string(code));
  GameManager* gm = GameManager::instance;
  if (phase_ == Phase::kPlaying && gm) {
    // The service is gone for good in the middle of the match: it counts as leaving it.
    if (gm->oneSceneMode) {
      if (TurnMatch* t = turnMatch.Get()) t->OnSameLose();
      LeaveRoom();
    } else if (!gm->matchgameOver) {
      gm->selfquit = true;
    }
    return;
  }
  if (phase_ == Phase::kWaiting || phase_ == Phase::kMatchFound || phase_ == Phase::kRequesting) {
    // A match reply still on its way for the lost room is then stale and cannot open the waiting
    // panel.
    ++request_;
    CancelInvoke(kRealStartBattle);
    Failed("the room was lost");
  }
}

void NetMain::OnApplicationPause(bool paused) {
  if (!paused) return;
  if (GameManager* gm = GameManager::instance) gm->selfquit = true;
}

// ---- frames ----

void NetMain::NoteFrameTimes(const BattleFrame& fr) {
  MetaGameController* meta = game.Get();
  if (!meta) return;
  const std::string own = PlayerId();
  for (const BattleFrameItem& item : fr.items) {
    // Own texts come back in the order they were sent, so the oldest waiting time belongs to the
    // first own item. With sends at 1000 and 1050 ms, the first own item, in frame 7, is noted as
    // frame 7 at 1000. Refused texts are taken out of the list in Send, which keeps the pairing
    // right.
    if (item.playerId != own || sendTimes_.empty()) continue;
    meta->stats.SentIn(fr.id, sendTimes_.front().second);
    sendTimes_.pop_front();
  }
}

void NetMain::OnFrame(const BattleFrame& fr) {
  MetaGameController* meta = game.Get();
  if (phase_ == Phase::kMatchFound) {
    // Play has not begun on this side yet, so the frame waits for RealStartBattle to replay it.
    if (keptFrames_.size() < kMaxKeptFrames) keptFrames_.push_back(fr);
    if (meta) meta->stats.FramesKept(1);
    return;
  }
  if (phase_ != Phase::kPlaying || !meta) return;
  meta->stats.FrameReceived(fr.id);
  NoteFrameTimes(fr);
  // The handlers below look up receivers by player id, so a pending start has to be completed
  // first.
  meta->StartReceiversIfPending();
  if (battleType == BattleType::notsamescene) HandleTwoScene(fr);
  else HandleSameScene(fr);
}

void NetMain::HandleTwoScene(const BattleFrame& fr) {
  GameManager* gm = GameManager::instance;
  MetaGameController* meta = game.Get();
  ScoreMatch* rules = scoreMatch.Get();
  if (!gm || !gm->matchMode) return;
  // After the match is over, frames are still handled while the score rules are settling the
  // result.
  if (gm->matchgameOver && !(rules && rules->settling())) return;
  // Each frame allows one send, so the service's frames set the pace. Several frames handled in
  // one Update still lead to a single text.
  sendDue_ = true;
  for (const BattleFrameItem& item : fr.items) {
    auto it = meta->otherKarts.find(item.playerId);
    if (it == meta->otherKarts.end()) continue;
    it->second.OnFrame(item.data);
    meta->stats.AppliedFrom(fr.id, NowMs());
  }
  // Runs after the opponent's items, so the rules see the state this frame brought.
  if (rules) rules->OnMatchFrame(*gm, fr);
}

void NetMain::HandleSameScene(const BattleFrame& fr) {
  GameManager* gm = GameManager::instance;
  MetaGameController* meta = game.Get();
  if (!gm || !gm->oneSceneMode) return;
  if (areadyInitScene) {
    // Only the side whose turn it is sends the shared board, apart from the side that has won,
    // which goes on sending.
    if (myturn || gm->oneWin) sendDue_ = true;
    if (!gm->shouldReceive) return;
    for (const BattleFrameItem& item : fr.items) {
      auto it = meta->otherKartsOne.find(item.playerId);
      if (it == meta->otherKartsOne.end()) continue;
      it->second.OnFrameOne(item.data);
      meta->stats.AppliedFrom(fr.id, NowMs());
    }
    return;
  }
  const BattleRoom room = Room();
  // The player listed second makes the opening layout and sends it; the other side waits for it in
  // the loop below. Once either has happened, areadyInitScene sends later frames to the turn
  // handling above.
  if (room.players.size() >= 2 && room.players[1].id == PlayerId()) {
    areadyInitScene = true;
    layoutToSend_ = meta->GetRandomInitData();
    sendDue_ = true;
  }
  for (const BattleFrameItem& item : fr.items) {
    auto it = meta->otherKartsOne.find(item.playerId);
    if (it == meta->otherKartsOne.end()) continue;
    if (it->second.InitSceneBoxSync(item.data)) areadyInitScene = true;
    meta->stats.AppliedFrom(fr.id, NowMs());
  }
}

void NetMain::SendDue() {
  if (!sendDue_ || phase_ != Phase::kPlaying) return;
  sendDue_ = false;
  GameManager* gm = GameManager::instance;
  MetaGameController* meta = game.Get();
  if (!gm || !meta) return;
  if (!layoutToSend_.empty()) {
    // The layout goes out ahead of any turn text. The exchange empties the field so it is sent
    // once, and a refusal in Send puts it back.
    Send(static_cast<int>(TextKind::kLayout), std::exchange(layoutToSend_, std::string()));
    return;
  }
  std::string text;
  if (battleType == BattleType::notsamescene) {
    const ScoreMatch* rules = scoreMatch.Get();
    const std::int32_t score = rules ? rules->MatchScore(*gm) : gm->currentSource;
    // With sync off only the score and the lose flag are sent, without a board.
    if (!gm->sync) {
      ScoreMessage{score, gm->lose}.Write(text);
      Send(static_cast<int>(TextKind::kScore), std::move(text));
      return;
    }
    const BoardPack& pack = meta->PackCellData();
    BoardMessage{score, gm->lose, pack}.Write(text);
    meta->PackWentOut(pack);
    Send(static_cast<int>(TextKind::kBoard), std::move(text));
    return;
  }
  if (!areadyInitScene || (!myturn && !gm->oneWin)) return;
  const BoardPack& pack = meta->PackNetCellData();
  TurnMessage{gm->oneSource, gm->oneWin, gm->myturn, pack}.Write(text);
  meta->PackWentOut(pack);
  // When a hand-over is pending and the text just written says the turn is no longer this side's,
  // the board in that text is recorded as the one given away.
  if (TurnMatch* t = turnMatch.Get(); t && t->handOverPending() && !gm->myturn) t->RecordGiven(meta->packer.lastBoard());
  Send(static_cast<int>(TextKind::kTurn), std::move(text));
}

void NetMain::Send(int kind, std::string text) {
  MetaGameController* meta = game.Get();
  const TextKind k = static_cast<TextKind>(kind);
  if (meta) meta->stats.Sent(k);
  // Names this send, so a later refusal removes exactly its own time, even if earlier entries have
  // been taken off the list by then.
  const std::uint64_t seq = ++sendSeq_;
  sendTimes_.emplace_back(seq, NowMs());
  // Copied before the text is moved into the service, and only for a layout, the one kind that is
  // sent again after a refusal.
  const std::string layout = k == TextKind::kLayout ? text : std::string();
  std::shared_ptr<Mailbox> box = mailbox_;
  const std::uint64_t request = request_;
  Service().SendFrame(std::move(text), [box, seq, k, layout, request](int code) {
    if (code == BattleService::kOk) return;
    box->Add([box, seq, k, layout, request, code] {
      NetMain* self = box->owner;
      // After a leave or a new request the refusal belongs to an earlier match and must not touch
      // the current one.
      if (!self || self->request_ != request) return;
      std::erase_if(self->sendTimes_, [seq](const auto& e) { return e.first == seq; });
      if (MetaGameController* m = self->game.Get()) m->stats.SendRefused(k, code);
      // Without the opening layout the other side never starts its turns.
      if (k == TextKind::kLayout) {
        self->layoutToSend_ = layout;
        self->sendDue_ = true;
      }
    });
  });
}

// ---- every frame ----

void NetMain::RunActions() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(onFrameLock);
    if (actionList.empty()) return;
    // The batch is taken out under the lock and run without it. Actions may queue further actions,
    // and locking the same mutex again would hang; those later ones run on the next Update.
    batch.swap(actionList);
  }
  for (std::function<void()>& action : batch) {
    // An exception ends only its own action; the rest of the batch still runs.
    try {
      action();
    } catch (const std::exception& e) {
      if (MetaGameController* meta = game.Get()) meta->stats.ActionFailed();
      spdlog::error("battle: a queued action failed and was dropped: {}", e.what());
    }
  }
}

void NetMain::WatchConnection() {
  if (!service_) return;
  const bool up = service_->Connected();
  // Counts the change from down to up during play. wasConnected_ is followed in all phases, so a
  // connection made before the match is not taken for a reconnect.
  if (up && !wasConnected_ && phase_ == Phase::kPlaying) {
    if (MetaGameController* meta = game.Get()) meta->stats.Reconnected();
  }
  wasConnected_ = up;
}

void NetMain::Update() {
  // The order matters. The ready check comes first, so frames queued behind it find kMatchFound
  // and are kept instead of ignored. Sending follows the queue, so the answer to a frame goes out
  // in the same Update.
  if (isReadyToBattle) TryBeginBattle();
  RunActions();
  SendDue();
  WatchConnection();
}

}  // namespace game
