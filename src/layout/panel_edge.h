// The panel's edge: the frame's outer rectangle F, or without a frame the box around the
// placements' boxes.
#pragma once

#include "board_scan/extents.h"

struct job;

/// The box of the panel's edge, in panel thousandths of an inch; empty when no placement has a
/// box. Needs the boards' boxes and shifts, and a frame's boxes where the job has a frame.
film_box panel_edge(const job& j);
