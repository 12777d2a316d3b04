#pragma once
// The services that stand in for the operating system, handed to the Client. The program builds the
// real ones (RealPlatform); tests build fakes (tests/support/fake_platform.h).

#include "platform/clock.h"
#include "platform/lobby_link.h"
#include "platform/message_boxes.h"
#include "platform/process_exit.h"
#include "platform/random.h"
#include "platform/shell_open.h"
#include "platform/single_instance.h"
#include "platform/web_panels.h"

namespace platform {

struct Platform {
  Clock* clock = nullptr;
  ProcessExit* exit = nullptr;
  MessageBoxes* boxes = nullptr;
  LobbyLink* lobby = nullptr;
  SingleInstance* instance = nullptr;  // no check while unset
  WebPanels* web = nullptr;            // no page is loaded while unset
  ShellOpen* shell = nullptr;          // no address is opened while unset
  Random random;
};

}  // namespace platform
