// The drill passes as free functions over the run context: each placed board's drill files
// merged into the panel layer's tool table, then the panel drill file written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drill/drill_reading.h"
#include "passes/pass_context.h"

/// Which tools of a drill file the drill pass takes: all of them, or of a file that holds
/// both plated and unplated tools, those of one plating.
enum class drill_plating { every, plated, unplated };

/// Puts a diameter into the panel tool table; its slot, or -1 when the table is full. With a
/// "panel_format" line (`format`), `size` (the diameter in the panel's unit, `size_decimals`
/// decimals) decides which diameters are equal.
int add_drill(const panel_format& format, panel_layer& panel, board_layer* source, int index,
              float dia, std::int64_t size = 0);
/// Merges what was read of a board's drill file into the panel layer's tool table, the
/// board layer's tool map recording where its tools went.
/// With `plating`, only the tools of that plating (of a file that holds both) are taken.
void take_drill_reading(const panel_format& format, panel_layer& panel, board_layer& source,
                        const drill_reading& reading,
                        drill_plating plating = drill_plating::every);
/// Reads the drill file of board layer `source` of the placed board `b` in the drill
/// pass; none when it cannot be opened. Safe on any thread.
std::optional<drill_reading> read_drill_pass(const run_context& run, const placed_board& b,
                                             const board_layer& source);
/// Merges one placed board's drill files of layer `layer_name` into the panel tool table.
void drill_pass(const run_context& run, const placed_board& b,
                const std::string& layer_name = "drill");
/// Runs the drill passes of drill layer `layer_name` and writes its panel drill file.
void do_drills(const run_context& run, const std::string& layer_name = "drill");
