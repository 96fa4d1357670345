// The coordinate words of a drill file's lines: hits, G85 slots and the moves of a routed slot.
#pragma once

#include <cstdint>

#include "drill/drill_format.h"
#include "lengths/panel_format.h"

/// The X and Y words at one place of a line, in thousandths of an inch and in the panel's unit.
struct point_words {
  bool has_x = false;
  bool has_y = false;
  std::int64_t x = 0;
  std::int64_t y = 0;
  /// The words in the panel's unit and decimals, converted exactly from the file's format.
  std::int64_t panel_x = 0;
  std::int64_t panel_y = 0;
  /// True for a word read by the default rule for undeclared digits.
  bool x_by_default = false;
  bool y_by_default = false;
};

/// A hit line: one point, or the two ends of a G85 slot.
struct hit_line {
  point_words start;
  /// True for "X..Y..G85X..Y..".
  bool slot = false;
  point_words end;
};

/// Reads a hit line "X..Y..", "X..", "Y.." or "X..Y..G85X..Y.."; false when it is not one:
/// no word, a number the format cannot read, a decimal point left over, an X, Y, G or T in the
/// text after the words, or any text but white space after a lone X or Y.
bool read_hit_line(const char* text, const drill_format& format, hit_line* line,
                   const panel_format& panel = panel_format{});

/// Reads the words after the G code of a move "G00X..Y.." or "G01X..Y..", given the position
/// after the code; false as for a hit line.
bool read_move_words(const char* text, const drill_format& format, point_words* point,
                     const panel_format& panel = panel_format{});
