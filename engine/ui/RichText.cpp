/*
 * Turns marked-up UTF-8 into runs of uniformly styled text. Parse decodes the input to code points
 * and walks it once: ApplyTag changes the style stacks for a recognised tag, and Emit appends any
 * other character to the current run, opening a new one when the style differs. Parse must seed
 * the colour and size stacks with the base style first, because Emit reads their top entries
 * without checking. Strip reuses the same parser, so it drops exactly the tags that Parse
 * recognises.
 */
#include "engine/ui/RichText.h"

#include "engine/render/GlyphAtlas.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace eng {

namespace {

struct NamedColour {
  std::string_view name;
  std::uint32_t rgb;
};

// The usual HTML names, which is what authors of UI texts expect "<color=orange>" to mean.
constexpr std::array<NamedColour, 25> kNamedColours{{
    {"aqua", 0x00FFFF},      {"black", 0x000000},     {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},      {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},      {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF},   {"maroon", 0x800000},    {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},    {"purple", 0x800080},    {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},      {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},    {"pink", 0xFFC0CB},
    {"gold", 0xFFD700},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower has undefined behaviour for negative
  // values other than EOF, which bytes of non-ASCII text can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> ParseSize(std::string_view v) {
  v = Unquote(v);
  float value = 0.0f;
  const char* end = v.data() + v.size();
  auto [ptr, ec] = std::from_chars(v.data(), end, value);
  // The whole value must be consumed, so "45" passes and "45px" does not. Writing the test as
  // !(value > 0) also turns away NaN, which from_chars can parse and which compares false with
  // everything.
  if (ec != std::errc() || ptr != end || !(value > 0.0f) || value > 1000.0f) return std::nullopt;
  return value;
}

// The style stacks while parsing: each tag kind restores only its own attribute when it closes.
struct StyleState {
  std::vector<glm::vec4> colours;
  std::vector<float> sizes;
  // Bold and italic have no value to restore, so a depth count is enough: after "<b><b>x</b>" the
  // text is still bold.
  int bold = 0;
  int italic = 0;
};

// Applies the tag between "<" and ">" to the state; false when it is not a tag we know, in which case
// it is text.
bool ApplyTag(std::string_view tag, StyleState& st) {
  if (tag.empty()) return false;
  const bool closing = tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  const std::size_t eq = tag.find('=');
  // Without "=" the find gives npos, and substr then takes the whole tag as the name.
  const std::string name = Lower(tag.substr(0, eq));
  const bool hasValue = eq != std::string_view::npos;
  const std::string_view value = hasValue ? tag.substr(eq + 1) : std::string_view();
  if (closing) {
    if (hasValue) return false;
    if (name == "color") {
      // The bottom entry is the base colour and is never popped. A closing tag that would reach it
      // is reported as unknown, so it appears as text and the stack stays non-empty. Sizes work
      // the same way.
      if (st.colours.size() <= 1) return false;
      st.colours.pop_back();
    } else if (name == "size") {
      if (st.sizes.size() <= 1) return false;
      st.sizes.pop_back();
    } else if (name == "b") {
      if (st.bold == 0) return false;
      --st.bold;
    } else if (name == "i") {
      if (st.italic == 0) return false;
      --st.italic;
    } else {
      return false;
    }
    return true;
  }
  if (name == "color") {
    auto c = RichText::ParseColour(value);
    if (!hasValue || !c) return false;
    st.colours.push_back(*c);
  } else if (name == "size") {
    auto s = ParseSize(value);
    if (!hasValue || !s) return false;
    st.sizes.push_back(*s);
  } else if (name == "b" && !hasValue) {
    ++st.bold;
  } else if (name == "i" && !hasValue) {
    ++st.italic;
  } else {
    return false;
  }
  return true;
}

void Emit(std::vector<RichTextRun>& runs, const StyleState& st, char32_t c) {
  const glm::vec4& colour = st.colours.back();
  const float size = st.sizes.back();
  const bool bold = st.bold > 0, italic = st.italic > 0;
  // Styles are compared by value, not by tag, so a tag that sets the style already in force, or a
  // pair with nothing between, does not split a run.
  if (runs.empty() || runs.back().colour != colour || runs.back().size != size || runs.back().bold != bold ||
      runs.back().italic != italic) {
    runs.push_back(RichTextRun{{}, colour, size, bold, italic});
  }
  runs.back().text.push_back(c);
}

}  // namespace

std::optional<glm::vec4> RichText::ParseColour(std::string_view value) {
  value = Unquote(value);
  if (value.empty()) return std::nullopt;
  if (value.front() == '#') {
    const std::string_view hex = value.substr(1);
    int digits[8];
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (std::size_t i = 0; i < hex.size(); ++i) {
      digits[i] = HexDigit(hex[i]);
      if (digits[i] < 0) return std::nullopt;
    }
    // Starts opaque white, so the forms without alpha digits keep an alpha of 1.
    glm::vec4 c(1.0f);
    const bool shortForm = hex.size() <= 4;
    const std::size_t channels = shortForm ? hex.size() : hex.size() / 2;
    for (std::size_t ch = 0; ch < channels; ++ch) {
      // A short digit is doubled: "8" gives 8 * 17 = 136, the same as "88" (8 * 16 + 8), and "F"
      // gives 255.
      const int v = shortForm ? digits[ch] * 17 : digits[ch * 2] * 16 + digits[ch * 2 + 1];
      c[static_cast<int>(ch)] = static_cast<float>(v) / 255.0f;
    }
    return c;
  }
  const std::string name = Lower(value);
  for (const NamedColour& n : kNamedColours) {
    if (n.name == name) {
      // Unpacks red from the top byte down: 0xFFA500 gives 255, 165 and 0 before the division.
      return glm::vec4(static_cast<float>((n.rgb >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((n.rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(n.rgb & 0xFF) / 255.0f,
                       1.0f);
    }
  }
  return std::nullopt;
}

std::vector<RichTextRun> RichText::Parse(std::string_view utf8, const glm::vec4& baseColour, float baseSize,
                                         bool markup) {
  // Working on code points keeps a multi-byte character whole, so it cannot be divided between
  // runs.
  const std::u32string text = GlyphAtlas::DecodeUtf8(utf8);
  std::vector<RichTextRun> runs;
  StyleState st;
  st.colours.push_back(baseColour);
  st.sizes.push_back(baseSize);
  std::string tag;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // In "1 < 2 <b>x</b>" the scan from the first "<" stops at the second, so the first is emitted
    // as text and the second is then read as a tag.
    if (markup && c == U'<') {
      // The tag ends at the next ">"; a "<" or line break before it means this "<" is just text.
      std::size_t j = i + 1;
      while (j < text.size() && text[j] != U'>' && text[j] != U'<' && text[j] != U'\n') ++j;
      if (j < text.size() && text[j] == U'>') {
        tag = EncodeUtf8(std::u32string_view(text).substr(i + 1, j - i - 1));
        if (ApplyTag(tag, st)) {
          // Moves to the closing ">", which the loop's increment then passes. When the tag is
          // refused, i stays put: just the "<" is emitted below, and the rest of it follows as
          // ordinary characters.
          i = j;
          continue;
        }
      }
    }
    Emit(runs, st, c);
  }
  return runs;
}

std::string RichText::Strip(std::string_view utf8) {
  std::u32string plain;
  // The style passed here is a placeholder, since only the text of the runs is kept; joined in
  // order they give the visible string.
  for (const RichTextRun& r : Parse(utf8, glm::vec4(1.0f), 1.0f)) plain += r.text;
  return EncodeUtf8(plain);
}

std::string RichText::EncodeUtf8(std::u32string_view text) {
  std::string out;
  // A lower bound of one byte per character; non-ASCII text may make the string grow.
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // The lead byte carries the top bits and each following byte six more. For U+5206 that gives
      // E5, 88, 86.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace eng
