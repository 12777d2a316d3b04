#pragma once
#include <functional>

namespace testing_support {

// Handles Qt events (sockets, posted events) until the condition holds or timeoutMs of real time
// have passed; true when the condition holds. It blocks in the event loop rather than sleeping,
// so it returns as soon as the awaited event has been handled.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace testing_support
