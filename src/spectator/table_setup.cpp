#include "spectator/table_setup.h"

void SetUpTable(Client&) {}
