#include "dispatch/dispatcher.h"

void DispatchServerCommand(Client&, CommandRecord&) {}
