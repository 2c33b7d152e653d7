// The read of the network day on the desktop: a worker thread, detached so that a quit during a slow read
// is not held up (what it shares with the game is kept alive by its own reference).
#include "game/meta/NetworkTime.h"

#include <thread>

namespace game {

void NetworkTime::RunRead(std::function<void()> read) { std::thread(std::move(read)).detach(); }

}  // namespace game
