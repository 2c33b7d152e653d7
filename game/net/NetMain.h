// NetMain: the online session. It finds the battle service at the first match request (ServiceFinder),
// initialises the service client with the game's identity, brings the player into a room of the requested
// kind, waits until both players are present and ready, plays the "match found" presentation and then
// starts frame synchronisation and the match mode; once a match runs it sends one text per game frame and
// hands every received frame to the receivers (MetaGameController). It turns the opponent leaving, the room
// being lost and the app going to the background into match flags.
//
//   idle --OutStartLinkNet/MatchRoom2--> initialising (first time: service found, client signed in, 1 s)
//        --> requesting "正在创建匹配" --> waiting "匹配中..." (ready status set; a refused one is asked again
//        each second) --> match found (both listed, online, ready; names shown) --2.8 s--> playing
//   failures: "网络状况差,初始化失败!" (the next press tries again)
//
// Threads: the service calls back on threads of its own. Every reply and broadcast becomes an action on
// `actionList`, appended under `onFrameLock`; once a frame the main loop swaps the list out under the lock
// and runs the actions outside it, in order; an action that throws is logged and dropped. Replies carry
// the request they answer, so a reply for a room already left changes nothing.
//
// Frames: a frame that arrives before the own match has started (the opponent's may start first) is kept
// and handled once it has; a burst of frames (after a reconnect) is applied in order, but at most one text
// goes out per game frame, so the service's queue of eight never overflows.
#pragma once

#include "engine/runtime/Handle.h"
#include "engine/runtime/ProcessInstance.h"
#include "engine/time/Routine.h"
#include "game/core/SessionPart.h"
#include "game/net/BattleIdentity.h"
#include "game/net/BattleService.h"
#include "game/net/ServiceFinder.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {
class Text;
}

namespace game {

class MetaGameController;
class ModeManager;
class ScoreMatch;
class TurnMatch;

enum class BattleType { notsamescene = 0, samescene = 1 };

class NetMain : public eng::ProcessInstance<NetMain>, public SessionPart {
 public:
  static constexpr const char* kCreating = "正在创建匹配";
  static constexpr const char* kFailed = "网络状况差,初始化失败!";
  static constexpr const char* kMatching = "匹配中";
  static constexpr const char* kRoomType = "Battle";
  static constexpr const char* kRoomTypeSame = "BattleSameScene";
  static constexpr float kInitSeconds = 1.0f;       // from the start of initialisation to the request
  static constexpr float kMatchOkSeconds = 2.8f;    // the match-found presentation
  static constexpr float kStatusStep = 0.3f;        // the "匹配中" dots
  static constexpr float kReadyRetrySeconds = 1.0f; // a refused ready status is asked again
  static constexpr float kPlatesSeconds = 0.5f;
  static constexpr std::size_t kMaxKeptFrames = 512;
  static constexpr std::size_t kMaxQueuedFrames = 4096;  // frames waiting while the app is in the background
  static constexpr std::size_t kNameLength = 12;         // characters of a name shown

  // Where the session is, for the bot, tests and the report.
  enum class Phase { kIdle, kInitialising, kFailed, kRequesting, kWaiting, kMatchFound, kPlaying };

  // Where the service is and who the game is (scene settings; the environment may give the identity).
  struct ServiceSettings {
    std::string address = "127.0.0.1:7450";
    bool embeddedServer = true;
    std::chrono::milliseconds probe{500};
    BattleIdentity development;
  };

  // ---- static fields ----
  static inline std::int32_t playerID = 0;
  static std::mutex onFrameLock;

  // ---- scene settings and references ----
  eng::Ref<ModeManager> modeManager;
  eng::Ref<MetaGameController> game;
  eng::Ref<ScoreMatch> scoreMatch;
  eng::Ref<TurnMatch> turnMatch;
  bool gameCenter = false;
  std::string GameCenteName;
  ServiceSettings service;
  eng::Ref<eng::Text> matchText, myidText, enemyIdText;
  eng::Ref<eng::Text> enemyNameText;  // the opponent's name in the two-scene match's bar
  eng::ObjectRef matchPanel, pipeiTextObj, matchOkObj, cancelMatchBtn, leftPanel, rightPanel;
  float ll = -760.0f, lr = -250.0f, rl = 250.0f, rr = 760.0f;

