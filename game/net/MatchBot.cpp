/*
 * Plays an online match without a person. Update requests the match, notes when it starts and when
 * its result shows, leaves early if told to, and finally sets done_. Shots come by two routes: in
 * the two-scene match with automatic aim, Update switches on the game's own auto-aim player;
 * otherwise OnLauncherReady aims and schedules each shot. Both routes depend on started_, and a
 * recorded result ends them.
 */
#include "game/net/MatchBot.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/app/ModeManager.h"
#include "game/core/AutoAimPlayer.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/net/CellBoxSame.h"
#include "game/net/NetMain.h"
#include "game/net/ScoreMatch.h"
#include "game/net/TurnMatch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <vector>

namespace game {

namespace {

constexpr const char* kShoot = "BotShoot";

bool Playing(const NetMain* net) { return net && net->phase() == NetMain::Phase::kPlaying; }

}  // namespace

int MatchBot::ExitCode() const {
  // Leaving on request counts as success too, even with no result.
  if (resultTime_ >= 0.0 || left_) return 0;
  return started_ ? kExitNoResult : kExitNoOpponent;
}

double MatchBot::SecondsInMatch() const {
  return started_ ? world().clock().unscaledTime - startTime_ : -1.0;
}

bool MatchBot::Idle() const {
  // The sign test comes first, since an idleAfter of -1 would otherwise read as idle from the
  // start.
  return options.idleAfter >= 0.0f && started_ && world().clock().unscaledTime - startTime_ >= options.idleAfter;
}

void MatchBot::Ask() {
  NetMain* net = NetMain::instance;
  if (!net) return;
  if (options.sameScene) net->MatchRoom2();
  else net->OutStartLinkNet();
  asked_ = true;
  // Counted from the request, not from its failure: asked at 10 s and failed at 10.5 s, it is
  // asked again from 12 s.
  nextAsk_ = world().clock().unscaledTime + kRetrySeconds;
}

bool MatchBot::ResultShown(const GameManager& gm, bool sameScene) {
  if (sameScene) {
    const TurnMatch* t = TurnMatch::instance;
    return t && t->outcome() != TurnMatch::Outcome::kNone;
  }
  const ScoreMatch* s = ScoreMatch::instance;
  // The score outcome alone is not enough; the settling must have finished as well.
  return gm.matchgameOver && s && s->result().outcome != ScoreMatch::Outcome::kNone && !s->settling();
}

void MatchBot::Leave(GameManager& gm) {
  left_ = true;
  ModeManager* mode = gm.modeManager.Get();
  if (options.sameScene) {
    if (TurnMatch* t = TurnMatch::instance) t->OnBackWhenBattle();
  } else if (mode) {
    mode->QuitMatchRoom();
  }
  done_ = true;
}

void MatchBot::Update() {
  if (done_) return;
  GameManager* gm = GameManager::instance;
  NetMain* net = NetMain::instance;
  if (!gm || !net) return;
  const double now = world().clock().unscaledTime;
  // Asked once; asked again a moment after a failure, as a player presses the button again.
  if (!asked_ || (net->phase() == NetMain::Phase::kFailed && now >= nextAsk_)) Ask();
  // Once started_ is set, the bot carries on even if the phase leaves kPlaying, so a result that
  // comes with the end of play is still noticed.
  if (!Playing(net) && !started_) return;
  if (!started_) {
    started_ = true;
    startTime_ = now;
  }
  const double sinceStart = now - startTime_;
  // The negative resultTime_ lets this run once, so the waiting time below is measured from the
  // first sight of the result.
  if (resultTime_ < 0.0 && ResultShown(*gm, options.sameScene)) {
    resultTime_ = now;
    gm->autoShoot = false;
  }
  if (resultTime_ >= 0.0) {
    const bool won = options.sameScene && TurnMatch::instance &&
                     TurnMatch::instance->outcome() == TurnMatch::Outcome::kWin;
    // A winner of the same-scene match goes once the loser has (its win went out in every text until then).
    const bool opponentGone = net->Room().players.size() < 2;
    // With a result at 40 s, a same-scene winner is done at 50 s, or as soon as fewer than two
    // players remain; every other case is done at 43 s.
    const double wait = won ? (opponentGone ? 0.0 : kWinnerWaitSeconds) : kLingerSeconds;
    if (now - resultTime_ >= wait) done_ = true;
    return;
  }
  // Reached only while there is no result, so a shown result takes precedence over leaving.
  if (options.leaveAt >= 0.0f && sinceStart >= options.leaveAt) {
    Leave(*gm);
    return;
  }
  if (!options.sameScene) PlayTwoScene(*gm, sinceStart);
}

void MatchBot::PlayTwoScene(GameManager& gm, double /*sinceStart*/) {
  if (!gm.matchMode || !gm.inGame) return;
  // A decided match is not played on: the result stands on the frozen scores.
  if (gm.matchgameOver || Idle()) {
    gm.autoShoot = false;
    return;
  }
  // The auto-aim player plays the own board; it is off after every start, so it is switched on here.
  if (options.aim == Aim::kAuto && !gm.autoShoot) {
    gm.autoShoot = true;
    gm.AutoShootPrepare();
  }
}

void MatchBot::OnLauncherReady(GameManager& gm) {
  // started_ is set by Update, so a launcher that becomes ready before Update has seen the match
  // playing gets no shot from here.
  if (!started_ || done_ || Idle() || resultTime_ >= 0.0) return;
  if (options.sameScene) {
    if (!gm.oneSceneMode || !gm.myturn || !gm.cellBoxSameNow) return;
    if (options.aim == Aim::kRandom) AimRandom(gm, true);
    else AimSameScene(gm);
    // The turn may pass during the aiming delay, so the callback looks up the instances again and
    // fires only if it is still the own turn.
    Invoke(kShoot, gm.aIAimTime, [] {
      GameManager* g = GameManager::instance;
      if (TurnMatch* t = TurnMatch::instance; t && g && g->myturn) t->ReleaseToShootSame();
    });
    // Counts scheduled shots, including any that the callback later declines to fire.
    ++shots_;
    return;
  }
  // With automatic aim the auto-aim player shoots by itself, and a second shot from here would
  // compete with it.
  if (options.aim != Aim::kRandom || !gm.matchMode) return;
  AimRandom(gm, false);
  Invoke(kShoot, gm.aIAimTime, [] {
    if (GameManager* g = GameManager::instance; g && g->canShoot && !g->matchgameOver) g->LinkReleaseToShoot();
  });
  ++shots_;
}

void MatchBot::AimRandom(GameManager& gm, bool sameScene) {
  const float yaw = world().random().Range(-kRandomYaw, kRandomYaw);
  if (eng::GameObject* pivot = (sameScene ? gm.firePointSame : gm.firePoint).Get()) {
    pivot->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  }
  if (sameScene) {
    // The waiting cube gets the same yaw as the pivot, on top of its -90 degree pitch, so both
    // point the same way.
    if (eng::GameObject* box = gm.BoxNow.Get()) box->transform().SetLocalEulerAngles({-90.0f, yaw, 0.0f});
  }
}

void MatchBot::AimSameScene(GameManager& gm) {
  eng::GameObject* waiting = gm.BoxNow.Get();
  eng::GameObject* pivot = gm.firePointSame.Get();
  eng::GameObject* board = gm.netCellTransform.Get();
  AutoAimPlayer* aim = autoAim.Get();
  const CellBoxSame* now = gm.cellBoxSameNow.Get();
  if (!waiting || !pivot || !board || !aim || !now) return;
  // The cubes of the waiting value, nearest the own end (the largest z) first.
  std::vector<eng::GameObject*> candidates;
  for (eng::Transform* child : board->transform().children()) {
    eng::GameObject& o = child->gameObject();
    const CellBoxSame* c = o.GetComponent<CellBoxSame>();
    // Leaves out children that are not cubes, the waiting cube itself, cubes on their way out and
    // cubes of another value.
    if (!c || &o == waiting || o.destroyed() || o.tag() == "Die" || c->id != now->id) continue;
    candidates.push_back(&o);
  }
  // A merge past the target (possible when it is no more than the launcher's largest value) wins nothing:
  // only a merge that makes the target does, so such a cube is aimed away from its equals.
  if (2 * now->id > static_cast<int>(gm.levelAimBox)) candidates.clear();
  float yaw = 0.0f;
  if (candidates.empty()) {
    yaw = world().random().Range(-AutoAimPlayer::kRandomYaw, AutoAimPlayer::kRandomYaw);
  } else {
    std::stable_sort(candidates.begin(), candidates.end(), [](const eng::GameObject* a, const eng::GameObject* b) {
      return a->transform().position().z > b->transform().position().z;
    });
    const glm::vec3 from = pivot->transform().position();
    const glm::vec3 backward = -board->transform().forward();
    // Declared outside the loop so that one batch spans all the sight tests; it stays empty when
    // the world has no physics system.
    std::optional<eng::PhysicsWorld::QueryBatch> batch;
    if (eng::PhysicsWorld* physics = world().GetSystem<eng::PhysicsWorld>()) batch.emplace(*physics);
    const eng::GameObject* chosen = nullptr;
    for (const eng::GameObject* c : candidates) {
      // The list is sorted, so the first cube with nothing in front of it is also the nearest one
      // in sight.
      if (!aim->HaveBlockFoeward(gm, *c)) {
        chosen = c;
        break;
      }
    }
    if (chosen) {
      yaw = AutoAimPlayer::AimYawToward(from, backward, chosen->transform().position());
    } else {
      // With every candidate blocked, the shot goes beside the farthest one. The sign s mirrors
      // the sum so that the offset changes side with the target: for x above 0, a yaw of -10 and
      // an offset of 4, a is 10 and the result is -(10 - 4) = -6.
      const glm::vec3 target = candidates.back()->transform().position();
      const float s = target.x < 0.0f ? 1.0f : -1.0f;
      const float a = s * AutoAimPlayer::AimYawToward(from, backward, target);
      yaw = s * (a - world().random().Range(AutoAimPlayer::kBesideMin, AutoAimPlayer::kBesideMax));
    }
  }
  // Clamped before both uses, so pivot and cube agree: 35 becomes 28 for each.
  yaw = std::clamp(yaw, -28.0f, 28.0f);
  pivot->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  waiting->transform().SetLocalEulerAngles({-90.0f, yaw, 0.0f});
}

// Drops a shot still waiting out its aiming delay, which could otherwise fire into the next
// session.
void MatchBot::OnSessionEnd(GameManager& /*gm*/) { CancelInvoke(kShoot); }

void MatchBot::Report(const GameManager& /*gm*/, nlohmann::json& out) const {
  out["sameScene"] = options.sameScene;
  out["aim"] = options.aim == Aim::kRandom ? "random" : "auto";
  out["idleAfter"] = options.idleAfter;
  out["leaveAt"] = options.leaveAt;
  out["started"] = started_;
  // Stays 0 until the match starts, so it means something only together with "started"; a
  // resultTime of -1 means no result was seen.
  out["startTime"] = startTime_;
  out["resultTime"] = resultTime_;
  out["left"] = left_;
  out["done"] = done_;
  out["shots"] = shots_;
  out["exitCode"] = ExitCode();
}

}  // namespace game
