// The run context that the film and drill passes go by, taken from the job.
#pragma once

#include "job/model.h"
#include "passes/pass_context.h"

struct milled_panel;

/// Board `b` of the job `j` as the passes see it, unplaced: its name, directory, layers, box
/// and declared drill format.
placed_board placed_board_of(const job& j, board& b);
/// Placement `p` of the job `j` as the passes see it: its board's name, directory, layers,
/// box and declared drill format, and the turn, offset and shift of the placement.
placed_board placed_board_of(const job& j, const place& p);
/// The run context of the job `j` as it stands: its panel layers, format and placements in
/// panel order, with the frame's blocks and holes (`milled`, the frame check's milled panel,
/// null without a gap).
run_context pass_context_of(job& j, const milled_panel* milled = nullptr);
