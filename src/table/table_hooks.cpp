/*
 * Definitions of two table resets that leave the client untouched.
 */
#include "table/table_hooks.h"

void ClearTable(Client&) {}
void ResetTableLayout(Client&) {}
