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
    // The shift is taken in 64 bits and the placed coordinates checked against the panel
    // later; a box of a film's nonsense (a word of a hundred digits, read as far as the number
    // reader goes, or an arc that spirals out to it) would overflow the sums on the way.
    constexpr std::int64_t reach = std::int64_t{1} << 61;  // about 2 300 000 km
    auto near = [](std::int64_t v) { return v >= -reach && v <= reach; };
    const bool in_range = near(box.xmin) && near(box.ymin) && near(box.xmax) && near(box.ymax);
    if (box.empty() || !in_range) {
      bool placed = std::any_of(places.begin(), places.end(),
                                [&](const place& p) { return p.board == &b; });
      if (!placed) continue;
      if (box.empty())
        log_error("assemble: board %s has no film coordinates to place by its corner",
                  b.name.c_str());
      else
        log_error("assemble: board %s has film coordinates out of range to place by its corner",
                  b.name.c_str());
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
