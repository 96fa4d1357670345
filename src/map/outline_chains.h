// A board's edge segments put end to end, for the map to draw and fill each contour as one path.
#pragma once

#include <vector>

#include "board_scan/outline_path.h"

/// The segments of an edge film in chains: each chain starts with the first segment not yet
/// taken, goes on with the segment that starts (or, turned round, ends) where it ends, the next
/// one in film order first, then grows back from its start the same way. Ends within
/// `contour_join_tolerance` join, the later segment's end moved onto the earlier one's. A film
/// that draws its contours end to end, as most CAD programs do, keeps its order; one that draws
/// a rectangle as four separate lines (KiCad's edge cuts) gets one closed chain.
std::vector<outline_segment> chain_outline_segments(const std::vector<outline_segment>& segments);
