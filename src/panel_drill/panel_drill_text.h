// The text of a panel drill file that a "panel_format" line shapes: its header and its tools'
// diameters.
#pragma once

#include <cstdint>
#include <string>

#include "lengths/panel_format.h"

/// The header that declares the panel drill file's format: "M48", ";FILE_FORMAT=I:D", the
/// units with trailing zeros kept and the pattern of I.D ("METRIC,TZ,0000.000000"), "%".
std::string panel_drill_header(const panel_format& format);

/// Appends a diameter kept in the panel's unit with `size_decimals` decimals as the films write
/// sizes: the format's decimals at least, more where the diameter has further digits that are
/// not zero, so that no digit the board gave is lost.
void append_diameter(std::string& text, std::int64_t size, const panel_format& format);
