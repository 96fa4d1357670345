#include "lengths/units.h"

#include <cmath>
#include <cstdint>

namespace {

// value * factor, held at the int64 limits, which every range check refuses.
std::int64_t scale_up(std::int64_t value, std::int64_t factor) {
  if (value > INT64_MAX / factor) return INT64_MAX;
  if (value < INT64_MIN / factor) return INT64_MIN;
  return value * factor;
}

}  // namespace

std::int64_t scale_decimals(std::int64_t value, int decimals) {
  // Constant divisors: the compiler turns each into a multiplication.
  switch (decimals) {
    case 1: return scale_up(value, 100);
    case 2: return scale_up(value, 10);
    case 4: return value / 10;
    case 5: return value / 100;
    case 6: return value / 1000;
    case 7: return value / 10000;
    case 8: return value / 100000;
    case 9: return value / 1000000;
    default: return value;  // 3, or 0 when the film had no format statement
  }
}

namespace {

// The millimetres in one thousandth of an inch, as a fraction of a power of ten: 254 / 10^4.
template <int decimals>
std::int64_t mm_to_mils_with(std::int64_t value) {
  constexpr std::int64_t denominator = [] {
    std::int64_t d = 254;
    for (int i = 0; i < decimals; ++i) d *= 10;
    return d;
  }();
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  std::uint64_t rounded;  // halves away from zero
  if (magnitude < (std::uint64_t{1} << 48)) {
    // Every coordinate of a real film: exact in 64 bits, constant divisor.
    rounded = (2 * magnitude * 10000 + denominator) / (2 * denominator);
  } else {
    unsigned __int128 twice = static_cast<unsigned __int128>(magnitude) * 20000;
    unsigned __int128 wide = (twice + denominator) / (2 * denominator);
    // Far beyond every 32-bit result: held at the largest value, which every range check refuses.
    rounded = wide > INT64_MAX ? INT64_MAX : static_cast<std::uint64_t>(wide);
  }
  return value < 0 ? -static_cast<std::int64_t>(rounded) : static_cast<std::int64_t>(rounded);
}

}  // namespace

std::int64_t mm_to_mils(std::int64_t value, int decimals) {
  switch (decimals) {
    case 1: return mm_to_mils_with<1>(value);
    case 2: return mm_to_mils_with<2>(value);
    case 4: return mm_to_mils_with<4>(value);
    case 5: return mm_to_mils_with<5>(value);
    case 6: return mm_to_mils_with<6>(value);
    case 7: return mm_to_mils_with<7>(value);
    case 8: return mm_to_mils_with<8>(value);
    case 9: return mm_to_mils_with<9>(value);
    default: return mm_to_mils_with<3>(value);  // 3, or 0 when no format statement was read
  }
}

std::int64_t length_to_mils(std::int64_t value, int decimals, length_unit unit) {
  if (unit == length_unit::mm) {
    // The millimetre rule reads 0 decimals as 3; a whole number gets one zero decimal.
    if (decimals == 0) return mm_to_mils(scale_up(value, 10), 1);
    return mm_to_mils(value, decimals);
  }
  if (decimals <= 3) {
    std::int64_t factor = 1;
    for (int i = decimals; i < 3; ++i) factor *= 10;
    return scale_up(value, factor);
  }
  std::int64_t divisor = 1;
  for (int i = 3; i < decimals; ++i) divisor *= 10;
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  std::uint64_t d = static_cast<std::uint64_t>(divisor);
  std::uint64_t rounded = magnitude / d + (magnitude % d >= (d + 1) / 2 ? 1 : 0);  // halves away
  return value < 0 ? -static_cast<std::int64_t>(rounded) : static_cast<std::int64_t>(rounded);
}

std::int64_t mils_to_mm_e4(std::int64_t mils) {
  constexpr std::int64_t e4_per_mil = 254;
  if (mils > INT64_MAX / e4_per_mil) return INT64_MAX;
  if (mils < INT64_MIN / e4_per_mil) return INT64_MIN;
  return mils * e4_per_mil;
}

std::int64_t mils_to_nm(std::int64_t mils) {
  if (mils > INT64_MAX / nm_per_mil) return INT64_MAX;
  if (mils < INT64_MIN / nm_per_mil) return INT64_MIN;
  return mils * nm_per_mil;
}

std::int64_t length_to_nm(std::int64_t value, int decimals, length_unit unit) {
  // nm = value * per_unit / 10^decimals, in 128 bits so that no product overflows.
  const __int128 per_unit = unit == length_unit::mm ? 1000000 : 25400000;
  __int128 divisor = 1;
  for (int i = 0; i < decimals; ++i) divisor *= 10;
  __int128 product = static_cast<__int128>(value) * per_unit;
  __int128 magnitude = product < 0 ? -product : product;
  __int128 rounded = magnitude / divisor + (magnitude % divisor * 2 >= divisor ? 1 : 0);
  __int128 nm = product < 0 ? -rounded : rounded;
  if (nm > INT64_MAX) return INT64_MAX;
  if (nm < INT64_MIN) return INT64_MIN;
  return static_cast<std::int64_t>(nm);
}

