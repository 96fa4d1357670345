// The digits a panel format can write: a coordinate of more integer digits is refused, never
// written with too many. Films and drill files alike.
#pragma once

#include <cstdint>

#include "driver/panel_format.h"

/// True when `value` (in the panel's unit and decimals) has at most the format's integer and
/// decimal digits together.
inline bool fits_panel_digits(std::int64_t value, const panel_format& format) {
  std::int64_t limit = 1;
  for (int i = 0; i < format.integers + format.decimals; ++i) limit *= 10;
  return value > -limit && value < limit;
}
