// A grid line: COLS x ROWS copies of one board, stepped by the board's box and a spacing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lengths/length_word.h"

/// Most columns, and most rows, of one grid.
constexpr int grid_count_limit = 1000;

/// What a "grid NAME COLS ROWS [space SX [SY]] [at X Y] [rotate DEG]" line asks for.
struct grid_line {
  /// The line as the job file gives it, without its line end; the job writer writes it back.
  std::string text;
  int columns = 1;
  int rows = 1;
  /// The gaps between neighbouring copies' boxes, in nanometres.
  std::int64_t space_x = 0;
  std::int64_t space_y = 0;
  /// The offsets of the lower-left copy.
  std::int64_t at_x = 0;
  std::int64_t at_y = 0;
  /// The word after "rotate", the grid's last clause; empty when the line has none. Every
  /// copy turns by it, and the copies step by the turned box.
  std::string rotation_word;
  /// The COLS and ROWS words, named when the copies of a column or a row leave the range.
  std::string columns_word;
  std::string rows_word;
};

/// Reads the words of a grid line (the keyword and the board name first) into `grid`; the
/// word that is no count from 1 to `grid_count_limit`, no offset, a repeated or unknown clause
/// word or one without its numbers, a word after the rotation, or null when the line is read.
/// The rotation's word is kept as it stands, for the caller to read. `unknown`, when given, is
/// set when the word returned stands where a clause would and is none of the clause words.
/// Lengths without a unit of their own are in `unit`.
const std::string* read_grid_words(const std::vector<std::string>& words, job_unit unit,
                                   grid_line* grid, bool* unknown = nullptr);

/// The offset of copy `index` along one axis: `start` plus `index` steps of the box's size
/// along it (`high` - `low`) and `space`, in nanometres; none when it leaves the signed 32-bit
/// range of thousandths of an inch.
std::optional<std::int64_t> grid_offset(std::int64_t start, std::int64_t low, std::int64_t high,
                                        std::int64_t space, int index);
