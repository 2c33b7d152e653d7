// Why a match text from the other player was refused, and the result type every reader returns.
//
// Readers are pure: text in, value or reason out, nothing applied. The reason names the first rule the
// text breaks, so a receiver can count refusals per kind and write one log line per kind instead of one
// per frame.
#pragma once

#include <string_view>
#include <utility>
#include <variant>

namespace game {

enum class TextError {
  kEmpty,        // the text is empty
  kFields,       // wrong number of fields or parts
  kInteger,      // not an integer: an optional "-" and digits that fit in 32 bits, nothing else
  kReal,         // not a finite decimal number
  kPackIndex,    // a pack index above the largest split
  kCubeCount,    // a cube count outside 0-14 or above the records present
  kLayoutCount,  // an opening layout count outside 1-14 or above the records present
  kCubeValue,    // a value that is not a power of two from 2 to 65536
  kOnlyId,       // an identifier that is not 3 characters of 0-9a-z
  kRepeatedId,   // the same identifier twice in one pack or layout
  kPosition,     // a position outside the box the board may occupy
  kRotation,     // a rotation component outside [-1.01, 1.01]
};

// A short English phrase for logs ("cube value not a power of two from 2 to 65536").
std::string_view TextErrorText(TextError e);

// A value read from a text, or the reason it could not be.
template <class T>
class ReadResult {
 public:
  ReadResult(T value) : v_(std::move(value)) {}  // implicit, like std::expected
  ReadResult(TextError error) : v_(error) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<0>(v_); }
  T& value() { return std::get<0>(v_); }
  const T& operator*() const { return value(); }
  const T* operator->() const { return &value(); }
  // Only meaningful when !ok().
  TextError error() const { return ok() ? TextError::kEmpty : std::get<1>(v_); }

 private:
  std::variant<T, TextError> v_;
};

}  // namespace game
