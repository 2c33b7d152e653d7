// The battle client in a page, for the browser test (tests/web/client_test.py): real battle::Client objects
// made and driven by the page's script, over the browser's WebSocket and the page's animation frames, as
// the game's page runs them. What the clients call back is pushed to window.clientPage.events.
//
//   const c = clientPage.make();                       // a client; its number
//   clientPage.call(c, {op: 'init', address: 'ws://127.0.0.1:7450', gameId, openId, secretKey, ...});
//   clientPage.call(c, {op: 'match', roomType: 'Battle'});   // then 'ready', 'start', 'send', 'detail', ...
//   clientPage.state(c)   // {connected, playerId, address, room}
#include "battle/client/Client.h"
#include "battle/protocol/ResultCode.h"
#include "engine/log/Log.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace {

using nlohmann::json;

std::map<int, std::unique_ptr<battle::Client>> gClients;
int gNext = 1;

// clang-format off
EM_JS(void, PushEvent, (const char* text), { clientPage.events.push(JSON.parse(UTF8ToString(text))); });
// clang-format on

void Tell(int client, const char* kind, json fields) {
  fields["client"] = client;
  fields["kind"] = kind;
  PushEvent(fields.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
}

json Done(const std::string& op, int code) { return json{{"op", op}, {"code", code}, {"name", battle::ResultName(code)}}; }

battle::ClientConfig ConfigOf(const json& j) {
  battle::ClientConfig c;
  c.address = j.value("address", "");
  c.gameId = j.value("gameId", "");
  c.openId = j.value("openId", "");
  c.secretKey = j.value("secretKey", "");
  c.reconnectMaxTimes = j.value("reconnectMaxTimes", c.reconnectMaxTimes);
  c.reconnectInterval = std::chrono::milliseconds(j.value("reconnectIntervalMs", 1000));
  c.resendInterval = std::chrono::milliseconds(j.value("resendIntervalMs", 1000));
  c.resendTimeout = std::chrono::milliseconds(j.value("resendTimeoutMs", 10000));
  return c;
}

void Call(int id, battle::Client& client, const json& request) {
  const std::string op = request.value("op", "");
  auto done = [id, op](int code) { Tell(id, "done", Done(op, code)); };
  auto withRoom = [id, op](int code, const battle::RoomInfo& room) {
    json j = Done(op, code);
    j["room"] = battle::ToJson(room);
    Tell(id, "done", j);
  };
  if (op == "init") return client.Init(ConfigOf(request), done);
  if (op == "match") {
    return client.MatchRoom({request.value("roomType", "Battle"), request.value("maxPlayers", 2),
                             {request.value("name", "page " + std::to_string(id)), 0, ""}},
                            withRoom);
  }
  if (op == "detail") return client.GetRoomDetail(withRoom);
  if (op == "ready") return client.ChangeCustomPlayerStatus(request.value("status", 1), done);
  if (op == "start") return client.StartFrameSync(done);
  if (op == "send") return client.SendFrame(request.value("data", ""), done);
  if (op == "leave") return client.LeaveRoom(done);
  if (op == "close") return client.Close();
  Tell(id, "error", json{{"op", op}, {"error", "unknown op"}});
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int client_page_make() {
  const int id = gNext++;
  auto client = std::make_unique<battle::Client>();
  client->OnFrame([id](const battle::Frame& f) { Tell(id, "frame", battle::ToJson(f)); });
  client->OnPlayerLeft([id](const battle::PlayerLeftInfo& left) {
    Tell(id, "playerLeft", json{{"playerId", left.playerId}, {"room", battle::ToJson(left.room)}});
  });
  client->OnRoomLost([id](const battle::RoomLostInfo& lost) {
    Tell(id, "roomLost", json{{"code", lost.code}, {"name", battle::ResultName(lost.code)}, {"roomId", lost.room.roomId}});
  });
  gClients[id] = std::move(client);
  return id;
}

EMSCRIPTEN_KEEPALIVE void client_page_call(int id, const char* requestText) {
  const json request = json::parse(requestText, nullptr, false);
  auto it = gClients.find(id);
  if (it == gClients.end() || !request.is_object()) return Tell(id, "error", json{{"error", "no such client or request"}});
  if (request.value("op", "") == "destroy") {
    gClients.erase(it);
    return;
  }
  Call(id, *it->second, request);
}

// JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* client_page_state(int id) {
  static std::string text;
  auto it = gClients.find(id);
  if (it == gClients.end()) return "null";
  const battle::Client& c = *it->second;
  text = json{{"connected", c.Connected()}, {"playerId", c.PlayerId()}, {"address", c.Address()},
              {"room", battle::ToJson(c.Room())}}
             .dump();
  return text.c_str();
}

}  // extern "C"

int main() {
  eng::InitLog({.file = {}, .level = "info", .quiet = false});
  EM_ASM({ clientPage.ready = true; });
  return 0;
}
