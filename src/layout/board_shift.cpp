// Placement by corner: the shift that brings a board's lower-left corner to its offsets.
#include <algorithm>

#include "base/log.h"
#include "layout/board_box.h"
#include "job/model.h"
#include "layout/turned_box.h"

bool job::placed_by_corner(const board& b) const {
  // A whole-board job's boards come from CAD plots, whose coordinates sit wherever the plot's
  // page put the board.
  if (b.origin) return *b.origin == board_origin::corner;
  return all_layers && !placing_box(b).empty();
}

bool job::shift_boards() {
  for (board& b : boards) {
    b.shift = board_shift{};
    if (!placed_by_corner(b)) continue;
    const film_box box = placing_box(b);
    // The run refuses a placed board beyond reach before it gets here; a caller that does
    // not gets the same refusal rather than a shift that overflows.
    const bool in_range = within_box_reach(box);
    if (box.empty() || !in_range) {
      bool placed = std::any_of(places.begin(), places.end(),
                                [&](const place& p) { return p.board == &b; });
      if (!placed) continue;
      if (box.empty())
        log_error("assemble: board %s has no film coordinates to place by its corner",
                  b.name.c_str());
      else
        log_error("assemble: board %s has film coordinates out of range", b.name.c_str());
      return false;
    }
    b.shift = {-box.xmin, -box.ymin};
    log_debug("board %s placed by its corner: shift %lld,%lld", b.name.c_str(),
              static_cast<long long>(b.shift.x), static_cast<long long>(b.shift.y));
  }
  // A turned placement by the corner brings the corner of the turned box to its offsets; one
  // by the film origin turns the board about it and adds nothing.
  for (place& p : places) {
    p.turned_shift = board_shift{};
    if (p.quarter_turns == 0 || !p.board || !placed_by_corner(*p.board)) continue;
    film_box box = turned_box(placing_box(*p.board), p.quarter_turns);
    p.turned_shift = {-box.xmin, -box.ymin};
  }
  return true;
}
