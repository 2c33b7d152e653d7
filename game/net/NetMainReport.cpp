// The report's "match" section: where the session is, the service it found, the room, the result and
// scores, what was sent and received, the registry of the opponent's cubes, the own board, the last board
// sent whole, and the boards at the hand-overs of the same-scene match.
#include "game/net/NetMain.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/CellBox.h"
#include "game/core/GameManager.h"
#include "game/meta/Keys.h"
#include "game/meta/Prefs.h"
#include "game/net/CellBoxSame.h"
#include "game/net/CellBoxSync.h"
#include "game/net/CubeRecord.h"
#include "game/net/EnemyCurrentCell.h"
#include "game/net/FollowingCube.h"
#include "game/net/MetaGameController.h"
#include "game/net/ScoreMatch.h"
#include "game/net/TurnMatch.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// Writes the components as a bare [x, y, z] array, so a position reads the same wherever it
// appears in the section.
nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The one cube shape shared by the last board sent, the own board, the hand-overs and the
// registry. Callers add extra keys to the returned object, so these three must keep their names
// for the lists to stay comparable.
nlohmann::json Cube(const std::string& id, std::int32_t value, const glm::vec3& position) {
  return {{"onlyID", id}, {"value", value}, {"position", Vec(position)}};
}

nlohmann::json RecordsOf(std::span<const CubeRecord> records) {
  // Starting from array() makes an empty span come out as []; a default-constructed json would
  // come out as null.
  nlohmann::json out = nlohmann::json::array();
  for (const CubeRecord& r : records) out.push_back(Cube(r.onlyID, r.value, r.position));
  return out;
}

// The own board: the own two-scene cubes in their container's coordinates, or the shared board's.
nlohmann::json OwnBoard(const GameManager& gm) {
  nlohmann::json out = nlohmann::json::array();
  // oneSceneMode picks the container: the shared netCellTransform when set, shootPool otherwise.
  // An unset reference gives an empty list, not a missing key.
  const eng::GameObject* pool = (gm.oneSceneMode ? gm.netCellTransform : gm.shootPool).Get();
  if (!pool) return out;
  for (const eng::Transform* t : pool->transform().children()) {
    const eng::GameObject& o = t->gameObject();
    // A cube on its way out can still be a child of the container, so destroyed objects and those
    // tagged "Die" are left out.
    if (o.destroyed() || o.tag() == "Die") continue;
    if (const CellBox* c = o.GetComponent<CellBox>()) out.push_back(Cube(c->onlyID, c->id, t->localPosition()));
    if (const CellBoxSame* c = o.GetComponent<CellBoxSame>()) {
      nlohmann::json cube = Cube(c->onlyID, c->id, t->localPosition());
      // Only same-scene cubes carry this key, since both players' cubes lie on one board there.
      cube["enemyControl"] = c->enemyControl;
      out.push_back(cube);
    }
  }
  return out;
}

nlohmann::json HandOvers(const TurnMatch& t) {
  nlohmann::json out = nlohmann::json::array();
  for (const TurnMatch::HandOver& h : t.handOvers()) {
    nlohmann::json cubes = nlohmann::json::array();
    for (const TurnMatch::HandOver::Cube& c : h.cubes) cubes.push_back(Cube(c.onlyID, c.value, c.position));
    out.push_back({{"t", h.time}, {"kind", h.given ? "given" : "taken"}, {"opening", h.opening}, {"cubes", cubes}});
  }
  return out;
}

}  // namespace

