// What the frame adds to the panel films: the rectangle F on the outline film, the V-score
// lines, the fiducials' copper flashes and mask openings.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "job/model.h"
#include "passes/pass_context.h"

struct milled_panel;

/// The panel film that holds the V-score lines when they have a film of their own.
constexpr const char* vscore_layer = "vscore";

/// The frame's lines are drawn with a round aperture of this size in inches.
constexpr float frame_line_size = 0.004f;

/// A coordinate of the panel films for a length of panel thousandths of an inch: the digits of
/// an X or Y word of the films' format, in the unit and decimals of `format`.
std::string panel_coordinate(const panel_format& format, std::int64_t mils);

/// Adds the panel layers that the frame makes to `names`: the V-score film and the unplated
/// drill layer for tooling holes, where the boards do not bring them.
void add_frame_layer_names(const job& j, std::vector<std::string>& names);

/// Puts the apertures of the frame's draws and flashes into the panel films' tables, sharing
/// an equal aperture of the boards; false (after the error) when a table is full.
bool add_frame_apertures(job& j);

/// Writes the frame's blocks into the panel film of `panel`, after the placements, the milled
/// path of a frame with a gap (`milled`, null without one) among them; `polarity` is the
/// panel's last layer polarity, which the blocks turn dark where it is not.
void write_frame_blocks(std::ostream& out, const job& j, const milled_panel* milled,
                        const panel_layer& panel, polarity_state& polarity);
