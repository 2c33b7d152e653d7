/*
 * Extracts the port from a service address, parsing what follows the last colon.
 */
#include "game/net/ServiceFinder.h"

#include <charconv>

namespace game {

std::optional<int> ServiceFinder::PortOf(std::string_view address) {
  // The scheme goes first, because the path cut below would otherwise stop at its slashes.
  if (const auto scheme = address.find("://"); scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
  if (const auto path = address.find('/'); path != std::string_view::npos) address = address.substr(0, path);
  const auto colon = address.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view digits = address.substr(colon + 1);
  int port = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // from_chars stops at the first non-digit, so comparing the end pointer refuses "80x".
  if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || port < 1 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

}  // namespace game
