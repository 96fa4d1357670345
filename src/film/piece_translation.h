// The translation of a board film piece by piece: each piece on any thread, the pieces handed
// on to the panel film in film order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "film/arc_collapse.h"
#include "film/draw_modes.h"
#include "passes/pass_context.h"

/// The draw modes followed through one piece: the panel's as the piece leaves them, and the
/// film's beside them.
struct piece_modes {
  draw_modes panel = draw_modes::inherited();
  mode_restore restore;
  /// Follows the piece from the film's modes `film` and inherited panel modes.
  explicit piece_modes(const draw_modes& film) : restore(panel, film) {}
};

/// Where the film before a piece left the panel film: the arcs, the film's and the panel's
/// draw modes, and the panel's polarity.
struct piece_start {
  arc_state arcs;
  draw_modes film;
  draw_modes panel;
  polarity_state polarity;
};

/// One piece of a board film, translated for its placement.
struct translated_piece {
  /// The piece's bytes with the `*` behind them, kept until the piece is handed on, in case
  /// the translation has to be made again from the state that the film before it leaves.
  std::string bytes;
  /// The panel film's text for the piece.
  std::string text;
  /// The last layer polarity of the piece, if it states one.
  polarity_state polarity;
  /// The arcs followed through the piece.
  std::optional<arc_collapse> arcs;
  /// The draw modes followed through the piece (at a stable place: the restore refers to them).
  std::unique_ptr<piece_modes> modes;
  /// How many "G71" blocks of the piece are the film's units statement.
  int head_g71 = 0;
};

/// Translates `bytes` (a piece of a film, with a `*` behind them, `offset` bytes into the film:
/// its messages point at the film's lines) for placement `p` in the panel's `format`; the first
/// piece of a film starts from the film's start, every other from an inherited state, and the
/// panel's draw modes are inherited for every piece.
translated_piece translate_piece(const panel_format& format, const board_layer& source,
                                 const placed_board& p, std::string bytes, bool first,
                                 std::uint64_t offset = 0);

/// Writes the piece into the panel film `out`, where the film before it left `start`, which
/// moves on. A piece whose arcs or draw modes depend on that state otherwise than its
/// translation took them is translated again from it, on this thread.
void hand_on_piece(const panel_format& format, const board_layer& source, const placed_board& p,
                   translated_piece& piece, std::ostream& out, piece_start& start);
