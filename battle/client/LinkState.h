// What every platform's WebSocketLink keeps beside its socket: the handlers of the connect and of the read
// loop, the texts waiting to go out, and whether the link was closed by its owner.
#pragma once

#include "battle/client/WebSocketLink.h"

#include <deque>
#include <memory>
#include <string>

namespace battle {

class LinkState {
 protected:
  // Marks the link closed and forgets its handlers and waiting texts, so nothing is called or sent after
  // Close(); false when it was closed already.
  bool MarkClosed() {
    if (closed_) return false;
    closed_ = true;
    queue_.clear();
    onMessage_ = nullptr;
    onClosed_ = nullptr;
    done_ = nullptr;
    return true;
  }

  WebSocketLink::ConnectHandler done_;
  WebSocketLink::MessageHandler onMessage_;
  WebSocketLink::CloseHandler onClosed_;
  std::deque<std::shared_ptr<const std::string>> queue_;
  bool closed_ = false;
};

}  // namespace battle
