/*
 * Checks the RichText parser: markup goes in with a base colour and size, and a list of runs comes
 * out, each with one colour, size and weight. Most of the rules sit in a table of cases that a
 * single parameterised test compares run by run. The remaining tests cover markup switched off,
 * stripping to plain text, colour parsing on its own, and broken UTF-8. Throughout, a tag that
 * cannot be understood stays in the text as written.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

const glm::vec4 kBase{0.1f, 0.2f, 0.3f, 1.0f};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlack{0, 0, 0, 1};
// The green byte E9 is 233, so the channel is 233 / 255, about 0.914.
const glm::vec4 kYellowE9{1.0f, 0xE9 / 255.0f, 0.0f, 1.0f};

struct Expect {
  // Holds code points, not UTF-8 bytes, so a Chinese character counts as one element.
  std::u32string text;
  glm::vec4 colour;
  float size;
  bool bold = false;
};

struct Case {
  const char* name;
  std::string input;
  std::vector<Expect> runs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Case. Failures then show the case name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, ParsesIntoRuns) {
  const Case& c = GetParam();
  const auto runs = RichText::Parse(c.input, kBase, 40.0f);
  // Must be an ASSERT: the loop indexes both lists with the same i, and a shorter expected list
  // would be read past its end.
  ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.runs[i].text) << c.name << " run " << i;
    // The tolerance absorbs float rounding but is far below one 8-bit colour step, about 0.0039,
    // so a channel off by one still fails.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].colour[k], c.runs[i].colour[k], 1e-4) << c.name << " run " << i;
    EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size) << c.name << " run " << i;
    EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.name << " run " << i;
  }
}

// Colour and size nest independently. In the crossed case, "a" is red at 20, the colour closing
// leaves "b" in the base colour at 20, and the size closing returns "c" to 40. A rejected opening
// tag opens nothing, so its closing tag stays as text too, and literal tags join the surrounding
// run instead of splitting it. Empty input gives no runs at all.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextCases,
    ::testing::Values(
        Case{"plain", "合成方块 2048", {{U"合成方块 2048", kBase, 40}}},
        Case{"size suffix", "12<size=20>步</size>", {{U"12", kBase, 40}, {U"步", kBase, 20}}},
        Case{"score with nested size in colour",
             "<color=#FFE900>88</color><color=black><size=45>分</size></color>",
             {{U"88", kYellowE9, 40}, {U"分", kBlack, 45}}},
        Case{"named colour and line break", "购买\n<color=red>1200</color>", {{U"购买\n", kBase, 40}, {U"1200", kRed, 40}}},
        Case{"alpha in hex", "<color=#FF000080>半</color>", {{U"半", {1, 0, 0, 128 / 255.0f}, 40}}},
        Case{"short hex", "<color=#f00>r</color>", {{U"r", kRed, 40}}},
        Case{"closing restores the outer colour",
             "<color=red>a<color=black>b</color>c</color>d",
             {{U"a", kRed, 40}, {U"b", kBlack, 40}, {U"c", kRed, 40}, {U"d", kBase, 40}}},
        Case{"crossed closings close each kind",
             "<color=red><size=20>a</color>b</size>c",
             {{U"a", kRed, 20}, {U"b", kBase, 20}, {U"c", kBase, 40}}},
        Case{"unknown tag is text", "<foo>x</foo>", {{U"<foo>x</foo>", kBase, 40}}},
        Case{"malformed colour is text", "<color=#GG0000>x</color>", {{U"<color=#GG0000>x</color>", kBase, 40}}},
        Case{"malformed size is text", "<size=abc>x</size><size=-3>y", {{U"<size=abc>x</size><size=-3>y", kBase, 40}}},
        Case{"absurd size is text", "<size=100000>x", {{U"<size=100000>x", kBase, 40}}},
        Case{"closing with nothing open is text", "a</size>b", {{U"a</size>b", kBase, 40}}},
        Case{"unclosed tag applies to the end", "<color=#FFFFFF><size=35>未解锁", {{U"未解锁", {1, 1, 1, 1}, 35}}},
        Case{"lone angle brackets", "a < b > c <", {{U"a < b > c <", kBase, 40}}},
        Case{"angle bracket before a tag", "1<2<size=20>x</size>", {{U"1<2", kBase, 40}, {U"x", kBase, 20}}},
        Case{"tag cut by a line break", "<size=\n20>x", {{U"<size=\n20>x", kBase, 40}}},
        Case{"bold", "<b>粗</b>细", {{U"粗", kBase, 40, true}, {U"细", kBase, 40}}},
        Case{"quoted value and upper-case name", "<COLOR=\"red\">r</COLOR>", {{U"r", kRed, 40}}},
        Case{"empty", "", {}}));

TEST(RichText, MarkupOffKeepsTagsAsText) {
  const auto runs = RichText::Parse("<color=red>x</color>", kBase, 40.0f, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, U"<color=red>x</color>");
}

TEST(RichText, StripKeepsWhatAPlayerReads) {
  EXPECT_EQ(RichText::Strip("共发射<color=#FF0000>12</color>次"), "共发射12次");
  // Nested tags go but the line break between them stays, since it is text.
  EXPECT_EQ(RichText::Strip("<color=#FFFFFF><size=40>已建造</size>\n<size=58>12.5%</size></color>"), "已建造\n12.5%");
  EXPECT_EQ(RichText::Strip("<bogus>x"), "<bogus>x");
}

TEST(RichText, ColourNamesAndRejects) {
  EXPECT_EQ(RichText::ParseColour("orange"), glm::vec4(1.0f, 0xA5 / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(RichText::ParseColour("WHITE"), glm::vec4(1.0f));
  EXPECT_TRUE(RichText::ParseColour("green").has_value());
  EXPECT_TRUE(RichText::ParseColour("yellow").has_value());
  // Covers wrong digit counts (none, 5 and 7), non-hex digits, a name that merely begins with a
  // known one, a lone quote mark and a trailing space: the whole string has to match.
  for (const char* bad : {"", "#", "#12345", "#1234567", "#xyzxyz", "reddish", "\"", "#FFDE00 "}) {
    EXPECT_FALSE(RichText::ParseColour(bad).has_value()) << bad;
  }
}

TEST(RichText, InvalidUtf8NeverBreaksParsing) {
  // E6 88 is a three-byte sequence cut short by the closing tag, and FF is never valid in UTF-8.
  // Only a non-empty result is required, not a particular replacement.
  const std::string broken = std::string("<color=red>") + "\xE6\x88" + "</color>\xFF";
  const auto runs = RichText::Parse(broken, kBase, 40.0f);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(RichText::Strip(broken).empty(), false);
}

}  // namespace
}  // namespace eng
