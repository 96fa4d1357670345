// The modes that a board film starts in, stated again in the panel film where the boards
// placed before it, or a block that the panel writes without its words, left others in force;
// and the point that it starts at, the board's origin on the panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lengths/panel_format.h"

#include "film/arc_collapse.h"

/// Where one coordinate of a film's current point comes from.
enum class point_source : unsigned char {
  origin,     ///< not stated yet: the origin, where every film starts
  stated,     ///< the film's own coordinates
  inherited,  ///< whatever the film before a piece of it left: read without that part
};

/// Draw codes, modes and current point of a film, or of the panel film: what a block that
/// states none reads.
struct draw_modes {
  /// 1, 2 or 3 for G01, G02 or G03; 0 while inherited.
  int interpolation = 1;
  /// 74 or 75 for single- or multi-quadrant mode, 74 before either; 0 while inherited.
  int quadrant = 74;
  /// The draw code D01, D02 or D03 that a block with coordinates and none of its own takes;
  /// 0 before the first; -1 while inherited.
  std::int64_t draw_code = 0;
  /// The current point, X and Y, in the panel film's units and place; kept for the panel film
  /// only, for a board film it is the panel's where stated, the board's origin before.
  std::int64_t x = 0;
  std::int64_t y = 0;
  /// Where X and Y come from.
  point_source x_source = point_source::origin;
  point_source y_source = point_source::origin;

  /// The modes at the start of a piece of a film read without the part before it.
  static draw_modes inherited() {
    return {0, 0, -1, 0, 0, point_source::inherited, point_source::inherited};
  }
  friend bool operator==(const draw_modes&, const draw_modes&) = default;
};

/// Follows one board film's modes and current point beside the panel's. A film starts in G01
/// and G74, as a reader takes it before it states either, moves by a block with coordinates
/// and no draw code until it states one, and starts at its origin; the panel starts that film
/// in the modes and at the point that the boards before it left. Where the two differ at a
/// block that reads them, the film's mode is stated in or before the block, so that the board
/// draws as in its own film; where a block reads a coordinate of the origin before the film
/// states it, and the panel's current point is not the board's origin on the panel, a move
/// there is written before the block.
///
/// A piece of a film read apart starts with both sets of modes inherited: where a block
/// compares a mode that is still inherited, the two are taken as the film before the piece
/// leaves them, and what was taken is noted, to be checked against that film once it is known.
class mode_restore {
 public:
  /// Follows the panel's modes in `panel`, which this film's blocks change as they are
  /// written, from the modes a film starts in.
  explicit mode_restore(draw_modes& panel) : panel_(panel) {}
  /// The same, from the film's modes `film`.
  mode_restore(draw_modes& panel, const draw_modes& film) : panel_(panel), film_(film) {}

  /// Sets what the placement adds to the board's X and Y, the board's origin on the panel,
  /// and the quarter turns by which it turns the board's coordinates before; a move to the
  /// origin is written where `format` (32 bits when null) can write it.
  void place_at(std::int64_t x_shift, std::int64_t y_shift, int quarter_turns = 0,
                const panel_format* format = nullptr) {
    x_shift_ = x_shift;
    y_shift_ = y_shift;
    turns_ = quarter_turns;
    if (format) format_ = *format;
  }

  /// Takes the block, written at [begin, end) without its `*`, into the state, and states
  /// the film's modes where the panel's differ: a draw code after the block's words, an
  /// interpolation or quadrant mode before the block, which it moves on, and before that the
  /// board's origin where the block reads it and the panel stands elsewhere. A block that the
  /// panel writes as `collapsed`, without its coordinates, reads no mode and moves no point.
  /// `text` is the block as the film writes it, for a message. Returns the new end of the
  /// block.
  char* restore(char* begin, char* end, const block_motion& block, bool collapsed,
                const char* text) {
    // Almost every block: no mode stated, the film's modes and the panel's the same, the
    // film's point its own.
    if (in_step_ && (block.interpolation | block.quadrant_mode) == 0 && !collapsed) {
      if (block.draw_code >= 1 && block.draw_code <= 3)
        film_.draw_code = panel_.draw_code = block.draw_code;
      take_point(block);
      return end;
    }
    return restore_any(begin, end, block, collapsed, text);
  }

