// The pictures of the panel as the board house will make it: top.svg seen from above and
// bottom.svg seen from below, drawn from the panel's own films and drill files.
#pragma once

#include <string>
#include <vector>

struct job;
struct milled_panel;

/// File names of the pictures in the output directory.
constexpr const char* top_picture_file = "top.svg";
constexpr const char* bottom_picture_file = "bottom.svg";

/// Writes top.svg and bottom.svg of `j`'s panel from the films and drill files the run has just
/// written (their temporaries): the substrate inside the panel's outline, copper, solder mask
/// with its openings, legend, holes and slots, the outline film's cuts and the V-score lines.
/// `milled` is the frame check's milled panel, null without a gap. False after an error
/// ("picture: ...").
bool write_panel_pictures(const job& j, const milled_panel* milled);
