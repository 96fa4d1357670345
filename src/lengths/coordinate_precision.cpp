#include "lengths/coordinate_precision.h"

#include <algorithm>

namespace {

__int128 ten_to(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The decimals of `value` / 10^`decimals` once the zeros at its end are dropped.
int decimals_needed(__int128 value, int decimals) {
  if (value == 0) return 0;
  while (decimals > 0 && value % 10 == 0) {
    value /= 10;
    --decimals;
  }
  return decimals;
}

// True when `value` / 10^`decimals` millimetres is a whole number of units of the inch's
// `inch_decimals`-th decimal: value * 10^(inch_decimals + 1) / (254 * 10^decimals) whole.
bool mm_held_in_inches(std::int64_t value, int decimals, int inch_decimals) {
  return static_cast<__int128>(value) * ten_to(inch_decimals + 1) % (254 * ten_to(decimals)) == 0;
}

}  // namespace

void coordinate_precision::add_coordinate(std::int64_t value, int decimals, length_unit unit) {
  if (value == 0) return;
  if (unit == length_unit::inch) {
    if (inch_ < decimals) inch_ = std::max(inch_, std::min(beyond, decimals_needed(value, decimals)));
    // One inch is 25.4 mm: one decimal more in millimetres.
    if (mm_ < beyond && mm_ < decimals + 1)
      mm_ = std::max(mm_, std::min(beyond, decimals_needed(static_cast<__int128>(value) * 254,
                                                           decimals + 1)));
    return;
  }
  if (mm_ < decimals) mm_ = std::max(mm_, std::min(beyond, decimals_needed(value, decimals)));
  while (inch_ < beyond && !mm_held_in_inches(value, decimals, inch_)) ++inch_;
}

void coordinate_precision::add_size(const decimal_length& size, length_unit unit) {
  if (mm_sizes_beyond_inches_ || unit == length_unit::inch || size.digits == 0) return;
  // A format's sizes have up to nine decimals.
  if (!mm_held_in_inches(size.digits, size.decimals, 9)) mm_sizes_beyond_inches_ = true;
}

void coordinate_precision::add(const coordinate_precision& other) {
  inch_ = std::max(inch_, other.inch_);
  mm_ = std::max(mm_, other.mm_);
  mm_sizes_beyond_inches_ |= other.mm_sizes_beyond_inches_;
}

std::optional<panel_format> exact_panel_format(const coordinate_precision& boards,
                                               const coordinate_precision& lengths) {
  if (boards.inch_decimals() <= 3) return std::nullopt;
  struct candidate {
    length_unit unit;
    int decimals;
  };
  // From the coarsest last digit to the finest.
  constexpr candidate order[] = {{length_unit::inch, 4}, {length_unit::mm, 3},
                                 {length_unit::inch, 5}, {length_unit::mm, 4},
                                 {length_unit::inch, 6}, {length_unit::mm, 5},
                                 {length_unit::mm, 6}};
  coordinate_precision both = boards;
  both.add(lengths);
  // The first format that holds `p`, where one does.
  auto first_holding = [&order](const coordinate_precision& p) -> std::optional<candidate> {
    for (const candidate& c : order) {
      bool inch = c.unit == length_unit::inch;
      if (inch && p.mm_sizes_beyond_inches()) continue;
      if ((inch ? p.inch_decimals() : p.mm_decimals()) <= c.decimals) return c;
    }
    return std::nullopt;
  };
  candidate chosen = first_holding(both).value_or(
      first_holding(boards).value_or(order[std::size(order) - 1]));
  panel_format f;
  f.unit = chosen.unit;
  f.decimals = chosen.decimals;
  f.integers = chosen.unit == length_unit::inch ? 8 - chosen.decimals : std::min(6, 10 - chosen.decimals);
  f.given = true;
  f.chosen = true;
  return f;
}
