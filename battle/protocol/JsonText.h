// Writing JSON string literals straight into a message text, for the messages sent many times a second
// (frame texts in both directions), where building a JSON tree only to print it again would cost more
// than the relay itself.
#pragma once

#include <string>
#include <string_view>

namespace battle {

// Appends `text` as a quoted JSON string: quotes, backslashes and control characters escaped, other
// characters as they are; bytes that are not UTF-8 become U+FFFD, as the tree printer's replace mode does.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace battle
