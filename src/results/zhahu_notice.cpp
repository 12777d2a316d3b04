#include "results/zhahu_notice.h"

// The notice window is not made yet, so there is none to hide.
void HideZhahuNotice(Client&) {}
