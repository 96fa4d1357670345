// Circular arcs that the rounding to thousandths of an inch collapses to a point: a tiny arc
// whose end point lands on its start point would be read as no arc at all, or, in
// multi-quadrant mode, as a full circle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

/// How much of the current point a film's reading knows, for X and for Y.
enum class point_knowledge {
  unknown,    ///< a coordinate that could not be read
  known,      ///< the last coordinate, in the film's units and in the panel's
  inherited,  ///< whatever the film before a piece of it left: read without that part
};

/// What an `arc_collapse` carries from one block to the next.
struct arc_state {
  /// The interpolation in force: 1, 2 or 3; 0 while inherited.
  int interpolation = 1;
  /// The quadrant mode in force: 74 or 75; 0 while inherited.
  int quadrant = 74;
  /// The draw code D01, D02 or D03 in force; 0 before the first; -1 while inherited.
  std::int64_t draw_code = 0;
  /// A film starts at its origin.
  point_knowledge x = point_knowledge::known;
  point_knowledge y = point_knowledge::known;
  std::int64_t film_x = 0;
  std::int64_t film_y = 0;
  std::int64_t panel_x = 0;
  std::int64_t panel_y = 0;

  /// The state at the start of a piece of a film read without the part before it.
  static arc_state inherited() {
    arc_state s;
    s.interpolation = 0;
    s.quadrant = 0;
    s.draw_code = -1;
    s.x = s.y = point_knowledge::inherited;
    return s;
  }
};

/// What `arc_collapse::collapses` decides of a block.
enum class arc_outcome {
  drawn,      ///< written as the film says
  collapsed,  ///< written as its G codes alone
  /// collapsed, but kept were the inherited quadrant mode multi-quadrant
  collapsed_unless_multi_quadrant,
};

/// A block written collapsed that a multi-quadrant mode inherited by its piece would keep.
struct quadrant_choice {
  /// Where the block's collapsed form stands in the piece's text, and its length.
  std::size_t offset = 0;
  std::size_t length = 0;
  /// The block as it would be written kept.
  std::string kept;
  /// True when writing it kept leaves the draw modes as writing it collapsed does.
  bool neutral = true;
};

/// Follows the current point and the interpolation mode of one film, block by block, in the
/// film's own coordinates and in the panel's; unknown until the film's first coordinates. A
/// piece of a film can be followed from an inherited state: the collapse then takes the
/// interpolation for linear where it is inherited, and notes whether what it decided depends
/// on what the film before the piece left.
class arc_collapse {
 public:
  /// The decimals of the film's X and Y (0 counting as 3), for the sweep of an arc; the
  /// state at the start of a film.
  arc_collapse(int x_decimals, int y_decimals);
  /// The same, from the state `start`.
  arc_collapse(int x_decimals, int y_decimals, const arc_state& start);

  /// Takes the block into the state and moves the current point on as the film says.
  /// `collapsed` when the block is a circular-arc draw (G02 or G03 in force, D01, or no D
  /// code where D03 is not in force) whose end point equals the current point in panel units
  /// but not in the film's own coordinates: it draws nothing on the panel. In multi-quadrant
  /// mode an arc that sweeps more than half a turn is kept (`drawn`): the full circle that the
  /// panel reads is nearer to it than nothing.
  arc_outcome collapses(const block_motion& block) {
    // Most blocks of a film: linear mode kept, the point moved or left.
    if (s_.interpolation == 1 && (block.interpolation | block.quadrant_mode) == 0 &&
        !block.failed) {
      move_to(block);
      return arc_outcome::drawn;
    }
    return collapses_in_any_mode(block);
  }

  /// Notes how a block decided `collapsed_unless_multi_quadrant` was written.
  void note_choice(quadrant_choice choice) {
    choices_neutral_ = choices_neutral_ && choice.neutral;
    choices_.push_back(std::move(choice));
  }
  /// Rewrites `text`, the piece's text, for the state `incoming` that the film before the
  /// piece left: the blocks that a multi-quadrant mode keeps are written kept.
  void settle_choices(const arc_state& incoming, std::string* text) const;

  /// The quadrant mode in force for the block about to be taken, which sets `block_mode` (74
  /// or 75; 0 for none): 74, 75, or 0 while inherited, in which case what is written from it
  /// depends on the film before the piece.
  int quadrant_mode_for(int block_mode) {
    if (block_mode != 0) return block_mode;
    if (s_.quadrant == 0) needs_quadrant_ = true;
    return s_.quadrant;
  }

  /// True when a block read from an inherited start could have been decided otherwise had
  /// the state `incoming` been known.
  bool depends_on(const arc_state& incoming) const {
    return needs_point_ || needs_quadrant_ || (needs_interpolation_ && incoming.interpolation != 1) ||
           (needs_draw_code_ && incoming.draw_code == 3) ||
           (incoming.quadrant == 75 && !choices_neutral_);
  }
  /// The state after the blocks read, when the film before them left `incoming`.
  arc_state after(const arc_state& incoming) const;

 private:
  // `collapses` for every block.
  arc_outcome collapses_in_any_mode(const block_motion& block);
  // Moves the current point to the block's coordinates and takes its draw code.
  void move_to(const block_motion& block) {
    if (block.draw_code >= 1 && block.draw_code <= 3) s_.draw_code = block.draw_code;
    if (block.has_x) {
      s_.x = point_knowledge::known;
      s_.film_x = block.film_x;
      s_.panel_x = block.panel_x;
    }
    if (block.has_y) {
      s_.y = point_knowledge::known;
      s_.film_y = block.film_y;
      s_.panel_y = block.panel_y;
    }
  }
  // True when the arc from the current point to (x, y) in the film's coordinates, centred
  // at the current point plus (i, j), sweeps more than half a turn.
  bool sweeps_most_of_a_turn(std::int64_t x, std::int64_t y, std::int64_t i, std::int64_t j,
                             int direction) const;

  double x_unit_;
  double y_unit_;
  arc_state s_;
  // A draw taken for linear while the interpolation was inherited.
  bool needs_interpolation_ = false;
  // An arc draw that needed an inherited current point.
  bool needs_point_ = false;
  // An arc without a D code taken for a draw while the draw code was inherited: a D03
  // would have made it a flash.
  bool needs_draw_code_ = false;
  // A block written for a quadrant mode that was inherited.
  bool needs_quadrant_ = false;
  // Arc draws written collapsed that a multi-quadrant mode, if inherited, would keep.
  std::vector<quadrant_choice> choices_;
  // False once a choice would change the draw modes: then only the translation again decides.
  bool choices_neutral_ = true;
};
