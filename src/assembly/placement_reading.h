// Reading the placement files that CAD programs write for the assembly line (pick and place,
// "CPL"): each part's designator, value, package, centre, rotation and side, told apart by
// their content. KiCad's .pos (ASCII and CSV), Altium's and CircuitMaker's Pick Place (CSV,
// or text in columns aligned by blanks, as Protel's older one), EAGLE's .mnt/.mnb, EasyEDA's
// (UTF-16 with tabs too) and any CSV whose header names the columns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The unit of a placement file's coordinates: a `placement_units` line, a column's name, a
/// value's suffix or the format's own.
enum class placement_unit { mm, inch, mil };

/// The unit that a word names ("mm", "in", "inch", "inches", "mil", "mils", "thou"), any case.
std::optional<placement_unit> placement_unit_of(const std::string& word);

/// Which side of the board a part is mounted on.
enum class part_side { top, bottom };

/// One part as its board's placement file gives it.
struct board_part {
  std::string designator;
  std::string value;
  std::string package;
  /// The centre in nanometres, exactly as the file writes it (a KiCad 6 bottom part's X still
  /// negated).
  std::int64_t x = 0;
  std::int64_t y = 0;
  /// Counter-clockwise, in millionths of a degree, as written (not yet brought to 0..360).
  std::int64_t rotation = 0;
  part_side side = part_side::top;
  /// The part's line in the file, for messages.
  long line = 0;
};

/// The programs whose placement files differ in what the panel must do with them.
enum class placement_program { kicad, other };

/// What one placement file holds, or the line that could not be read.
struct placement_reading {
  bool ok = false;
  /// The line that could not be read: a row of the wrong shape, or the first line when no
  /// layout is recognised.
  long bad_line = 1;
  /// With `ok` false: that row's numbers carry no unit, and neither the header nor the job
  /// names one.
  bool no_units = false;
  placement_program program = placement_program::other;
  /// KiCad's major version where the file says it ("## Printed by Pcbnew version ..."); 0
  /// when it does not.
  int kicad_version = 0;
  /// The unit was not given by the file nor by the job: a KiCad CSV, which names none, read
  /// in KiCad's default millimetres (KiCad writes it in inches as well).
  bool unit_assumed = false;
  std::vector<board_part> parts;
};

/// Reads the bytes of placement file `file_name` (whose name, `.mnb`, tells EAGLE's bottom
/// list from its top one); `units` from the board's `placement_units` line, for a file whose
/// header and values name none. Safe on any thread.
placement_reading read_placement(const std::string& bytes, const std::string& file_name,
                                 std::optional<placement_unit> units = std::nullopt);

/// True when the beginning of file `file_name` (`head`) is laid out as one of the placement
/// files read above: what the layer finder takes as a placement file. EAGLE's lists have no
/// header to tell them by, so only a `.mnt` or `.mnb` file is taken for one.
bool is_placement_text(const std::string& head, const std::string& file_name);
