// What the frame adds to the panel drill files: the tooling holes and mouse bites, unplated.
#pragma once

struct job;
struct milled_panel;
struct panel_layer;

/// Adds the mouse bites of a frame with a gap, then the frame's tooling holes, to the unplated
/// panel drill layer `npth`; false (after the error) when its tool table is full. `milled` is
/// the frame check's milled panel, null without a gap.
bool add_tooling_holes(job& j, panel_layer& npth, const milled_panel* milled = nullptr);

/// Adds the mouse bites of a frame with a gap to `npth`, as `add_tooling_holes` does.
bool add_mouse_bites(job& j, panel_layer& npth, const milled_panel* milled);
