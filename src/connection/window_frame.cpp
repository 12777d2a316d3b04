#include "connection/window_frame.h"

// The skinned frame arrives with its own work.
void PaintWindowFrame(Client&) {}
