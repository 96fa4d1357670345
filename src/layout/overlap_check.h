// The refusal of placements whose boards share area on the panel.
#pragma once

struct job;

/// False (after the error) when two placements' boxes share area and the job has no
/// "allow_overlap" line; the first such pair in placement order is named. Boxes that only touch
/// along an edge do not overlap. Needs the boards' boxes and shifts.
bool placements_apart(const job& j);
