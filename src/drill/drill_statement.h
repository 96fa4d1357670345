// The kinds of line a drill file holds, told apart by their first characters and codes.
#pragma once

/// What a drill file's line is to the drill pass.
enum class drill_statement {
  /// Read for nothing: M48, %, M95, FMAT,2, VER,1, ICI,OFF, DETECT,ON, ATC,ON, G90, M30, and the
  /// G and M codes that neither move nor make a hole.
  passed_over,
  /// A line beginning with ';'.
  comment,
  /// INCH..., METRIC..., M71, M72.
  units,
  /// A line beginning with T.
  tool,
  /// A line beginning with X or Y.
  hit,
  /// G00 with coordinates: the move to a routed slot's start.
  route_move,
  /// M15: the tool goes down into the board.
  plunge,
  /// G01 with coordinates: the cut to a routed slot's end.
  route_cut,
  /// M16 or M17: the tool comes up.
  retract,
  /// G05: back to drilling.
  drill_mode,
  /// FMAT,1: the older command set, read as FMAT,2 where the two agree.
  format_1,
  /// RnX..Y..: n more holes, each stepped by X and Y from the one before.
  repeat,
  /// A statement the panel drill file cannot carry: incremental coordinates, a zero
  /// set with an offset, routes and canned patterns, mirroring and canned text.
  unsupported,
  /// Any other first character.
  unknown,
};

/// The kind of the line `text`.
drill_statement classify_drill_line(const char* text);

/// True when the G or M code at `text` means the same in the command sets of FMAT,1 and
/// FMAT,2: M48, M95, M30, M71, M72 and G90; every other G and M code is read otherwise or
/// has no match in the older set.
bool same_in_both_formats(const char* text);

/// The position after the number of a G or M code at `text` (its letter first).
const char* after_code(const char* text);
