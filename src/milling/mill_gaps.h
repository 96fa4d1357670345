// The gaps the mill must pass through: between two boards, or a board and a rail, that are
// not edge to edge, a gap narrower than the mill cannot be routed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lengths/units.h"
#include "milling/panel_tabs.h"

/// The mill's diameter, in nanometres, when the job has no "mill" line (0.080 in, about 2 mm,
/// a common router bit).
constexpr std::int64_t default_mill_diameter = 80 * nm_per_mil;

/// The refusal for the first board (in order) whose outline lies nearer than `mill` to a later
/// board's outline or to a rail without touching it; empty when every gap is wide enough.
/// Outlines that touch (within the tolerance of an arc's chords) are edge to edge, which the
/// mill does not pass between.
std::string mill_gap_refusal(const std::vector<tab_board>& boards,
                             const std::vector<tab_rail>& rails, std::int64_t mill);

/// The refusal of a gap between `a` and `b` narrower than the mill.
std::string narrow_gap_message(const std::string& a, const std::string& b, double gap,
                               std::int64_t mill);
