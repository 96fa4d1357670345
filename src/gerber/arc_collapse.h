// Circular arcs that the rounding to thousandths of an inch collapses to a point: a tiny arc
// whose end point lands on its start point would be read as no arc at all, or, in
// multi-quadrant mode, as a full circle.
#pragma once

#include <cstdint>

/// What one data block of a film says about the film's current point and interpolation.
struct block_motion {
  bool has_x = false;
  bool has_y = false;
  /// X and Y as the film writes them.
  std::int64_t film_x = 0;
  std::int64_t film_y = 0;
  /// X and Y in panel units, before the placement offset.
  std::int64_t panel_x = 0;
  std::int64_t panel_y = 0;
  /// I and J as the film writes them; 0 when left out.
  std::int64_t film_i = 0;
  std::int64_t film_j = 0;
  /// The draw code D01, D02 or D03; 0 when the block has none.
  std::int64_t draw_code = 0;
  /// True when the block selects an aperture (a D-code of 10 or more).
  bool selects_aperture = false;
  /// The last interpolation code of the block (1, 2 or 3); 0 when it has none.
  int interpolation = 0;
  /// 74 or 75 when the block sets the quadrant mode; 0 when it does not.
  int quadrant_mode = 0;
  /// True when a coordinate of the block could not be brought to panel units.
  bool failed = false;

  /// Notes an X, Y, I or J word: its value as written and in panel units before the offset.
  void note_word(char letter, std::int64_t written, std::int64_t in_panel_units) {
    switch (letter) {
      case 'X': has_x = true; film_x = written; panel_x = in_panel_units; break;
      case 'Y': has_y = true; film_y = written; panel_y = in_panel_units; break;
      case 'I': film_i = written; break;
      default: film_j = written; break;
    }
  }
  /// Notes a G code of the block.
  void note_g(std::int64_t code) {
    if (code >= 1 && code <= 3) interpolation = static_cast<int>(code);
    if (code == 74 || code == 75) quadrant_mode = static_cast<int>(code);
  }
};

/// Follows the current point and the interpolation mode of one film, block by block, in the
/// film's own coordinates and in the panel's; unknown until the film's first coordinates.
class arc_collapse {
 public:
  /// The decimals of the film's X and Y (0 counting as 3), for the sweep of an arc.
  arc_collapse(int x_decimals, int y_decimals);

  /// Takes the block into the state and moves the current point on as the film says. True
  /// when the block is a circular-arc draw (G02 or G03 in force, D01 or no D code) whose end
  /// point equals the current point in panel units but not in the film's own coordinates:
  /// it draws nothing on the panel. In multi-quadrant mode an arc that sweeps more than half
  /// a turn is kept: the full circle that the panel reads is nearer to it than nothing.
  bool collapses(const block_motion& block) {
    // Most blocks of a film: linear mode kept, the point moved or left.
    if (interpolation_ == 1 && (block.interpolation | block.quadrant_mode) == 0 && !block.failed) {
      move_to(block);
      return false;
    }
    return collapses_in_any_mode(block);
  }

 private:
  // `collapses` for every block.
  bool collapses_in_any_mode(const block_motion& block);
  // Moves the current point to the block's coordinates.
  void move_to(const block_motion& block) {
    if (block.has_x) {
      x_known_ = true;
      film_x_ = block.film_x;
      panel_x_ = block.panel_x;
    }
    if (block.has_y) {
      y_known_ = true;
      film_y_ = block.film_y;
      panel_y_ = block.panel_y;
    }
  }
  // True when the arc from the current point to (x, y) in the film's coordinates, centred
  // at the current point plus (i, j), sweeps more than half a turn.
  bool sweeps_most_of_a_turn(std::int64_t x, std::int64_t y, std::int64_t i, std::int64_t j,
                             int direction) const;

  double x_unit_;
  double y_unit_;
  int interpolation_ = 1;
  bool multi_quadrant_ = false;
  bool x_known_ = false;
  bool y_known_ = false;
  std::int64_t film_x_ = 0;
  std::int64_t film_y_ = 0;
  std::int64_t panel_x_ = 0;
  std::int64_t panel_y_ = 0;
};
