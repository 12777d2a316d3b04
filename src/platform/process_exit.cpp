/*
 * Flushes open stdio output, then exits without destructors or atexit handlers.
 */
#include "platform/process_exit.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void RealProcessExit::End(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace platform
