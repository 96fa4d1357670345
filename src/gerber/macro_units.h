// Aperture macros of millimetre films brought to the panel film's inches.
#pragma once

#include <optional>
#include <string>

/// The factor that brings a millimetre expression to inches, as written into a macro body.
inline constexpr const char* inches_per_mm_text = "0.03937007874";

/// The body of an aperture macro (blocks each followed by `*`) with every length parameter of
/// every primitive in inches: a plain number is replaced by its value in inches, any other
/// expression has each of its additive terms multiplied by `inches_per_mm_text`, inside the
/// parenthesized group that a term begins with or multiplies by, if any. Comments,
/// variable definitions, exposures, counts and rotations stay. Null when a primitive cannot be
/// read so: an unknown primitive code, an outline whose vertex count is not a plain number.
std::optional<std::string> macro_body_in_inches(const std::string& body);

/// The body with every zero that begins a number and stands right before the multiplication
/// `x` or `X` written `0.0`: readers that take numbers with the standard C conversion read
/// "0x2" as a hexadecimal number. Comments stay.
std::string macro_body_read_as_decimal(const std::string& body);
