// The point a board film starts at: its origin, which the panel film states with a move where
// a block reads it and the panel's current point is elsewhere.
#include <charconv>
#include <cstring>

#include "base/log.h"
#include "base/text_input.h"
#include "film/draw_modes.h"

bool mode_restore::moves_to_origin(const block_motion& block, const char* text) {
  bool states_draw_code = block.draw_code >= 1 && block.draw_code <= 3;
  if (!states_draw_code && !block.has_x && !block.has_y) return false;
  // The draw code that the block takes; an inherited one is taken for a draw, which reads
  // the most.
  std::int64_t code = states_draw_code ? block.draw_code : film_.draw_code;
  bool draws = code == 1 || code < 0;
  if (!draws && code != 3 && !block.has_x && !block.has_y) return false;  // D02 alone
  // A draw starts at the current point; a flash or a move takes what it leaves out from it.
  bool reads[2] = {draws || !block.has_x, draws || !block.has_y};
  point_source* film_source[2] = {&film_.x_source, &film_.y_source};
  point_source* panel_source[2] = {&panel_.x_source, &panel_.y_source};
  std::int64_t* panel_point[2] = {&panel_.x, &panel_.y};
  const std::int64_t origin[2] = {x_shift_, y_shift_};
  bool differs = false;
  bool reads_origin = false;
  bool panel_unknown[2] = {false, false};
  // The film's axes are the board's; the panel's point and the origin are the panel's, onto
  // whose other axis a board's coordinate lands where the placement turns it a quarter.
  for (int axis = 0; axis < 2; ++axis) {
    if (!reads[axis]) continue;
    int on_panel = panel_axis(axis);
    if (*film_source[axis] == point_source::inherited) {
      // The film before the piece is taken to have stated it, as almost every film does.
      auto field = axis == 0 ? assumption::x : assumption::y;
      if (!assumed_same_[field]) assumptions_.push_back({field, assumption::film_stated, 0});
      assumed_same_[field] = true;
      *film_source[axis] = point_source::stated;
    } else if (*film_source[axis] == point_source::origin) {
      reads_origin = true;
      if (*panel_source[on_panel] == point_source::inherited)
        panel_unknown[on_panel] = true;
      else if (*panel_point[on_panel] != origin[on_panel])
        differs = true;
    }
  }
  if (!reads_origin) return false;
  if (!format_.fits(x_shift_) || !format_.fits(y_shift_)) {
    if (origin_failure_.empty()) {
      origin_failure_ = std::string("do_translate: coordinate out of range ") + text;
      log_error("%s", origin_failure_.c_str());
    }
    return false;
  }
  if (!differs) {
    // The panel's point, inherited, is taken to be the origin already.
    for (int axis = 0; axis < 2; ++axis) {
      if (!panel_unknown[axis]) continue;
      auto field = axis == 0 ? assumption::x : assumption::y;
      assumptions_.push_back({field, assumption::panel_is, origin[axis]});
      *panel_source[axis] = point_source::stated;
      *panel_point[axis] = origin[axis];
    }
    return false;
  }
  // The move goes to the film's current point: its origin where it stated none.
  for (int axis = 0; axis < 2; ++axis) {
    if (*film_source[panel_axis(axis)] == point_source::origin) {
      *panel_point[axis] = origin[axis];
    } else if (*panel_source[axis] == point_source::inherited) {
      broken_ = true;  // stated by the film, yet not written: only the film before can tell
    }
    *panel_source[axis] = point_source::stated;
  }
  move_x_ = panel_.x;
  move_y_ = panel_.y;
  panel_.draw_code = 2;
  return true;
}

char* mode_restore::write_move_before(char* begin, char* end) {
  char move[56];
  char* m = move;
  *m++ = 'X';
  m = std::to_chars(m, m + 21, move_x_).ptr;
  *m++ = 'Y';
  m = std::to_chars(m, m + 21, move_y_).ptr;
  std::memcpy(m, "D02*\n", 5);
  m += 5;
  size_t length = static_cast<size_t>(m - move);
  std::memmove(begin + length, begin, static_cast<size_t>(end - begin));
  std::memcpy(begin, move, length);
  return end + length;
}
