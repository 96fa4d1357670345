#include "gerber/arc_collapse.h"

#include <cmath>

namespace {

// Film units per unit of length for a count of decimals, as the rescaling takes the count.
double unit_of(int decimals) {
  int d = decimals >= 1 && decimals <= 9 ? decimals : 3;
  return std::pow(10.0, d);
}

}  // namespace

arc_collapse::arc_collapse(int x_decimals, int y_decimals)
    : x_unit_(unit_of(x_decimals)), y_unit_(unit_of(y_decimals)) {}

bool arc_collapse::collapses_in_any_mode(const block_motion& block) {
  if (block.interpolation) interpolation_ = block.interpolation;
  if (block.quadrant_mode) multi_quadrant_ = block.quadrant_mode == 75;
  if (block.failed) {
    x_known_ = y_known_ = false;
    return false;
  }
  bool collapsed = false;
  bool draws_arc = (interpolation_ == 2 || interpolation_ == 3) && (block.draw_code == 0 || block.draw_code == 1) &&
                   !block.selects_aperture;
  if (draws_arc && x_known_ && y_known_ && (block.has_x || block.has_y)) {
    std::int64_t film_x = block.has_x ? block.film_x : film_x_;
    std::int64_t film_y = block.has_y ? block.film_y : film_y_;
    std::int64_t panel_x = block.has_x ? block.panel_x : panel_x_;
    std::int64_t panel_y = block.has_y ? block.panel_y : panel_y_;
    collapsed = panel_x == panel_x_ && panel_y == panel_y_ &&
                (film_x != film_x_ || film_y != film_y_) &&
                !(multi_quadrant_ &&
                  sweeps_most_of_a_turn(film_x, film_y, block.film_i, block.film_j,
                                        interpolation_));
  }
  move_to(block);
  return collapsed;
}

bool arc_collapse::sweeps_most_of_a_turn(std::int64_t x, std::int64_t y, std::int64_t i,
                                         std::int64_t j, int direction) const {
  const double pi = std::acos(-1.0);
  double sx = static_cast<double>(film_x_) / x_unit_;
  double sy = static_cast<double>(film_y_) / y_unit_;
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
