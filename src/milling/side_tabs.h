// Tabs where the user wants them: "tab SIDE AT [WIDTH]" and "no_tab SIDE FROM TO" in a board
// block, read and turned with the board's placements.
#pragma once

#include "lengths/length_word.h"

#include <cstdint>
#include <string>
#include <vector>

/// A side of a board's box.
enum class box_side { left, right, bottom, top };

/// The side's word in the job file: "left", "right", "bottom" or "top".
const char* side_word(box_side side);

/// A "tab SIDE AT [WIDTH]" line: a tab centred `at` along the side from its lower or left end;
/// `width` 0 when the line leaves it to the tabs line.
struct wanted_tab {
  box_side side = box_side::left;
  std::int64_t at = 0;
  std::int64_t width = 0;
  /// The line's words as given, for the message about it.
  std::string words;
};

/// A "no_tab SIDE FROM TO" line: the part of the side from `from` to `to`, along it from its
/// lower or left end, that no automatic tab may touch.
struct kept_free {
  box_side side = box_side::left;
  std::int64_t from = 0;
  std::int64_t to = 0;
};

/// What a board block's tab lines ask for, in the board's own frame.
struct side_tab_lines {
  std::vector<wanted_tab> tabs;
  std::vector<kept_free> free_parts;
};

/// Reads a board block's "tab" or "no_tab" line (`words`, the keyword first, at least as many
/// words as it takes) into `lines`; the word that is no side, no length of 0 or more (AT, FROM),
/// no length above 0 (WIDTH), or a TO not above FROM; null when the line is read.
const std::string* read_side_tab_words(const std::vector<std::string>& words, job_unit unit,
                                       side_tab_lines* lines);

/// The lines of a board whose box is `width` by `height` as a placement turned by
/// `quarter_turns` counter-clockwise puts them: each side where the turn takes it, its places
/// measured again from that side's lower or left end.
side_tab_lines turned_side_tabs(const side_tab_lines& lines, std::int64_t width,
                                std::int64_t height, int quarter_turns);

/// The job-file lines that give `lines` back: "tab ..." then "no_tab ...".
std::vector<std::string> side_tab_words(const side_tab_lines& lines, job_unit unit);
