// The parts of the panel: every placed board's parts moved and turned as its placement moves
// and turns the board, with designators that are unique on the panel, and the frame's
// fiducials.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assembly/placement_reading.h"

struct job;
struct board;
struct place;

/// One part on the panel.
struct panel_part {
  std::string designator;
  std::string value;
  std::string package;
  /// The centre on the panel in nanometres.
  std::int64_t x = 0;
  std::int64_t y = 0;
  /// Counter-clockwise, in millionths of a degree, 0 to just under 360 degrees.
  std::int64_t rotation = 0;
  part_side side = part_side::top;
  /// A fiducial of the frame, not a part to mount.
  bool fiducial = false;
};

/// What a placement does to its board's parts: the turn, then the offset and the board's
/// shift in nanometres.
struct part_move {
  int quarter_turns = 0;
  std::int64_t dx = 0;
  std::int64_t dy = 0;
};

/// The move of placement `p`: its quarter turns, offset and shift.
part_move part_move_of(const place& p);

/// A board's part (its centre already as the films have it) placed by `move`; `designator`
/// is its name on the panel.
panel_part placed_part(const board_part& part, const part_move& move, std::string designator);

/// The rotation `rotation` (millionths of a degree, any sign) plus `quarter_turns` quarter
/// turns, brought to 0 up to 360 degrees.
std::int64_t turned_rotation(std::int64_t rotation, int quarter_turns);

/// True when `a` comes before `b` in designator order: letters as text, runs of digits by
/// their value (R2 before R10).
bool designator_before(const std::string& a, const std::string& b);

/// The placed boards' parts, read and checked, and what the panel makes of them: each
/// board's parts in designator order (bottom X as the films have it), the boards that keep
/// their own designators, the frame's fiducials.
struct part_plan {
  std::map<const board*, std::vector<board_part>> boards;
  std::set<const board*> keeps;
  std::vector<panel_part> fiducials;
};

/// Reads the placement files of every placed board and checks them against the boards' films
/// and against each other (no designator twice on the panel); sets the job's part count (the
/// fiducials not counted). None when no placed board has a placement layer; false in `ok`
/// after the error.
std::optional<part_plan> plan_panel_parts(job& j, bool* ok);

/// The panel's parts: every placement's parts in designator order, placements in order, then
/// the frame's fiducials. Safe on any thread.
std::vector<panel_part> place_panel_parts(const job& j, const part_plan& plan);
