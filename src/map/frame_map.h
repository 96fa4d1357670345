// The frame on the panel map: the rails under the boards; the V-score lines, dashed, and the
// fiducials over them.
#pragma once

#include <ostream>

struct job;
struct milled_panel;

/// Writes the rails, F with the area inside it, stroked `stroke` thousandths of an inch wide; in
/// a frame with a gap (`milled`) the area that the milled path encloses and the tabs; nothing
/// without a frame.
void put_frame_rails(std::ostream& out, const job& j, const milled_panel* milled, double stroke);

/// Writes the milled path of a frame with a gap, the V-score lines, dashed with dashes of
/// `dash`, and the fiducials: the mask opening around the copper dot; nothing without a frame.
void put_frame_marks(std::ostream& out, const job& j, const milled_panel* milled, double stroke,
                     double dash);
