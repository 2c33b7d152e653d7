/*
 * Matches two message shapes character by character, without building a JSON tree. Cursor walks
 * the text once from left to right, and each reader is a chain of Cursor calls that stops at the
 * first mismatch. Key order and the absence of spaces therefore matter, and false means only that
 * the text is not in this form.
 */
#include "battle/protocol/PlainMessages.h"

#include <string>

namespace battle {

namespace {

class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}

  // A mismatch leaves the position where it was, so callers can try an optional token such as "-",
  // "," or "]" and carry on. The number and string readers may have advanced when they fail, so a
  // failure there ends the match.
  bool Literal(std::string_view lit) {
    if (s_.substr(pos_, lit.size()) != lit) return false;
    pos_ += lit.size();
    return true;
  }
  // A non-negative integer without leading zeros, at most 2^53.
  bool Unsigned(uint64_t& v) {
    size_t start = pos_;
    v = 0;
    // 2^53 has 16 digits; stopping at 17 keeps `v` far from overflowing 64 bits, and an 18th digit
    // is refused below.
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && pos_ - start < 17)
      v = v * 10 + static_cast<uint64_t>(s_[pos_++] - '0');
    size_t n = pos_ - start;
    // "0" passes, while "07" and an empty run of digits do not.
    if (n == 0 || (n > 1 && s_[start] == '0') || (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')) return false;
    return v <= (uint64_t{1} << 53);
  }
  bool Signed(int64_t& v) {
    bool negative = Literal("-");
    uint64_t u = 0;
    if (!Unsigned(u) || (negative && u == 0)) return false;
    v = negative ? -static_cast<int64_t>(u) : static_cast<int64_t>(u);
    return true;
  }
  // A quoted string of printable ASCII without quotes or backslashes (after the opening quote).
  bool PlainString(std::string_view& out) {
    if (!Literal("\"")) return false;
    size_t start = pos_;
    while (pos_ < s_.size()) {
      auto c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        out = s_.substr(start, pos_ - start);
        ++pos_;
        return true;
      }
      // A backslash would need unescaping, which a view into the text cannot express.
      if (c < 0x20 || c >= 0x7F || c == '\\') return false;
      ++pos_;
    }
    return false;
  }
  bool AtEnd() const { return pos_ == s_.size(); }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

bool ReadPlainSendFrame(std::string_view text, uint64_t& id, std::string_view& data) {
  Cursor c(text);
  // `id` and `data` may already be written when a later part fails, so they count only if the
  // result is true.
  return c.Literal(R"({"id":)") && c.Unsigned(id) && id > 0 && c.Literal(R"(,"op":"sendFrame","data":)") &&
         c.PlainString(data) && c.Literal("}") && c.AtEnd();
}

bool ReadPlainFrameEvent(std::string_view text, Frame& out) {
  Cursor c(text);
  Frame f;
  if (!c.Literal(R"({"event":"frame","frame":{"id":)") || !c.Unsigned(f.id) || !c.Literal(R"(,"time":)") ||
      !c.Signed(f.time) || !c.Literal(R"(,"items":[)"))
    return false;
  // An empty list closes at once; otherwise every comma must be followed by another full item, so
  // "[{...},]" is refused.
  if (!c.Literal("]")) {
    do {
      std::string_view player, data;
      if (!c.Literal(R"({"playerId":)") || !c.PlainString(player) || !c.Literal(R"(,"data":)") ||
          !c.PlainString(data) || !c.Literal("}"))
        return false;
      f.items.push_back({std::string(player), std::string(data)});
    } while (c.Literal(","));
    if (!c.Literal("]")) return false;
  }
  if (!c.Literal("}}") || !c.AtEnd()) return false;
  out = std::move(f);
  return true;
}

}  // namespace battle
