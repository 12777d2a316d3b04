#include "results/zhahu_notice.h"

// The client makes no notice window, so there is none to hide.
void HideZhahuNotice(Client&) {}
