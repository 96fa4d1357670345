// The interpolation and quadrant modes that a board film starts in, stated again in the panel
// film where the boards placed before it left other modes in force.
#pragma once

#include <cstdint>

#include "gerber/arc_collapse.h"

/// The interpolation and quadrant modes in force after the panel film's blocks so far.
struct draw_modes {
  /// 1, 2 or 3 for G01, G02 or G03.
  int interpolation = 1;
  /// True after G75, false after G74 or before either.
  bool multi_quadrant = false;
};

/// Follows one board film's modes beside the panel's. A film starts in G01 and G74, as a
/// reader takes it before it states either; the panel starts that film in the modes that the
/// boards before it left. Where the two differ at a block that draws, the film's mode is
/// stated before the block, so that the board draws as in its own film.
class mode_restore {
 public:
  /// Follows the panel's modes in `panel`, which this film's blocks change as they are written.
  explicit mode_restore(draw_modes& panel) : panel_(panel) {}

  /// Takes the block, written at [begin, end) without its `*`, into the state; when the panel
  /// would draw it in another mode than the film, moves it on and writes the film's mode
  /// statement before it. A block that the panel writes as `collapsed`, without its
  /// coordinates, draws nothing. Returns the new end of the block.
  char* write_before(char* begin, char* end, const block_motion& block, bool collapsed) {
    if (block.interpolation) film_.interpolation = panel_.interpolation = block.interpolation;
    if (block.quadrant_mode)
      film_.multi_quadrant = panel_.multi_quadrant = block.quadrant_mode == 75;
    if (block.draw_code) draw_code_ = block.draw_code;
    // Almost every block: the film has stated its modes, or the panel's are the same.
    if (collapsed || (panel_.interpolation == film_.interpolation &&
                      panel_.multi_quadrant == film_.multi_quadrant))
      return end;
    return restore(begin, end, block);
  }

 private:
  // `write_before` for a block where the modes differ.
  char* restore(char* begin, char* end, const block_motion& block);

  draw_modes& panel_;
  draw_modes film_;
  // The draw code (D01, D02, D03) in force in the film; 0 before the first.
  std::int64_t draw_code_ = 0;
};
