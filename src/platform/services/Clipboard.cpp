#include "platform/services/Clipboard.h"

#include <memory>

#include "platform/services/MainLoop.h"

namespace pm {

bool Clipboard::SetText(const std::string& t) {
  if (writeTo) return writeTo(t);
  text = t;
  return true;
}

void Clipboard::GetText(Answer done) {
  auto deliver = [loop = MainLoop::Current(), done = std::move(done)](std::optional<std::string> t) {
    if (t && t->empty()) t.reset();
    // Read on one process state, answered on the next (a restart): dropped.
    if (MainLoop::Current() != loop) return;
    MainLoop::Post(0, [done, t = std::move(t)] { done(t); });
  };
  if (readFrom)
    readFrom(std::move(deliver));
  else
    deliver(text);
}

}  // namespace pm
