#include "film/arc_collapse.h"

#include <cmath>

#include "lengths/units.h"

namespace {

// Film units per unit of length for a count of decimals, as the rescaling takes the count.
double unit_of(int decimals) {
  return std::pow(10.0, read_decimals(decimals));
}

}  // namespace

arc_collapse::arc_collapse(int x_decimals, int y_decimals)
    : x_unit_(unit_of(x_decimals)), y_unit_(unit_of(y_decimals)) {}

arc_collapse::arc_collapse(int x_decimals, int y_decimals, const arc_state& start)
    : x_unit_(unit_of(x_decimals)), y_unit_(unit_of(y_decimals)), s_(start) {}

void arc_collapse::settle_choices(const arc_state& incoming, std::string* text) const {
  if (incoming.quadrant != 75 || choices_.empty()) return;
  std::string settled;
  std::size_t from = 0;
  for (const quadrant_choice& c : choices_) {
    settled.append(*text, from, c.offset - from);
    settled += c.kept;
    from = c.offset + c.length;
  }
  settled.append(*text, from, std::string::npos);
  text->swap(settled);
}

arc_state arc_collapse::after(const arc_state& incoming) const {
  arc_state out = s_;
  if (out.interpolation == 0) out.interpolation = incoming.interpolation;
  if (out.quadrant == 0) out.quadrant = incoming.quadrant;
  if (out.draw_code < 0) out.draw_code = incoming.draw_code;
  if (out.x == point_knowledge::inherited) {
    out.x = incoming.x;
    out.film_x = incoming.film_x;
    out.panel_x = incoming.panel_x;
  }
  if (out.y == point_knowledge::inherited) {
    out.y = incoming.y;
    out.film_y = incoming.film_y;
    out.panel_y = incoming.panel_y;
  }
  return out;
}

arc_outcome arc_collapse::collapses_in_any_mode(const block_motion& block) {
  if (block.interpolation) s_.interpolation = block.interpolation;
  if (block.quadrant_mode) s_.quadrant = block.quadrant_mode;
  if (block.failed) {
    s_.x = s_.y = point_knowledge::unknown;
    if (block.draw_code >= 1 && block.draw_code <= 3) s_.draw_code = block.draw_code;
    return arc_outcome::drawn;
  }
  arc_outcome outcome = arc_outcome::drawn;
  // A block without a D code flashes where D03 is in force: a pad, never an arc.
  bool draws = (block.draw_code == 1 || (block.draw_code == 0 && s_.draw_code != 3)) &&
               !block.selects_aperture && (block.has_x || block.has_y);
  if (draws && s_.interpolation == 0) needs_interpolation_ = true;
  bool draws_arc = draws && (s_.interpolation == 2 || s_.interpolation == 3);
  if (draws_arc && block.draw_code == 0 && s_.draw_code < 0) needs_draw_code_ = true;
  if (draws_arc && (s_.x == point_knowledge::inherited || s_.y == point_knowledge::inherited)) {
    needs_point_ = true;
  } else if (draws_arc && s_.x == point_knowledge::known && s_.y == point_knowledge::known) {
    std::int64_t film_x = block.has_x ? block.film_x : s_.film_x;
    std::int64_t film_y = block.has_y ? block.film_y : s_.film_y;
    std::int64_t panel_x = block.has_x ? block.panel_x : s_.panel_x;
    std::int64_t panel_y = block.has_y ? block.panel_y : s_.panel_y;
    bool collapsed = panel_x == s_.panel_x && panel_y == s_.panel_y &&
                     (film_x != s_.film_x || film_y != s_.film_y);
    if (collapsed) outcome = arc_outcome::collapsed;
    // In multi-quadrant mode an arc of more than half a turn is kept. Where the mode is
    // inherited the arc is written collapsed, and noted for the mode the piece inherits.
    if (collapsed && s_.quadrant != 74 &&
        sweeps_most_of_a_turn(film_x, film_y, block.film_i, block.film_j, s_.interpolation)) {
      outcome = s_.quadrant == 0 ? arc_outcome::collapsed_unless_multi_quadrant
                                 : arc_outcome::drawn;
    }
  }
  move_to(block);
  return outcome;
}

bool arc_collapse::sweeps_most_of_a_turn(std::int64_t x, std::int64_t y, std::int64_t i,
                                         std::int64_t j, int direction) const {
  const double pi = std::acos(-1.0);
  double sx = static_cast<double>(s_.film_x) / x_unit_;
  double sy = static_cast<double>(s_.film_y) / y_unit_;
  double cx = sx + static_cast<double>(i) / x_unit_;
  double cy = sy + static_cast<double>(j) / y_unit_;
  double start = std::atan2(sy - cy, sx - cx);
  double end = std::atan2(static_cast<double>(y) / y_unit_ - cy,
                          static_cast<double>(x) / x_unit_ - cx);
  // G03 turns counterclockwise from the start, G02 clockwise.
  double sweep = direction == 3 ? end - start : start - end;
  sweep = std::fmod(sweep, 2 * pi);
  if (sweep < 0) sweep += 2 * pi;
  return sweep > pi;
}