  /// True when writing the block collapsed or whole leaves the same modes and writes the
  /// same statements around it: it states no draw code that the panel does not have.
  bool collapse_is_neutral(const block_motion& block);

  /// The film's modes after the blocks read.
  const draw_modes& film() const { return film_; }
  /// True when what was taken for the inherited modes holds for the film's modes `film` and
  /// the panel's `panel` that the film before the piece left.
  bool holds_for(const draw_modes& film, const draw_modes& panel) const;
  /// The modes after the blocks read, where the film before them left `incoming`; inherited
  /// modes that no block changed are those.
  static draw_modes after(const draw_modes& read, const draw_modes& incoming);
  /// The message of the first block that read the board's origin where the panel film cannot
  /// state it; empty when none did.
  const std::string& origin_failure() const { return origin_failure_; }

 private:
  // What was taken for an inherited mode: that the panel's equals the film's, or that one
  // of them has a value; for a coordinate of the current point, that the panel's has a value
  // or that the film stated it.
  struct assumption {
    enum field { interpolation, quadrant, draw_code, x, y } what;
    enum kind { same, panel_is, film_is, film_stated } how;
    std::int64_t value;
  };

  // `restore` for every block.
  char* restore_any(char* begin, char* end, const block_motion& block, bool collapsed,
                    const char* text);
  // True when the film's and the panel's `field` are the same, taking inherited ones as the
  // film before left them.
  bool same(assumption::field field);
  // Writes the film's draw code at `end`, D02 before the film states one; the new end.
  char* write_draw_code(char* end);
  // Writes the interpolation or quadrant mode that the block draws in before it, when the
  // panel's differs; the new end of the block.
  char* write_mode_before(char* begin, char* end, const block_motion& block);
  // True when the block reads a coordinate of the board's origin where the panel's current
  // point is elsewhere; then the panel's point and draw code are the move's.
  bool moves_to_origin(const block_motion& block, const char* text);
  // Writes the move that `moves_to_origin` chose before the block; the new end.
  char* write_move_before(char* begin, char* end);
  // Recomputes whether the film's modes and the panel's are the same.
  void step();
  // The panel's axis (0 for X, 1 for Y) on which the board's `board_axis` lands once turned.
  int panel_axis(int board_axis) const { return (turns_ & 1) ? 1 - board_axis : board_axis; }
  // Takes the block's coordinates, turned and shifted, as the panel's current point: on a
  // board turned by a quarter turn, its X words move the panel's Y.
  void take_point(const block_motion& block) {
    if (turns_ == 0) {
      if (block.has_x) {
        panel_.x = block.panel_x + x_shift_;
        panel_.x_source = point_source::stated;
      }
      if (block.has_y) {
        panel_.y = block.panel_y + y_shift_;
        panel_.y_source = point_source::stated;
      }
      return;
    }
    if (block.has_x) take_turned(true, block.panel_x);
    if (block.has_y) take_turned(false, block.panel_y);
  }
  // Takes one turned coordinate of the board, of its X (`from_x`) or Y, as the panel's.
  void take_turned(bool from_x, std::int64_t value);

  draw_modes& panel_;
  draw_modes film_;
  std::int64_t x_shift_ = 0;
  std::int64_t y_shift_ = 0;
  int turns_ = 0;
  // The format of the panel's coordinates.
  panel_format format_;
  // The point of the move before the block.
  std::int64_t move_x_ = 0;
  std::int64_t move_y_ = 0;
  // True while the film's modes and the panel's are the same, and the film has stated its
  // point; so they are taken to be at the start of a piece, until a block compares them.
  bool in_step_ = false;
  std::vector<assumption> assumptions_;
  // Fields whose `same` or `film_stated` assumption is noted already, by `assumption::field`.
  bool assumed_same_[5] = {};
  // A block read a mode still inherited that could not be taken for anything.
  bool broken_ = false;
  std::string origin_failure_;
};
