// Tools that a drill file defines only in its header's comments, as Allegro writes them:
// ";T01 Holesize 1. = 10.000000 Tolerance = +2.000000/-2.000000 PLATED MILS Quantity = 12",
// each with its diameter, its unit and whether its holes are plated.
#pragma once

#include <istream>
#include <optional>

#include "lengths/decimal_length.h"

/// A tool of a header comment.
struct commented_tool {
  int number = 0;
  /// The diameter as written, in `mils` (thousandths of an inch) or millimetres.
  decimal_length size;
  bool mils = true;
  bool unplated = false;
};

/// Reads the text of a comment (after its ';') as a commented tool; none when it is no such
/// line: "T" and the number, "Holesize", "=", the diameter, "PLATED" or "NON_PLATED", and the
/// unit "MILS" or "MM".
std::optional<commented_tool> read_commented_tool(const char* comment);

/// True when the drill file read from `in` defines an unplated tool in its comments.
bool holds_unplated_commented_tools(std::istream& in);
