// The read of the network day in a page: the page has one thread, and its own date came while it loaded,
// so the read is done at once without waiting.
#include "game/meta/NetworkTime.h"

namespace game {

void NetworkTime::RunRead(std::function<void()> read) { read(); }

}  // namespace game
