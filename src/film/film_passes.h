// The film passes as free functions over the run context: pass 1 merges the boards' aperture
// definitions into the panel layer's table, pass 2 writes the panel film, each placement's
// film translated for it.
#pragma once

#include <deque>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "base/log.h"
#include "gerber/film_definitions.h"
#include "passes/pass_context.h"

class arc_collapse;
struct draw_modes;
class mode_restore;

/// Merges a standard aperture of a board film; false when the panel table is full.
bool add_aperture(panel_layer& panel, board_layer& source, int dcode, int shape, float x_size,
                  float y_size);
/// Merges a standard aperture of a board film with all its values (hole, polygon);
/// false when the panel table is full.
bool add_aperture(panel_layer& panel, board_layer& source, int dcode, const aperture& standard);
/// Merges a macro aperture of a board film; false when the panel table is full.
bool add_macro_aperture(panel_layer& panel, board_layer& source, int dcode, int shape,
                        const std::string& key, const std::string& params = "");

/// Merges the definitions read from the film at `path` of the board called `board_name` into
/// the panel layer and records the board layer's D-code map, format and units.
void take_film_definitions(panel_layer& panel, board_layer& source, const std::string& board_name,
                           const std::string& path, const film_definitions& defs);
/// Collects the apertures, macros and format of one placed board's film.
void film_pass1(const run_context& run, const placed_board& b, const std::string& layer_name);
/// Film pass 1 of the panel films `layers`, in their order: every placement's film of every
/// layer read side by side, the definitions taken in layer and placement order. What the
/// first layer's films report is reported at once; what each further layer's report is held,
/// one list a layer, appended to `held`.
void film_pass1_layers(const run_context& run, const std::vector<std::string>& layers,
                       std::deque<std::vector<log_record>>& held);
/// Writes the panel film of one film layer.
void film_pass2(const run_context& run, const std::string& layer_name);

/// Copies a board film into the panel film, translated for the placement `b`; `modes` holds
/// the draw modes that the panel's blocks before it left, and follows the film's.
void do_translate(const panel_format& format, std::ostream& out, std::istream& in,
                  const board_layer& source, const placed_board& b, polarity_state& polarity,
                  draw_modes* modes = nullptr);
/// Copies the blocks read from `in` into the panel film, translated for the placement `b`,
/// following the film's arcs with `arcs` and its draw modes with `modes`; the first
/// `head_g71` blocks "G71" are the film's units statement, dropped. Safe on any thread.
void translate_blocks(const panel_format& format, std::ostream& out, std::istream& in,
                      const board_layer& source, const placed_board& b, polarity_state& polarity,
                      arc_collapse& arcs, mode_restore& modes, int head_g71 = 0);
