// The translation of a board film piece by piece: each piece on any thread, the pieces handed
// on to the panel film in film order.
#pragma once

#include <optional>
#include <string>

#include "gerber/arc_collapse.h"
#include "job/model.h"

/// One piece of a board film, translated for its placement.
struct translated_piece {
  /// The piece's bytes with the `*` behind them; kept only while the translation may have to
  /// be made again from the state that the film before the piece leaves.
  std::string bytes;
  /// The panel film's text for the piece.
  std::string text;
  /// The last layer polarity of the piece, if it states one.
  polarity_state polarity;
  /// The arcs followed through the piece.
  std::optional<arc_collapse> arcs;
};

/// Translates `bytes` (a piece of a film, with a `*` behind them) for placement `p`; the first
/// piece of a film starts from the film's start, every other from an inherited state.
translated_piece translate_piece(const job& j, const layer& board_layer, const place& p,
                                 std::string bytes, bool first);

/// Writes the piece into the panel film `out`, where the film before it left the arcs in
/// `state` and the panel's polarity in `polarity`; both move on. A piece whose collapsed arcs
/// depend on that state is translated again from it, on this thread.
void hand_on_piece(const job& j, const layer& board_layer, const place& p,
                   translated_piece& piece, std::ostream& out, arc_state& state,
                   polarity_state& polarity);