void NetMain::Report(const GameManager& gm, nlohmann::json& out) const {
  out["phase"] = PhaseName(phase_);
  out["battleType"] = battleType == BattleType::samescene ? "same-scene" : "two-scene";
  out["flags"] = {{"right", right},         {"isReadyToBattle", isReadyToBattle}, {"netError", netError},
                  {"firstInit", firstInit}, {"areadyInitScene", areadyInitScene}, {"myturn", myturn}};
  // Without a finder the counts are default ones, so the "service" keys below are present in every
  // phase.
  const ServiceFinder::Counts found = finder_ ? finder_->counts() : ServiceFinder::Counts{};
  out["service"] = {{"address", serviceAddress_},
                    {"embedded", embedded_},
                    {"serving", serving()},
                    {"connected", Connected()},
                    {"probes", found.probes},
                    {"embeddedStarts", found.embeddedStarts},
                    {"bindFailures", found.bindFailures},
                    {"lastFailure", lastFailure_}};
  out["playerId"] = PlayerId();
  out["nickname"] = Prefs::GetString(keys::nickname);
  out["opponent"] = opponentName_;
  nlohmann::json players = nlohmann::json::array();
  // One copy of the room is taken, so the id, the size and the player list all come from the same
  // moment.
  const BattleRoom room = Room();
  for (const BattlePlayer& p : room.players) {
    players.push_back({{"id", p.id}, {"status", p.customStatus}, {"online", p.networkState != 0}});
  }
  out["room"] = {{"id", room.roomId}, {"maxPlayers", room.maxPlayers}, {"players", players}};

  // The double braces make an object; single ones would make a two-element array. "none" stays
  // when the match object for the current battle type is not set.
  nlohmann::json result = {{"outcome", "none"}};
  if (battleType == BattleType::notsamescene) {
    if (const ScoreMatch* s = scoreMatch.Get()) {
      result = {{"outcome", ScoreMatch::OutcomeName(s->result().outcome)},
                {"reason", s->result().reason},
                {"own", s->result().own},
                {"enemy", s->result().enemy}};
    }
  } else if (const TurnMatch* t = turnMatch.Get()) {
    result = {{"outcome", TurnMatch::OutcomeName(t->outcome())}, {"turns", t->turnsPlayed()}};
  }
  out["result"] = result;
  const ScoreMatch* s = scoreMatch.Get();
  // Written for both battle types. The own score comes from ScoreMatch when that is set, otherwise
  // it equals "current".
  out["scores"] = {{"own", s ? s->MatchScore(gm) : gm.currentSource},
                   {"current", gm.currentSource},
                   {"enemy", gm.currentEnemySorce},
                   {"settling", s && s->settling()}};

  nlohmann::json registry = nlohmann::json::array();
  const MetaGameController* meta = game.Get();
  if (meta) {
    nlohmann::json stats = nlohmann::json::object();
    meta->stats.Report(stats);
    // Added after the statistics have filled the object, because this count is kept by NetMain and
    // joins their "frames" group.
    stats["frames"]["droppedWhilePaused"] = FramesDroppedWhilePaused();
    out["stats"] = stats;
    if (const EnemyCurrentCell* cells = meta->enemyCurrentCell.Get()) {
      cells->ForEach([&](const std::string& id, FollowingCube& c) {
        const auto* sync = dynamic_cast<const CellBoxSync*>(&c);
        const auto* same = dynamic_cast<const CellBoxSame*>(&c);
        // The same-scene type is tried first, then the two-scene one; a cube that is neither
        // reports value 0.
        const int value = same ? same->id : sync ? sync->id : 0;
        // This is position(), whereas the own board uses localPosition(), so allow for the
        // container's transform when comparing the two lists.
        nlohmann::json cube = Cube(id, value, c.transform().position());
        cube["target"] = Vec(c.syncPosition);
        registry.push_back(cube);
      });
    }
    out["lastBoardSent"] = RecordsOf(meta->lastWholeBoardSent());
    out["packer"] = {{"childCount", meta->packer.childCount()},
                     {"haveNotSendData", meta->packer.haveNotSendData()},
                     {"skippedCubes", meta->packer.skippedCubes()},
                     {"frozen", meta->boardFrozen()}};
  }
  // Set outside the block above, so without a MetaGameController it is an empty array, while
  // "stats", "lastBoardSent" and "packer" are absent.
  out["registry"] = registry;
  out["ownBoard"] = OwnBoard(gm);
  // Depends on turnMatch being set, not on battleType, so a two-scene report can hold this key
  // too.
  if (const TurnMatch* t = turnMatch.Get()) out["handOvers"] = HandOvers(*t);
}

}  // namespace game
