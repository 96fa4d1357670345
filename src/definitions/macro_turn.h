// Aperture macros of a turned placement: the primitives of a macro body turned about the
// macro's origin by quarter turns, expressions kept.
#pragma once

#include <optional>
#include <string>

/// The body of an aperture macro (blocks each followed by `*`) with its primitives turned by
/// `quarter_turns` counter-clockwise: centres, ends and vertices turned (a coordinate negated
/// as an expression, "0-" before it and every additive sign in it flipped, so that readers that
/// take macro expressions as if they had no parentheses read it as the board's), the sizes of a
/// line or rectangle swapped at 90 and 270 degrees, and a polygon whose vertices do not repeat
/// under the turn turned by its rotation instead, about the origin. Comments, variable
/// definitions, exposures and rotations of the other primitives stay. Null when a primitive
/// cannot be read so: an unknown primitive code, an outline whose vertex count is not a plain
/// number.
std::optional<std::string> turned_macro_body(const std::string& body, int quarter_turns);

/// The expression negated as `turned_macro_body` negates a coordinate.
std::string negated_expression(const std::string& expression);
