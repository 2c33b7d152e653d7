/*
 * Turns marked-up UTF-8 into positioned glyph quads, or into just the size they take. The parsed
 * runs are flattened to a list of characters with scaled advances, that list is cut greedily into
 * lines, and the lines are placed from the top of the text block downwards. LayoutAt does this for
 * one scale; best fit calls it repeatedly without emitting glyphs to choose the scale for the
 * final pass. Lines and characters refer back by index, so the character list must not change once
 * it has been broken into lines.
 */
#include "engine/ui/RichTextLayout.h"

#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kFitSlack = 0.01f;  // canvas units a line may exceed its box by (rounding)
constexpr float kBoldOffset = 0.04f;  // of the font size: the second stroke of faux bold

struct Char {
  char32_t c;
  std::uint32_t run;
  float size;     // canvas units
  float advance;  // canvas units
};

struct Line {
  std::size_t begin = 0, end = 0;  // chars [begin, end)
  float width = 0.0f;              // without trailing spaces
  float size = 0.0f;               // largest font size on the line
};

// U+3000, the ideographic space, also falls inside IsWide's ranges, so code that asks about wide
// characters has to rule out spaces separately.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces between words: a line may break between any two of their characters.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Never starts a line: it stays (hangs) at the end of the previous one.
bool IsClosing(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。、！？；：）」』】》〉”’％…,.!?;:)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Never ends a line: the break goes before it.
bool IsOpening(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【《〈“‘([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

std::vector<Char> Flatten(const std::vector<RichTextRun>& runs, float scale, GlyphAtlas& atlas) {
  std::vector<Char> chars;
  for (std::uint32_t r = 0; r < runs.size(); ++r) {
    const float size = runs[r].size * scale;
    const float toUnits = size / static_cast<float>(GlyphAtlas::kBaseSize);
    for (char32_t c : runs[r].text) {
      // Dropping the carriage return makes "\r\n" count as one break.
      if (c == U'\r') continue;
      // A newline stays in the list with no width, because BreakLines needs to see it.
      const float advance = c == U'\n' ? 0.0f : atlas.Glyph(c).advance * toUnits;
      chars.push_back(Char{c, r, size, advance});
    }
  }
  return chars;
}

// Trailing spaces stay in the line's range but not in its width, so centred and right-aligned
// lines align by their visible text. They still count towards the line's font size.
void CloseLine(std::vector<Line>& lines, const std::vector<Char>& chars, std::size_t begin, std::size_t end,
               float fallbackSize) {
  Line line;
  line.begin = begin;
  line.end = end;
  line.size = 0.0f;
  std::size_t visibleEnd = end;
  while (visibleEnd > begin && IsSpace(chars[visibleEnd - 1].c)) --visibleEnd;
  for (std::size_t i = begin; i < end; ++i) {
    if (i < visibleEnd) line.width += chars[i].advance;
    line.size = std::max(line.size, chars[i].size);
  }
  // A line without characters would have no height; the fallback size keeps blank lines as tall as
  // text.
  if (line.size <= 0.0f) line.size = fallbackSize;
  lines.push_back(line);
}

// Greedy breaking, where x is the pen position measured from the line's start. With width 10 and
// advances of 3, "ab cd" reaches x = 9 after the space; "c" would need 12, so the line is cut at
// "c" and measures 6 without its space.
std::vector<Line> BreakLines(const std::vector<Char>& chars, float width, bool wrap, float baseSize) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  std::size_t breakAt = 0;  // start of the next line if we break at the last opportunity (0: none)
  float x = 0.0f;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Char& ch = chars[i];
    if (ch.c == U'\n') {
      CloseLine(lines, chars, begin, i, ch.size);
      begin = i + 1;
      breakAt = 0;
      x = 0.0f;
      continue;
    }
    if (i > begin) {
      const char32_t prev = chars[i - 1].c;
      // A space is never itself a break point next to a wide character, so it stays on the line it
      // follows.
      const bool between = IsSpace(prev) || ((IsWide(ch.c) || IsWide(prev)) && !IsSpace(ch.c));
      if (between && !IsClosing(ch.c) && !IsOpening(prev)) breakAt = i;
    }
    // Requiring i > begin leaves at least one character on each wrapped line, even when the box is
    // narrower than that character; otherwise empty lines would be produced.
    const bool overflows = wrap && width > 0.0f && i > begin && x + ch.advance > width + kFitSlack;
    // Spaces and closing punctuation are let past the edge. The punctuation still adds to the
    // line's width, so the measured width can exceed the box.
    if (overflows && !IsSpace(ch.c) && !IsClosing(ch.c)) {
      const std::size_t cut = breakAt > begin ? breakAt : i;  // a word longer than the line breaks anywhere
      CloseLine(lines, chars, begin, cut, ch.size);
      begin = cut;
      breakAt = 0;
      x = 0.0f;
      // The characters between the cut and i move to the new line, so the pen restarts after them.
      // No break point is lost by the reset, since breakAt was the latest one.
      for (std::size_t k = cut; k < i; ++k) x += chars[k].advance;
    }
    x += ch.advance;
  }
  // The last line is closed unconditionally: empty text gives one line of the base size, and text
  // ending in a newline gives an empty line after it.
  CloseLine(lines, chars, begin, chars.size(), chars.empty() ? baseSize : chars.back().size);
  return lines;
}

// The size and line count are the same whether or not glyphs are emitted, which is what lets
// fitting and measuring skip placement.
RichTextLayout LayoutAt(const std::vector<RichTextRun>& runs, float scale, const TextLayoutSettings& s,
                        GlyphAtlas& atlas, bool emit) {
  RichTextLayout out;
  out.fontSize = s.fontSize * scale;
  const std::vector<Char> chars = Flatten(runs, scale, atlas);
  std::vector<Line> lines = BreakLines(chars, s.rectSize.x, s.wrap, out.fontSize);
  auto lineHeight = [&](const Line& l) { return atlas.LineHeight(l.size) * s.lineSpacing; };
  // Whole lines are kept from the top until one does not fit; if the first is already too tall, no
  // line remains.
  if (s.truncate) {
    float h = 0.0f;
    std::size_t keep = 0;
    while (keep < lines.size() && h + lineHeight(lines[keep]) <= s.rectSize.y + kFitSlack) h += lineHeight(lines[keep++]);
    lines.resize(keep);
  }
  float total = 0.0f;
  for (const Line& l : lines) {
    total += lineHeight(l);
    out.size.x = std::max(out.size.x, l.width);
  }
  out.size.y = total;
  out.lineCount = static_cast<int>(lines.size());
  if (!emit) return out;

  // Relies on the declaration order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
  const int a = static_cast<int>(s.alignment);
  const int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
  // With y up, this is the block's top edge. In a box 100 high, a block 40 high starts at 100, 70
  // or 40 for upper, middle and lower.
  float top = row == 0 ? s.rectSize.y : row == 1 ? (s.rectSize.y + total) * 0.5f : total;
  for (const Line& l : lines) {
    const float h = lineHeight(l);
    // The ascender-descender box is centred in the line's box, so spacing spreads lines evenly.
    const float baseline = top - h * 0.5f - (atlas.Ascender(l.size) + atlas.Descender(l.size)) * 0.5f;
    float x = column == 0 ? 0.0f : column == 1 ? (s.rectSize.x - l.width) * 0.5f : s.rectSize.x - l.width;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const Char& ch = chars[i];
      const GlyphInfo& g = atlas.Glyph(ch.c);
      // A character without a valid glyph draws nothing but still advances the pen below.
      if (g.valid) {
        const float k = ch.size / static_cast<float>(GlyphAtlas::kBaseSize);
        const RichTextRun& run = runs[ch.run];
        PlacedGlyph pg;
        pg.min = {x + g.offset.x * k, baseline + g.offset.y * k};
        pg.max = pg.min + g.size * k;
        pg.atlasPos = g.atlasPos;
        pg.atlasSize = g.size;
        pg.colour = run.colour;
        pg.bold = run.bold;
        out.glyphs.push_back(pg);
        // The second stroke is shifted by 2 units at size 50. The advance is unchanged, so bold
        // text wraps and measures like regular text.
        if (run.bold) {
          const float dx = ch.size * kBoldOffset;
          pg.min.x += dx;
          pg.max.x += dx;
          out.glyphs.push_back(pg);
        }
      }
      x += ch.advance;
    }
    top -= h;
  }
  return out;
}

