// Aperture macros of a film brought to the panel film's unit.
#pragma once

#include <optional>
#include <string>

#include "lengths/units.h"

/// The factor that brings a millimetre expression to inches, as written into a macro body.
inline constexpr const char* inches_per_mm_text = "0.03937007874";

/// The body of an aperture macro (blocks each followed by `*`) with every length parameter of
/// every primitive in inches: a plain number is replaced by its value in inches, any other
/// expression has each of its additive terms multiplied by `inches_per_mm_text`, inside the
/// parenthesized group that a term begins with or multiplies by, if any. Comments,
/// variable definitions, exposures, counts and rotations stay. Null when a primitive cannot be
/// read so: an unknown primitive code, an outline whose vertex count is not a plain number.
std::optional<std::string> macro_body_in_inches(const std::string& body);

/// The factor that brings an inch expression to millimetres, as written into a macro body.
inline constexpr const char* mm_per_inch_text = "25.4";

/// The body of an aperture macro of a film in `from` with every length in `to`, for a panel
/// of a "panel_format" line: the body itself where the units agree; else as
/// `macro_body_in_inches` does, the factor 25.4 from inches to millimetres, and each plain
/// number brought as an exact decimal (`decimal_length_in`). Null where that cannot read a
/// primitive.
std::optional<std::string> macro_body_in_unit(const std::string& body, length_unit from,
                                              length_unit to);

/// The body with every zero that begins a number and stands right before the multiplication
/// `x` or `X` written `0.0`: readers that take numbers with the standard C conversion read
/// "0x2" as a hexadecimal number. Comments stay.
std::string macro_body_read_as_decimal(const std::string& body);
