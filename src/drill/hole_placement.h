// Where a hole of a board's drill file lands on the panel.
#pragma once

#include <cstdint>

#include "drill/tool_table.h"

struct place;

/// Moves a point of a board's drill file (thousandths of an inch, before any offset) to its
/// place on the panel, turned first when the placement turns the board; false when the point
/// or the moved point leaves the 32-bit range.
bool place_hole(std::int64_t x, std::int64_t y, const place& p, hit* h);
