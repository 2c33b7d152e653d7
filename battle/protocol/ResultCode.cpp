/*
 * Maps a result code to a fixed English text through one switch.
 */
#include "battle/protocol/ResultCode.h"

namespace battle {

// Returns string literals, which stay valid for the whole run and must not be freed.
const char* ResultName(int code) {
  // The switch is on a plain int, so numbers outside the enum, such as 26 or 99, are legal input
  // and reach the default. For the same reason a compiler's check for unhandled enumerators does
  // not apply: a new code needs its own case here, or it is reported as "unknown".
  switch (code) {
    case kOk: return "ok";
    case kBadMessage: return "bad message";
    case kUnknownOperation: return "unknown operation";
    case kNotLoggedIn: return "not logged in";
    case kBadSignature: return "bad signature";
    case kStaleTime: return "stale time";
    case kReplayedNonce: return "replayed nonce";
    case kUnknownGame: return "unknown game";
    case kAlreadyLoggedIn: return "already logged in";
    case kNotInRoom: return "not in a room";
    case kAlreadyInRoom: return "already in a room";
    case kRoomFull: return "room full";
    case kTooManyRooms: return "too many rooms";
    case kTooManyConnections: return "too many connections";
    case kRateLimited: return "rate limited";
    case kInvalidParameter: return "invalid parameter";
    case kFrameSyncNotStarted: return "frame sync not started";
    case kFramesUnavailable: return "frames unavailable";
    case kFrameQueueFull: return "frame queue full";
    case kServerBusy: return "server busy";
    case kShuttingDown: return "shutting down";
    case kSeatExpired: return "seat expired";
    case kDuplicateRequest: return "duplicate request";
    case kRedirect: return "redirect";
    case kClusterUnavailable: return "cluster unavailable";
    case kTicketInvalid: return "ticket invalid";
    // From here on come the codes from 100 up.
    case kTimeout: return "time-out";
    case kNotConnected: return "not connected";
    case kNotInitialised: return "not initialised";
    case kConnectFailed: return "connect failed";
    default: return "unknown";
  }
}

}  // namespace battle