  // ---- state ----
  bool right = false;
  BattleProfile myPlayerInfo;
  std::vector<std::function<void()>> actionList;
  bool isReadyToBattle = false;
  BattleType battleType = BattleType::notsamescene;
  bool netError = false;
  bool firstInit = false;
  bool areadyInitScene = false;
  bool myturn = false;

  NetMain();
  ~NetMain() override;

  // Replaces the service client, which is then taken to be where the settings' address says (nothing is
  // probed or served); before the first match request. Tests run the session over a scripted service so.
  void UseService(std::unique_ptr<BattleService> service);

  // ---- operations ----
  void OutStartLinkNet();
  void MatchRoom();
  void MatchRoom2();
  void CreateRoom();
  void SetReadyToBattle();
  void LeaveRoom();
  void AddAction(std::function<void()> cb);
  BattleProfile playerInfoPara() const;

  void OnRoomInPanel();
  void TryBeginBattle();
  void SetMatchOkPanel();
  void SetAnimBattle();
  void RealStartBattle();
  void OnFrame(const BattleFrame& fr);

  // ---- what the session knows ----
  Phase phase() const { return phase_; }
  static const char* PhaseName(Phase p);
  BattleRoom Room() const;
  std::string PlayerId() const;
  bool Connected() const;
  // The opponent's name as shown (plain text, at most kNameLength characters), empty before a match.
  const std::string& opponentName() const { return opponentName_; }
  const std::string& serviceAddress() const { return serviceAddress_; }
  bool serving() const { return finder_ && finder_->Serving(); }
  // Frames dropped because the queue was full while the app was in the background.
  std::int64_t FramesDroppedWhilePaused() const;
  // A name from the other side, made safe to show: at most kNameLength characters, control characters
  // dropped (it is shown as plain text, so markup stays as typed).
  static std::string ShownName(std::string_view name);

  // ---- engine steps ----
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // ---- session part ----
  const char* ReportSection() const override { return "match"; }
  void Report(const GameManager& gm, nlohmann::json& out) const override;

 private:
  struct Mailbox;  // the action queue as the service's threads see it

  BattleService& Service();
  void StartInit(bool sameScene);
  void OnServiceFound(const ServiceFinder::Result& r, BattleIdentity identity);
  void OnInitReply(int code);
  void FinishInit();
  void Failed(const std::string& why);
  void Request(BattleType type);
  void OnMatchReply(std::uint64_t request, int code);
  void OnReadyReply(std::uint64_t request, std::uint64_t status, int code);
  void OnPlayerLeft(const std::string& playerId);
  void OnRoomLost(int code);
  void Rematch();
  bool OpponentPresent(const BattleRoom& room) const;
  void RunActions();
  void ShowStatus(const char* text);
  void StopStatus();
  eng::Routine StatusDots();
  void ShowPanel(bool on);
  // ---- frames and texts ----
  void NoteFrameTimes(const BattleFrame& fr);
  void HandleTwoScene(const BattleFrame& fr);
  void HandleSameScene(const BattleFrame& fr);
  void SendDue();
  void Send(int kind, std::string text);
  void WatchConnection();

  std::shared_ptr<Mailbox> mailbox_;
  std::unique_ptr<BattleService> service_;
  std::unique_ptr<ServiceFinder> finder_;
  Phase phase_ = Phase::kIdle;
  std::uint64_t request_ = 0;  // grows with every request and leave: replies of older ones are ignored
  bool pendingSame_ = false;
  bool initWaitOver_ = false;
  bool initialised_ = false;
  bool initAsked_ = false;
  bool serviceGiven_ = false;
  BattleConfig config_;
  std::string serviceAddress_;
  bool embedded_ = false;
  eng::RoutineHandle statusRoutine_;
  std::deque<BattleFrame> keptFrames_;
  bool sendDue_ = false;
  std::string layoutToSend_;  // an opening layout the service refused, sent again
  std::uint64_t sendSeq_ = 0;
  std::deque<std::pair<std::uint64_t, double>> sendTimes_;  // texts handed over, not yet seen in a frame
  std::string opponentName_;
  std::string lastFailure_;
  bool wasConnected_ = false;
};

}  // namespace game
