// Rich-text markup of UI texts: "<color=#FFE900>{0}</color><color=black><size=45>分</size></color>".
//
// Recognised tags: <color=V>…</color> with V one of #RRGGBB, #RRGGBBAA, #RGB, #RGBA or a colour name
// (red, green, blue, white, black, yellow, orange, …; case-insensitive, optionally in double quotes);
// <size=N>…</size> with N a number of canvas units in (0, 1000]; <b>…</b> and <i>…</i>. Tags nest, each
// kind on its own stack, so "</color>" restores the colour that was active before its "<color>" whatever
// sizes were opened in between.
//
// Anything else that looks like a tag — an unknown name, a malformed value, a closing tag with nothing to
// close, a "<" without ">" — is text and is drawn as written. A tag left open applies to the end of the
// text. Parsing never fails.
#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct RichTextRun {
  std::u32string text;
  glm::vec4 colour{1.0f};
  float size = 0.0f;
  bool bold = false;
  bool italic = false;

  friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

class RichText {
 public:
  // Splits `utf8` into runs of one style each; neighbouring runs always differ in style. With `markup`
  // off the whole text is one run in the base style (tags are text).
  static std::vector<RichTextRun> Parse(std::string_view utf8, const glm::vec4& baseColour, float baseSize,
                                        bool markup = true);
  // The text a player reads: recognised tags removed, everything else kept.
  static std::string Strip(std::string_view utf8);
  // "#FFDE00", "#FFDE0080", "red", "\"red\"": the colour, or nothing when it is not one.
  static std::optional<glm::vec4> ParseColour(std::string_view value);

  static std::string EncodeUtf8(std::u32string_view text);
};

}  // namespace eng
