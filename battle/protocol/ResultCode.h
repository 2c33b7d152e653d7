// Result codes of the battle service. Every reply carries one; 0 is success and any other value a failure.
// Codes below 100 come from the server; codes from 100 up are produced by the client library itself
// (time-outs, lost connection) so the game sees every failure through the same channel.
#pragma once

namespace battle {

enum ResultCode : int {
  kOk = 0,
  kBadMessage = 1,        // not JSON, not an object, or a field of the wrong type or size
  kUnknownOperation = 2,  // "op" names no operation of the service
  kNotLoggedIn = 3,       // only "login" is accepted before a successful login
  kBadSignature = 4,      // the identity's HMAC does not match the game's secret key
  kStaleTime = 5,         // the identity's time is outside the accepted clock skew
  kReplayedNonce = 6,     // the identity's nonce was already used
  kUnknownGame = 7,       // no secret key is configured for the game id
  kAlreadyLoggedIn = 8,
  kNotInRoom = 9,
  kAlreadyInRoom = 10,
  kRoomFull = 11,
  kTooManyRooms = 12,
  kTooManyConnections = 13,
  kRateLimited = 14,
  kInvalidParameter = 15,  // a field is present and typed right but its value is not allowed
  kFrameSyncNotStarted = 16,
  kFramesUnavailable = 17,  // asked-for frames are older than the room's history
  kFrameQueueFull = 18,     // more texts queued than the room can relay in its next ticks
  kServerBusy = 19,
  kShuttingDown = 20,
  kSeatExpired = 21,  // a resume token names a seat that is gone (grace period over)
  kDuplicateRequest = 22,
  kRedirect = 23,            // the room is on another node: reply carries "node" and a one-time "ticket"
  kClusterUnavailable = 24,  // cross-node matching is unavailable now (Redis unreachable)
  kTicketInvalid = 25,       // a seat ticket that is unknown, used, or for another player or node

  kTimeout = 100,          // client: no reply within the resend time-out
  kNotConnected = 101,     // client: no connection and no reconnect left
  kNotInitialised = 102,   // client: an operation before Init
  kConnectFailed = 103,    // client: the service could not be reached
};

// A short English name for logs and error texts ("bad signature"); "unknown" for other numbers.
const char* ResultName(int code);

}  // namespace battle
