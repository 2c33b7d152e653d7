// Names on the wire. Every message is one JSON object in one WebSocket text frame:
//   request   {"id": <positive integer>, "op": "<operation>", ...fields}
//   reply     {"reply": <request id>, "code": <result code>, ...fields}   (reply 0: the request was unreadable)
//   broadcast {"event": "<event>", ...fields}
// docs/battle.md lists the fields of each.
#pragma once

namespace battle::op {
inline constexpr const char* kLogin = "login";
inline constexpr const char* kPing = "ping";
inline constexpr const char* kGetRoomDetail = "getRoomDetail";
inline constexpr const char* kMatchRoom = "matchRoom";
inline constexpr const char* kCreateRoom = "createRoom";
inline constexpr const char* kChangeCustomStatus = "changeCustomStatus";
inline constexpr const char* kLeaveRoom = "leaveRoom";
inline constexpr const char* kStartFrameSync = "startFrameSync";
inline constexpr const char* kSendFrame = "sendFrame";
inline constexpr const char* kRequestFrames = "requestFrames";
}  // namespace battle::op

namespace battle::event {
inline constexpr const char* kFrame = "frame";
inline constexpr const char* kPlayerJoined = "playerJoined";
inline constexpr const char* kPlayerLeft = "playerLeft";
inline constexpr const char* kPlayerStatus = "playerStatus";   // custom status changed
inline constexpr const char* kNetworkState = "networkState";   // a player went offline or came back
inline constexpr const char* kFrameSyncStarted = "frameSyncStarted";
}  // namespace battle::event

namespace battle {
// Most frames one requestFrames reply carries; the client asks again for the rest.
inline constexpr int kMaxFramesPerReply = 32;
// Network states of a player in the room's list.
inline constexpr int kOffline = 0;
inline constexpr int kOnline = 1;
}  // namespace battle
