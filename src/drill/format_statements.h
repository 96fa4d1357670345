// The statements in which a drill file declares its format: unit statements and the comments
// that CAD tools write for their digits.
#pragma once

#include "drill/drill_format.h"

/// What reading a declaration found.
enum class declaration {
  /// The line declares nothing.
  none,
  /// The line's declaration is now in the format.
  read,
  /// The line has the form of a declaration but not one that can be read.
  malformed,
};

/// Reads a unit statement: "INCH" or "METRIC", optionally ",LZ" or ",TZ", optionally a digit
/// pattern such as ",000.000"; or the codes "M72" (inch) and "M71" (millimetre), optionally
/// ",LZ" or ",TZ".
declaration read_unit_statement(const char* text, drill_format* format);

/// Reads the format comments ";FILE_FORMAT=I:D" and
/// "; FORMAT={I:D/ absolute / inch / suppress leading zeros}" ("-:-" and "decimal" for decimal
/// coordinates, "metric" for millimetres, "suppress trailing zeros", "keep zeros").
declaration read_format_comment(const char* text, drill_format* format);
