#include "battle/client/ClientThreads.h"

namespace battle {

ClientThreads::ClientThreads(int count) : io_(count), work_(io_.get_executor()) {
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { io_.run(); });
}

ClientThreads::~ClientThreads() {
  work_.reset();
  io_.stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

}  // namespace battle