bool Fits(const RichTextLayout& l, const TextLayoutSettings& s) {
  return l.size.y <= s.rectSize.y + kFitSlack && l.size.x <= s.rectSize.x + kFitSlack;
}

// The scale of the rich text's sizes that best fit chooses: the largest whole font size that fits.
float BestFitScale(const std::vector<RichTextRun>& runs, const TextLayoutSettings& s, GlyphAtlas& atlas) {
  // The size check also protects the divisions by fontSize below.
  if (!s.bestFit || s.fontSize <= 0.0f) return 1.0f;
  // Sizes below 1 are raised to 1, and a reversed range collapses to its smaller end: 40 to 10
  // tries only 10.
  int lo = std::max(1, std::min(s.minSize, s.maxSize));
  int hi = std::max(lo, s.maxSize);
  // If no size fits, the smallest one is used.
  int best = lo;
  // Binary search, which assumes that a size fits whenever a larger one does. For 10 to 40 it
  // tries 25 first; if that fits, it goes on with 26 to 40.
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (Fits(LayoutAt(runs, static_cast<float>(mid) / s.fontSize, s, atlas, false), s)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<float>(best) / s.fontSize;
}

}  // namespace

namespace {

std::vector<RichTextRun> RunsOf(std::string_view utf8, const TextLayoutSettings& settings) {
  std::vector<RichTextRun> runs = RichText::Parse(utf8, settings.colour, settings.fontSize, settings.richText);
  // Applied after parsing, so it overrides whatever weight the markup gave a run.
  if (settings.bold) {
    for (RichTextRun& r : runs) r.bold = true;
  }
  return runs;
}

}  // namespace

RichTextLayout RichTextLayout::Build(std::string_view utf8, const TextLayoutSettings& settings, GlyphAtlas& atlas) {
  const auto runs = RunsOf(utf8, settings);
  return LayoutAt(runs, BestFitScale(runs, settings, atlas), settings, atlas, true);
}

glm::vec2 RichTextLayout::Measure(std::string_view utf8, const TextLayoutSettings& settings, GlyphAtlas& atlas) {
  const auto runs = RunsOf(utf8, settings);
  return LayoutAt(runs, BestFitScale(runs, settings, atlas), settings, atlas, false).size;
}

}  // namespace eng
