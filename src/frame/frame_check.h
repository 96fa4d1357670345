// The frame's refusals, and what the run finds for the frame before any panel file is made.
#pragma once

#include <optional>

struct job;
struct milled_panel;

/// False (after the error) when the job has a frame and a placed board has no "outline" layer,
/// the first such in placement order; checked before the panel's layers are planned.
bool frame_boards_have_outlines(const job& j);

/// For a job with a frame: cuts each placed board's outer contour out of its outline film, sets
/// the frame's boxes U and F, and checks the V-score lines, the tooling holes and the
/// fiducials; false (after the error) when one of them cannot be made. True without a frame.
/// In a frame with a gap, lays out the tabs, the milled path and the mouse bites into `milled`.
/// Needs the boards' boxes and shifts.
bool frame_panel(job& j, std::optional<milled_panel>& milled);
