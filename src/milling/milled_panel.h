// A frame with a gap: boards milled out of the panel and held by tabs with mouse bites.
#pragma once

#include <optional>
#include <vector>

#include "milling/milled_path.h"
#include "milling/mouse_bites.h"
#include "milling/panel_tabs.h"

struct job;

/// What the frame check finds for a frame with a gap.
struct milled_panel {
  /// The rails, as the tabs and the milled path see them.
  std::vector<tab_rail> rails;
  std::vector<panel_tab> tabs;
  milled_path path;
  /// The mouse bites' centres, where the job has a "mouse_bites" line.
  std::vector<bite_hole> bites;
  /// Some board lies edge to edge with another, which only a V-score line parts.
  bool edge_to_edge = false;
};

/// True when the job's frame has a gap: its boards are milled out and held by tabs.
bool frame_has_gap(const job& j);

/// Sets the boxes of a frame with a gap, U from the placed boards' outlines (an arc's bulge
/// counted), F around it; false after "frame: the outline of board %s is not closed" for the
/// first placed board whose outline does not close, or "frame: no boards to frame". Needs the
/// boards' edge segments and shifts.
bool frame_outlines(job& j);

/// Lays out what holds the boards of a frame with a gap once its boxes are set: the rails, the
/// tabs, the milled path and the mouse bites into `milled`; false after the first refusal, a
/// gap narrower than the mill or a board held by fewer than two tabs.
bool mill_frame(job& j, std::optional<milled_panel>& milled);

/// Refuses, after the whole job file is read, a tab line without "all_layers", without
/// "frame" or without the frame's gap, mouse bites without tabs, and mouse bites wider than
/// the tabs: "load job: %s needs all_layers", "load job: %s needs frame", "load job: %s needs a
/// frame gap", "load job: mouse_bites needs tabs", "load job: mouse_bites wider than the tabs".
void check_tab_lines(const job& j);
