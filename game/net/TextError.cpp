/*
 * Maps each reason for refusing a match text to a fixed English phrase for logs; the view returned
 * points at a string literal, so it stays valid for the whole run.
 */
#include "game/net/TextError.h"

namespace game {

std::string_view TextErrorText(TextError e) {
  switch (e) {
    case TextError::kEmpty: return "empty text";
    case TextError::kFields: return "wrong number of fields";
    case TextError::kInteger: return "field not a 32-bit decimal integer";
    case TextError::kReal: return "number not a finite decimal";
    case TextError::kPackIndex: return "pack index above 16";
    case TextError::kCubeCount: return "cube count outside 0-14 or above the records present";
    case TextError::kLayoutCount: return "layout count outside 1-14 or above the records present";
    case TextError::kCubeValue: return "cube value not a power of two from 2 to 65536";
    case TextError::kOnlyId: return "identifier not 3 characters of 0-9a-z";
    case TextError::kRepeatedId: return "identifier repeated";
    case TextError::kPosition: return "position outside the board";
    case TextError::kRotation: return "rotation component outside [-1.01, 1.01]";
  }
  // The switch has no default and each enumerator returns above, so only a value cast from outside
  // the enum gets here.
  return "unknown";
}

}  // namespace game
