// The modes that a board film starts in, stated again in the panel film where the boards
// placed before it, or a block that the panel writes without its words, left others in force.
#pragma once

#include <cstdint>

#include "gerber/arc_collapse.h"

/// The modes in force after the panel film's blocks so far.
struct draw_modes {
  /// 1, 2 or 3 for G01, G02 or G03.
  int interpolation = 1;
  /// True after G75, false after G74 or before either.
  bool multi_quadrant = false;
  /// The draw code D01, D02 or D03 that a block with coordinates and none of its own takes;
  /// 0 before the first.
  std::int64_t draw_code = 0;
};

/// Follows one board film's modes beside the panel's. A film starts in G01 and G74, as a
/// reader takes it before it states either, and moves by a block with coordinates and no
/// draw code until it states one; the panel starts that film in the modes that the boards
/// before it left. Where the two differ at a block that reads them, the film's mode is stated
/// in or before the block, so that the board draws as in its own film.
class mode_restore {
 public:
  /// Follows the panel's modes in `panel`, which this film's blocks change as they are written.
  explicit mode_restore(draw_modes& panel) : panel_(panel) {}

  /// Takes the block, written at [begin, end) without its `*`, into the state, and states
  /// the film's modes where the panel's differ: a draw code after the block's words, an
  /// interpolation or quadrant mode before the block, which it moves on. A block that the
  /// panel writes as `collapsed`, without its coordinates, reads no mode. Returns the new end
  /// of the block.
  char* restore(char* begin, char* end, const block_motion& block, bool collapsed) {
    // Almost every block: no mode stated, the film's modes and the panel's the same.
    if (in_step_ && (block.interpolation | block.quadrant_mode) == 0 && !collapsed) {
      if (block.draw_code >= 1 && block.draw_code <= 3)
        film_.draw_code = panel_.draw_code = block.draw_code;
      return end;
    }
    return restore_any(begin, end, block, collapsed);
  }

 private:
  // `restore` for every block.
  char* restore_any(char* begin, char* end, const block_motion& block, bool collapsed);
  // Writes the film's draw code at `end`, D02 before the film states one; the new end.
  char* write_draw_code(char* end);
  // Writes the interpolation or quadrant mode that the block draws in before it, when the
  // panel's differs; the new end of the block.
  char* write_mode_before(char* begin, char* end, const block_motion& block);

  draw_modes& panel_;
  draw_modes film_;
  // True while the film's modes and the panel's are the same.
  bool in_step_ = false;
};
