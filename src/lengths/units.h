// Units of the panel: coordinates in thousandths of an inch, sizes in inches. Films and drill
// files of both kinds of units are brought to them by these rules alone.
#pragma once

#include <cstdint>

/// The units a film or a drill file states its numbers in.
enum class length_unit { inch, mm };

/// Brings an inch coordinate written with `decimals` decimal digits to the panel's three,
/// truncating toward zero; 0 (no format statement read) leaves it as read. Values beyond
/// int64 once scaled are held at its limits.
std::int64_t scale_decimals(std::int64_t value, int decimals);

/// Brings a millimetre coordinate written with `decimals` decimal digits (0 counting as 3) to
/// thousandths of an inch: value * 10000 / (254 * 10^decimals), nearest integer, halves away
/// from zero, computed exactly.
std::int64_t mm_to_mils(std::int64_t value, int decimals);

/// Brings a coordinate in `from` with `decimals` decimal digits (0, or a count outside 1 to 9,
/// counting as 3) to `to` with `to_decimals` (3 to 9): in one unit by the decimal rescaling,
/// truncating toward zero where `to` has fewer decimals; from one unit to the other as one
/// exact rational conversion to the nearest unit of `to`, halves away from zero. Values beyond
/// int64 are held at its limits. With inches of three decimals as `to`, it is `to_mils`.
std::int64_t convert_length(std::int64_t value, int decimals, length_unit from, length_unit to,
                            int to_decimals);

/// Brings a coordinate in `unit` with `decimals` decimal digits to thousandths of an inch.
inline std::int64_t to_mils(std::int64_t value, int decimals, length_unit unit) {
  return unit == length_unit::mm ? mm_to_mils(value, decimals) : scale_decimals(value, decimals);
}

/// Brings a length written in `unit` with `decimals` decimal digits (0 to 9; 0 meaning a whole
/// number, for millimetres too) to the nearest thousandth of an inch, halves away from zero,
/// computed exactly; values beyond int64 are held at its limits.
std::int64_t length_to_mils(std::int64_t value, int decimals, length_unit unit);

/// A length in thousandths of an inch as ten-thousandths of a millimetre, exact (one
/// thousandth is 0.0254 mm); lengths beyond any panel are held at the int64 limits.
std::int64_t mils_to_mm_e4(std::int64_t mils);

/// The job's lengths are whole nanometres, in which thousandths of an inch and millimetres
/// with up to six decimals are exact.
constexpr std::int64_t nm_per_mil = 25400;
/// Nanometres in one millimetre.
constexpr std::int64_t nm_per_mm = 1000000;
/// Nanometres in one inch.
constexpr std::int64_t nm_per_inch = 25400000;

/// A length in thousandths of an inch as nanometres, exact (one thousandth is 25 400 nm);
/// lengths beyond any panel are held at the int64 limits.
std::int64_t mils_to_nm(std::int64_t mils);

/// A length written in `unit` with `decimals` decimal digits (0 to 18, 0 a whole number) as
/// the nearest nanometre, halves away from zero, computed exactly; values beyond int64 are
/// held at its limits.
std::int64_t length_to_nm(std::int64_t value, int decimals, length_unit unit);

/// Brings a length in nanometres to `unit` with `decimals` decimal digits (0 to 9): the nearest
/// unit of that digit, halves away from zero, computed exactly.
std::int64_t nm_to_length(std::int64_t nm, length_unit unit, int decimals);

/// True when a length in nanometres lies within the signed 32-bit range of thousandths of an
/// inch, the range of every length of a job.
inline bool within_mil_range(std::int64_t nm) {
  return nm >= -std::int64_t{2147483648} * nm_per_mil && nm <= std::int64_t{2147483647} * nm_per_mil;
}

/// A length in nanometres as the nearest thousandth of an inch, halves away from zero.
inline std::int64_t nm_to_mils(std::int64_t nm) { return nm_to_length(nm, length_unit::inch, 3); }

/// A size in nanometres as inches, kept as the 32-bit float that aperture and tool tables
/// compare: a size of whole thousandths as those thousandths over 1000 in float, as a size of
/// the job always was.
float nm_to_inches(std::int64_t nm);

/// The count of decimals a film's or drill file's coordinates are read with: 0 (no format
/// statement read) or a count outside 1 to 9 counts as 3, as the rescaling of `to_mils` takes it.
inline int read_decimals(int decimals) { return decimals >= 1 && decimals <= 9 ? decimals : 3; }

/// Millimetres in one inch, for the lengths drawn and written in floating point.
constexpr double mm_per_inch = 25.4;

/// A length in nanometres as thousandths of an inch in double (nm / 25 400), for drawings and
/// messages.
inline double nm_in_mils(double nm) { return nm / static_cast<double>(nm_per_mil); }
/// A length in nanometres as inches in double (nm / 25 400 000), for drawings and messages.
inline double nm_in_inches(double nm) { return nm / static_cast<double>(nm_per_inch); }
/// A length in nanometres as millimetres in double (nm / 1 000 000), for drawings and messages.
inline double nm_in_mm(double nm) { return nm / static_cast<double>(nm_per_mm); }
/// A length in millimetres as inches in double: divided by 25.4.
inline double mm_in_inches(double mm) { return mm / mm_per_inch; }
/// A length in inches as millimetres in double: multiplied by 25.4.
inline double inches_in_mm(double inches) { return inches * mm_per_inch; }
/// A length in thousandths of an inch as millimetres in double: multiplied by 0.0254.
inline double mils_in_mm(double mils) { return mils * 0.0254; }
/// What a length in `from` is multiplied by to be in `to`, in double: 1, 25.4 from inches to
/// millimetres, 1 / 25.4 from millimetres to inches.
inline double unit_factor(length_unit from, length_unit to) {
  return from == to ? 1 : from == length_unit::inch ? mm_per_inch : 1 / mm_per_inch;
}
/// The last digits of `decimals` decimals of `unit` in one nanometre, in double: 10^(decimals
/// - 6) for millimetres, 10^decimals / 25 400 000 for inches.
double film_units_per_nm(length_unit unit, int decimals);

/// A size in millimetres as inches: divided by 25.4 in double, kept as the 32-bit float that
/// aperture and tool tables compare. A size read in double keeps the digits that make a
/// whole number of thousandths of an inch come out as that inch size (1.016 as 0.040).
float mm_to_inches(double size);
