// A page cannot listen or probe: it connects to the address it is given.
#include "game/net/ServiceFinder.h"

namespace game {

struct ServiceFinder::Impl {};

ServiceFinder::ServiceFinder() : impl_(std::make_shared<Impl>()) {}
ServiceFinder::~ServiceFinder() = default;

void ServiceFinder::Find(const Options& options, std::function<void(const Result&)> done) {
  done({true, options.address, false, {}});
}

bool ServiceFinder::Serving() const { return false; }
ServiceFinder::Counts ServiceFinder::counts() const { return {}; }

}  // namespace game
