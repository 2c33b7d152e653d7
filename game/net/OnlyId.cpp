/*
 * Converts between an identifier and its index by reading the characters as base-36 digits, most
 * significant first.
 */
#include "game/net/OnlyId.h"

namespace game {

namespace {

int CharIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
  return -1;
}

}  // namespace

int OnlyIdIndex(std::string_view id) {
  if (id.size() != static_cast<std::size_t>(kOnlyIdLength)) return -1;
  int index = 0;
  for (char c : id) {
    const int d = CharIndex(c);
    if (d < 0) return -1;
    // For "01a" the index goes 0, 1, 46, the last step being 1 * 36 + 10.
    index = index * 36 + d;
  }
  return index;
}

std::string OnlyIdAt(int index) {
  std::string id(kOnlyIdLength, '0');
  for (int i = kOnlyIdLength - 1; i >= 0; --i) {
    id[static_cast<std::size_t>(i)] = kOnlyIdAlphabet[static_cast<std::size_t>(index % 36)];
    index /= 36;
  }
  return id;
}

}  // namespace game
