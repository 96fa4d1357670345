// The checks a board house makes before the order, run on the panel just written: copper near
// V-score lines, the milled path and the tabs' breaks; the marks on the rails clear of the
// lines, the boards, the copper and each other.
#pragma once

#include <vector>

#include "clearance/clearance_messages.h"

struct job;
struct milled_panel;

/// Measures the panel of `j` from its staged copper films (their temporaries) and the frame's
/// lines and marks, against the limits of the job's "clearance" lines: every clearance below
/// its limit, in the order of the copper layers (each: the V-score lines, the milled path, the
/// tabs, the fiducials' openings), then the marks. Nothing without a frame or with
/// "clearance off".
std::vector<clearance_finding> measure_clearances(const job& j, const milled_panel* milled);

/// Runs the check and tells the user: each finding (up to 100, then a count) as a warning on
/// standard error, and the rings of the map noted in `j`; with "clearance strict" one error
/// that lists them, which refuses the panel. False after that error.
bool check_clearances(job& j, const milled_panel* milled);
