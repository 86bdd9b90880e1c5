// A window procedure for platform tests: keeps every message and can act during one.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/window_system.h"

namespace sorami {

struct RecordingSink : MessageSink {
  std::vector<Message> messages;
  std::function<void(const Message&)> during;

  void handle_message(const Message& message) override {
    messages.push_back(message);
    if (during) during(message);
  }

  std::vector<MessageKind> kinds() const {
    std::vector<MessageKind> result;
    for (const Message& m : messages) result.push_back(m.kind);
    return result;
  }
};

// A window description with only what a platform test looks at.
inline WindowDescription test_window(MessageSink* sink, std::span<const MenuItem> menu_bar = {}) {
  WindowDescription description;
  description.title = "Sorami";
  description.menu_bar = menu_bar;
  description.client = {900, 528};
  description.sink = sink;
  return description;
}

}  // namespace sorami
