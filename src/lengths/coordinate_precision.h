// The precision of a board's coordinates: which panel formats hold every one of them exactly,
// from which the format of a whole-board panel without a "panel_format" line is chosen.
#pragma once

#include <cstdint>
#include <optional>

#include "lengths/decimal_length.h"
#include "lengths/panel_format.h"
#include "lengths/units.h"

/// What the coordinates and aperture sizes of some films and drill files ask of the panel's
/// format, gathered one number at a time.
class coordinate_precision {
 public:
  /// A count of decimals beyond every panel format (they have 3 to 6): no format in that unit
  /// holds the numbers.
  static constexpr int beyond = 7;

  /// Notes a coordinate of `value` / 10^`decimals` in `unit` (`decimals` 0 to 9).
  void add_coordinate(std::int64_t value, int decimals, length_unit unit);
  /// Notes an aperture size as a film writes it, in `unit`.
  void add_size(const decimal_length& size, length_unit unit);
  /// Notes every number that `other` has noted.
  void add(const coordinate_precision& other);

  /// The fewest inch decimals that hold every coordinate noted exactly; `beyond` when six do
  /// not.
  int inch_decimals() const { return inch_; }
  /// The same in millimetres.
  int mm_decimals() const { return mm_; }
  /// True when some size noted in millimetres is no whole number of units of the ninth inch
  /// decimal: a panel in inches would round it.
  bool mm_sizes_beyond_inches() const { return mm_sizes_beyond_inches_; }

 private:
  int inch_ = 0;
  int mm_ = 0;
  bool mm_sizes_beyond_inches_ = false;
};

/// The format of a whole-board panel without a "panel_format" line, for boards whose
/// coordinates and sizes are `boards`, placed by the job's lengths `lengths`: none (the
/// default, thousandths of an inch, as always) when every coordinate of the boards is a whole
/// thousandth of an inch, whatever the lengths. Else the coarsest format that holds every
/// coordinate of the boards and every length exactly, in the order of the size of their last
/// digit: inch 4 decimals (2.54 um), mm 3 (1 um), inch 5 (0.254 um), mm 4 (0.1 um), inch 6
/// (25.4 nm), mm 5 (10 nm), mm 6 (1 nm); an inch format only when it holds every aperture size
/// in millimetres too (its sizes have up to nine decimals). Where none holds the lengths too,
/// the first that holds the boards; where none holds the boards (millimetres of 6 decimals
/// beside inches of 6), mm 6, off by half a nanometre at most. An inch format has eight digits
/// as the default has (4.4, 3.5, 2.6), a millimetre format ten with at most six integers (6.3,
/// 6.4, 5.5, 4.6). The format is `given` (written as a "panel_format" line would write it)
/// and `chosen`.
std::optional<panel_format> exact_panel_format(const coordinate_precision& boards,
                                               const coordinate_precision& lengths = {});
