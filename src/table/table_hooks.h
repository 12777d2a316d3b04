#pragma once
// The table resets before a hand and after leaving: ClearTable and ResetTableLayout live in
// table_clearing.h, ResetSeats in table_model.h.
#include "table/table_clearing.h"
#include "table/table_model.h"