float mm_to_inches(double size) { return static_cast<float>(mm_in_inches(size)); }

double film_units_per_nm(length_unit unit, int decimals) {
  return unit == length_unit::mm ? std::pow(10.0, decimals - 6)
                                 : std::pow(10.0, decimals) / static_cast<double>(nm_per_inch);
}

namespace {

// 10 to the power `n`, 0 to 18.
std::uint64_t power_of_ten(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// magnitude * numerator / denominator, nearest integer with halves away from zero; held at
// INT64_MAX beyond it.
std::uint64_t ratio_rounded(std::uint64_t magnitude, std::uint64_t numerator,
                            std::uint64_t denominator) {
  if (denominator == 1) {
    if (numerator != 0 && magnitude > static_cast<std::uint64_t>(INT64_MAX) / numerator)
      return INT64_MAX;
    return magnitude * numerator;
  }
  if (magnitude < (std::uint64_t{1} << 32) && numerator < (std::uint64_t{1} << 30))
    return (2 * magnitude * numerator + denominator) / (2 * denominator);
  unsigned __int128 twice = static_cast<unsigned __int128>(magnitude) * numerator * 2;
  unsigned __int128 wide = (twice + denominator) / (2 * static_cast<unsigned __int128>(denominator));
  return wide > INT64_MAX ? INT64_MAX : static_cast<std::uint64_t>(wide);
}

}  // namespace

std::int64_t convert_length(std::int64_t value, int decimals, length_unit from, length_unit to,
                            int to_decimals) {
  if (to == length_unit::inch && to_decimals == 3) return to_mils(value, decimals, from);
  decimals = read_decimals(decimals);
  if (from == to) {
    if (decimals == to_decimals) return value;
    if (decimals < to_decimals)
      return scale_up(value, static_cast<std::int64_t>(power_of_ten(to_decimals - decimals)));
    return value / static_cast<std::int64_t>(power_of_ten(decimals - to_decimals));
  }
  // One inch is 254 / 10 millimetres: value * 10^to / (254 * 10^(from - 1)) from millimetres,
  // value * 254 * 10^to / 10^(from + 1) from inches, the powers of ten cancelled.
  std::uint64_t numerator = 1, denominator = 1;
  if (from == length_unit::mm) {
    int p = to_decimals + 1 - decimals;
    if (p >= 0) {
      numerator = power_of_ten(p);
      denominator = 254;
    } else {
      denominator = 254 * power_of_ten(-p);
    }
  } else {
    int q = to_decimals - decimals - 1;
    numerator = 254;
    if (q >= 0)
      numerator *= power_of_ten(q);
    else
      denominator = power_of_ten(-q);
  }
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  std::uint64_t rounded = ratio_rounded(magnitude, numerator, denominator);
  return value < 0 ? -static_cast<std::int64_t>(rounded) : static_cast<std::int64_t>(rounded);
}

namespace {

// magnitude * numerator / denominator to the nearest integer, halves away from zero, the sign
// of `value` kept; held at the int64 limits.
std::int64_t signed_ratio(std::int64_t value, std::uint64_t numerator, std::uint64_t denominator) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  std::uint64_t rounded = ratio_rounded(magnitude, numerator, denominator);
  return value < 0 ? -static_cast<std::int64_t>(rounded) : static_cast<std::int64_t>(rounded);
}

// Nanometres in one unit of the last of `decimals` digits of `unit`, as a fraction reduced by
// the powers of ten: numerator over denominator.
void nm_per_digit(length_unit unit, int decimals, std::uint64_t* numerator,
                  std::uint64_t* denominator) {
  // One millimetre is 10^6 nm, one inch 254 * 10^5 nm.
  int power = unit == length_unit::mm ? 6 : 5;
  std::uint64_t factor = unit == length_unit::mm ? 1 : 254;
  if (decimals <= power) {
    *numerator = factor * power_of_ten(power - decimals);
    *denominator = 1;
  } else {
    *numerator = factor;
    *denominator = power_of_ten(decimals - power);
  }
}

}  // namespace

std::int64_t nm_to_length(std::int64_t nm, length_unit unit, int decimals) {
  std::uint64_t numerator, denominator;
  nm_per_digit(unit, decimals, &numerator, &denominator);
  return signed_ratio(nm, denominator, numerator);
}


float nm_to_inches(std::int64_t nm) {
  if (nm % nm_per_mil == 0) return static_cast<float>(nm / nm_per_mil) / 1000;
  return static_cast<float>(static_cast<double>(nm) / static_cast<double>(nm_per_inch));
}
