// Readers for the two messages sent many times a second, in the exact form this system's own ends write
// them: a client's sendFrame request and the server's frame event. They accept only that form with
// plain texts (printable ASCII, nothing to unescape) and say false for anything else, which then goes
// through the full JSON parser; so they change no result, they only skip building a JSON tree.
#pragma once

#include "battle/protocol/Frame.h"

#include <cstdint>
#include <string_view>

namespace battle {

// {"id":N,"op":"sendFrame","data":"TEXT"}; `data` points into `text`.
bool ReadPlainSendFrame(std::string_view text, uint64_t& id, std::string_view& data);
// {"event":"frame","frame":{"id":N,"time":T,"items":[{"playerId":"P","data":"TEXT"},...]}}
bool ReadPlainFrameEvent(std::string_view text, Frame& out);

}  // namespace battle
