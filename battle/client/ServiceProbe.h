// Whether a battle service answers at an address: one HTTP GET of /healthz within a time-out. The game asks
// this before it falls back to an embedded server on loopback. A desktop's only (ServiceProbe.desktop.cpp):
// a page can open no plain HTTP connection, and has no embedded server to fall back to.
#pragma once

#include <chrono>
#include <string>

namespace battle {

// True when the service at `address` ("host:port" or ws://...) answers /healthz with 200 in time. wss
// addresses are taken to answer (a TLS probe would need the certificate set-up of a real connection).
bool ServiceAnswers(const std::string& address, std::chrono::milliseconds timeout);

}  // namespace battle
