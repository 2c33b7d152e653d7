// Puts received frames back in order for the game: each frame is handed over once, in id order, with no
// gap. Frames that arrive after a gap wait here until the missing ones are fetched (Gap() says which to
// ask for) or declared lost (SkipTo). It knows nothing of the network; Client drives it.
#pragma once

#include "battle/protocol/Frame.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace battle {

class FrameOrderer {
 public:
  // Forgets everything; the next frame expected is `lastDelivered` + 1 (a new room starts at frame 1).
  void Reset(uint64_t lastDelivered = 0);
  // Takes a received frame; returns the frames now ready, in order (none for a duplicate or a frame
  // after a gap).
  std::vector<Frame> Add(Frame frame);
  // Notes that the server has broadcast frames up to `frameId` (a reconnect learns it from the room).
  void SawServerFrame(uint64_t frameId);
  // The missing frames to request (first, last), if frames are known to be missing.
  std::optional<std::pair<uint64_t, uint64_t>> Gap() const;
  // Gives up on the frames before `firstAvailable` and returns the buffered ones that are now ready.
  std::vector<Frame> SkipTo(uint64_t firstAvailable);

  uint64_t LastDelivered() const { return last_; }
  size_t Buffered() const { return waiting_.size(); }

 private:
  std::vector<Frame> Drain();

  uint64_t last_ = 0;
  uint64_t serverHigh_ = 0;
  std::map<uint64_t, Frame> waiting_;
};

}  // namespace battle
