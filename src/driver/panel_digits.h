// The digits a panel format can write: a coordinate of more integer digits is refused, never
// written with too many. Films and drill files alike.
#pragma once

#include <cstdint>

#include "driver/panel_format.h"

/// The largest coordinate (in the panel's unit and decimals) that the format's integer and
/// decimal digits together can write: 10^(I+D) - 1.
inline std::int64_t largest_panel_coordinate(const panel_format& format) {
  std::int64_t limit = 1;
  for (int i = 0; i < format.integers + format.decimals; ++i) limit *= 10;
  return limit - 1;
}

/// True when `value` (in the panel's unit and decimals) has at most the format's integer and
/// decimal digits together.
inline bool fits_panel_digits(std::int64_t value, const panel_format& format) {
  std::int64_t largest = largest_panel_coordinate(format);
  return value >= -largest && value <= largest;
}
