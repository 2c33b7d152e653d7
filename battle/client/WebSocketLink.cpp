/*
 * Splits an address into TLS flag, host, port and path, and writes to out only after the host and
 * port checks pass.
 */
#include "battle/client/WebSocketLink.h"

#include <string>

namespace battle {

bool ServiceAddress::Parse(const std::string& text, ServiceAddress& out) {
  ServiceAddress a;
  std::string rest = text;
  if (rest.rfind("wss://", 0) == 0) {
    a.tls = true;
    rest = rest.substr(6);
  } else if (rest.rfind("ws://", 0) == 0) {
    rest = rest.substr(5);
  }
  auto slash = rest.find('/');
  if (slash != std::string::npos) {
    a.path = rest.substr(slash);
    rest = rest.substr(0, slash);
  }
  // The last colon separates the port, so "[::1]:8080" gives port 8080 and, once the brackets are
  // stripped, host "::1".
  auto colon = rest.rfind(':');
  if (colon == std::string::npos) {
    a.host = rest;
    a.port = a.tls ? "443" : "80";
  } else {
    a.host = rest.substr(0, colon);
    a.port = rest.substr(colon + 1);
  }
  if (!a.host.empty() && a.host.front() == '[' && a.host.back() == ']') a.host = a.host.substr(1, a.host.size() - 2);
  // Five characters at most, all digits, keep stoi from throwing.
  if (a.host.empty() || a.port.empty() || a.port.size() > 5) return false;
  for (char c : a.port)
    if (c < '0' || c > '9') return false;
  if (std::stoi(a.port) < 1 || std::stoi(a.port) > 65535) return false;
  out = a;
  return true;
}

}  // namespace battle
