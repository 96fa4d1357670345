// The frame of rails around boards placed edge to edge, and what the job asks to put on it.
#pragma once

#include <array>
#include <cstdint>

#include "board_scan/extents.h"

/// Which sides of the panel get a rail: all four, the lower and upper (two rails along X), or
/// the left and right (two rails along Y).
enum class frame_rails { all, x, y };

/// The frame: the width and sides the job gives, and the boxes the run finds, in
/// nanometres.
struct panel_frame {
  std::int64_t width = 0;
  frame_rails rails = frame_rails::all;
  /// "gap GAP": the rails' inner edges lie this far from U, and the boards are milled out and
  /// held by tabs; 0 without it, the rails touching the boards.
  std::int64_t gap = 0;
  /// U: the box around every placement's box; filled by the run.
  film_box inner;
  /// F: U grown by the width on the rails' sides; the panel's edge. Filled by the run.
  film_box outer;
};

/// A "vscore" line: V-score lines on vscore.gbr, or on the outline film with "outline".
struct vscore_request {
  bool on_outline = false;
};

/// A "fiducials" line: copper flashes of `diameter` with mask openings of `opening`, at
/// `distance` from the rails' ends.
struct fiducial_request {
  std::int64_t diameter = 0;
  std::int64_t opening = 0;
  std::int64_t distance = 0;
};

/// A "tooling_holes" line: unplated holes of `diameter` at `distance` from the rails' ends.
struct tooling_request {
  std::int64_t diameter = 0;
  std::int64_t distance = 0;
};

/// The frame around `inner` with its width, gap and sides: `inner` and `outer` set, F being U
/// grown by the gap and the width on the rails' sides.
void frame_boards(panel_frame& frame, const film_box& inner);

/// True when the marks stand on the rails along X (rails `all` and `x`), false for `y`.
bool marks_on_x_rails(const panel_frame& frame);

/// The two rails that hold the marks: along X the lower then the upper, along Y the left then
/// the right; each the full length of F, from F to the rail's inner edge.
std::array<film_box, 2> mark_rails(const panel_frame& frame);
