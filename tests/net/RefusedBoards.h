// The hostile and malformed board texts of the reader tests, each a good text of the opponent's two-scene
// board with one field changed, and the reason it is refused for. The reader tests run it against the
// readers; the receiver tests against the scene's receiver.
#pragma once

#include "game/net/TextError.h"

#include <stdexcept>
#include <string>

namespace game::test {

// Two cubes of the opponent's two-scene board, as it writes them.
inline const std::string kBoard =
    "120,0,0|2|4#a1b#-1.00^2.00^-82.00#0.00^1.00^0.00^-0.00=64#zz9#3.50^1.00^-60.00#0.50^0.50^0.50^0.50=";
// An earlier board the receiver already shows.
inline const std::string kEarlier = "7,0,0|1|8#q00#0.00^1.00^-50.00#0.00^1.00^0.00^0.00=";

// `text` with the first `from` replaced by `to`.
inline std::string Swap(const std::string& text, const std::string& from, const std::string& to) {
  // Only the first match is replaced, so `from` must carry enough of its surroundings to reach the
  // field meant. In kBoard a bare ",0" would hit the lose field, while ",0|2|" reaches the pack
  // index.
  const std::size_t at = text.find(from);
  // Without the throw, a mistyped `from` would not leave the text as it was: npos + from.size()
  // wraps to from.size() - 1, so the whole text would be followed by `to` and most of itself
  // again. That could be refused for an unrelated reason and hide the typo.
  if (at == std::string::npos) throw std::invalid_argument("no \"" + from + "\" in the text");
  // `to` may differ in length from `from`. For "|4#" to "|3#" on kBoard, `at` is 9: "120,0,0|2"
  // stays and the tail resumes at 12 with "a1b#". A match ending the text gives an empty tail,
  // since substr accepts an offset equal to the length.
  return text.substr(0, at) + to + text.substr(at + from.size());
}

// Rows are filled by position, and `from` and `to` share a type, so the compiler does not notice
// the two exchanged.
struct Refused {
  const char* label;
  // Owning strings let a row compute its text, as the huge coordinate does by appending 30 zeros;
  // a pointer to that temporary would dangle.
  std::string from, to;
  // Separates a number that does not read from one that reads but is out of range: count "two"
  // expects kInteger, count 15 kCubeCount.
  TextError error;
};

// Every `from` here occurs in kBoard, and a new row for that board needs the same. Several rows
// sit just past a limit (index 17 over 16, count 15 over 14, rotation 1.02 over 1.01), so moving a
// limit means moving its row. Count 3 stays under 14, so only the two records present can refuse
// it.
inline const Refused kRefusedBoards[] = {
    // message fields
    {"score with a plus", "120,", "+120,", TextError::kInteger},
    {"score with a space", "120,", " 120,", TextError::kInteger},
    {"score with grouping", "120,", "1.200,", TextError::kInteger},
    {"score beyond 32 bits", "120,", "4294967296,", TextError::kInteger},
    {"score empty", "120,", ",", TextError::kInteger},
    {"lose not a number", "120,0,", "120,yes,", TextError::kInteger},
    {"lose empty", "120,0,", "120,,", TextError::kInteger},
    {"a field too many", "120,0,", "120,0,1,", TextError::kFields},
    {"a decimal comma splits the fields", "-1.00^2.00", "-1,00^2.00", TextError::kFields},
    // pack header
    {"pack index above 16", ",0|2|", ",17|2|", TextError::kPackIndex},
    {"pack index not a number", ",0|2|", ",x|2|", TextError::kInteger},
    {"pack index with a point", ",0|2|", ",0.0|2|", TextError::kInteger},
    {"pack without its count", ",0|2|", ",0|", TextError::kFields},
    {"pack with a bar too many", ",0|2|", ",0|2||", TextError::kFields},
    {"count above 14", "|2|", "|15|", TextError::kCubeCount},
    {"count negative", "|2|", "|-1|", TextError::kCubeCount},
    {"count above the records present", "|2|", "|3|", TextError::kCubeCount},
    {"count not a number", "|2|", "|two|", TextError::kInteger},
    // cube value
    {"value not a power of two", "|4#", "|3#", TextError::kCubeValue},
    {"value 0", "|4#", "|0#", TextError::kCubeValue},
    {"value 1", "|4#", "|1#", TextError::kCubeValue},
    {"value above 65536", "|4#", "|131072#", TextError::kCubeValue},
    {"value negative", "|4#", "|-4#", TextError::kCubeValue},
    {"value with a point", "|4#", "|4.0#", TextError::kInteger},
    // identifier
    {"identifier in capitals", "#a1b#", "#A1B#", TextError::kOnlyId},
    {"identifier too short", "#a1b#", "#a1#", TextError::kOnlyId},
    {"identifier too long", "#a1b#", "#a1bc#", TextError::kOnlyId},
    {"identifier with a dash", "#a1b#", "#a-b#", TextError::kOnlyId},
    {"identifier of three bytes, two letters", "#a1b#", "#a\xc3\xa9#", TextError::kOnlyId},
    {"identifier empty", "#a1b#", "##", TextError::kOnlyId},
    {"identifier repeated in the pack", "#zz9#", "#a1b#", TextError::kRepeatedId},
    // record shape
    {"record with a field too many", "#a1b#", "#a1b##", TextError::kFields},
    {"position of two numbers", "-1.00^2.00^-82.00", "-1.00^2.00", TextError::kFields},
    {"position of four numbers", "-1.00^2.00^-82.00", "-1.00^2.00^-82.00^1.00", TextError::kFields},
    {"rotation of three numbers", "0.50^0.50^0.50^0.50", "0.50^0.50^0.50", TextError::kFields},
    {"rotation of five numbers", "0.50^0.50^0.50^0.50", "0.50^0.50^0.50^0.50^0.50", TextError::kFields},
    // coordinates
    {"coordinate nan", "-1.00^2.00", "nan^2.00", TextError::kReal},
    {"coordinate inf", "-1.00^2.00", "inf^2.00", TextError::kReal},
    {"coordinate -inf", "^-82.00", "^-inf", TextError::kReal},
    {"coordinate with an exponent", "-1.00^2.00", "-1e1^2.00", TextError::kReal},
    {"coordinate empty", "-1.00^2.00", "^2.00", TextError::kReal},
    {"coordinate with two points", "-1.00^2.00", "-1.0.0^2.00", TextError::kReal},
    {"x beyond the lane and margin", "-1.00^2.00^-82.00", "20.01^2.00^-82.00", TextError::kPosition},
    {"x below the lane and margin", "-1.00^2.00^-82.00", "-20.01^2.00^-82.00", TextError::kPosition},
    {"y below the floor and margin", "-1.00^2.00^-82.00", "-1.00^-10.01^-82.00", TextError::kPosition},
    {"y above the lid and margin", "-1.00^2.00^-82.00", "-1.00^34.01^-82.00", TextError::kPosition},
    {"z beyond the far end", "-1.00^2.00^-82.00", "-1.00^2.00^-100.01", TextError::kPosition},
    {"z on the receiver's own lane", "-1.00^2.00^-82.00", "-1.00^2.00^-20.00", TextError::kPosition},
    {"coordinate huge", "-1.00^2.00^-82.00", "-1.00^2.00^-1" + std::string(30, '0'), TextError::kPosition},
    // rotation
    {"rotation component above 1.01", "#0.50^0.50^0.50^0.50=", "#1.02^0.50^0.50^0.50=", TextError::kRotation},
    {"rotation component below -1.01", "#0.50^0.50^0.50^0.50=", "#0.50^0.50^0.50^-1.02=", TextError::kRotation},
    {"rotation component nan", "#0.50^0.50^0.50^0.50=", "#0.50^nan^0.50^0.50=", TextError::kReal},
};

}  // namespace game::test
