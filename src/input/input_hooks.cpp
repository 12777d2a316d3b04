/*
 * Empty handlers: they accept their arguments and change nothing.
 */
#include "input/input_hooks.h"

void Pic1_KeyDown(Client&, int16_t&, int16_t) {}
void RevealHiddenTile(Client&, int16_t) {}
