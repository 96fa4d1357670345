#include "job/grid_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "job/tokenizer.h"
#include "scratch_test.h"

namespace {

// Quiet logging: the tokenizer traces its lines.
class GridLine : public scratch_test {};

// The fields of a grid read from `line`, or "bad WORD".
std::string read_line(const std::string& line) {
  grid_line grid;
  const std::vector<std::string> words = split_words(line.c_str());
  if (const std::string* bad = read_grid_words(words, job_unit::mil, &grid)) return "bad " + *bad;
  auto length = [](std::int64_t nm) { return length_word_text(nm, job_unit::mil); };
  return std::to_string(grid.columns) + "x" + std::to_string(grid.rows) + " space " +
         length(grid.space_x) + "," + length(grid.space_y) + " at " + length(grid.at_x) + "," +
         length(grid.at_y) + " counts " +
         grid.columns_word + "," + grid.rows_word +
         (grid.rotation_word.empty() ? "" : " rotate " + grid.rotation_word);
}

// The clauses in either order, each once, their defaults, and the first word refused.
TEST_F(GridLine, ReadsTheWordsOrNamesTheFirstBadOne) {
  struct row {
    const char* line;
    const char* read;
  };
  const row rows[] = {
      {"grid a 3 2", "3x2 space 0,0 at 0,0 counts 3,2"},
      {"grid a 3 2 space 100", "3x2 space 100,100 at 0,0 counts 3,2"},
      {"grid a 3 2 space 100 -20", "3x2 space 100,-20 at 0,0 counts 3,2"},
      {"grid a 1 1 at -5 7", "1x1 space 0,0 at -5,7 counts 1,1"},
      {"grid a 2 5 space 10 at 3 4", "2x5 space 10,10 at 3,4 counts 2,5"},
      {"grid a 2 5 space 10 20 at 3 4", "2x5 space 10,20 at 3,4 counts 2,5"},
      {"grid a 2 5 at 3 4 space 10 20", "2x5 space 10,20 at 3,4 counts 2,5"},
      {"grid a 0001000 1000 at +3 -0", "1000x1000 space 0,0 at 3,0 counts 0001000,1000"},
      {"grid a 1 1 space 2147483647 -2147483648 at -2147483648 2147483647",
       "1x1 space 2147483647,-2147483648 at -2147483648,2147483647 counts 1,1"},
      {"grid a 0 2", "bad 0"},
      {"grid a 2 1001", "bad 1001"},
      {"grid a 99999999999 1", "bad 99999999999"},
      {"grid a -1 2", "bad -1"},
      {"grid a +2 2", "bad +2"},
      {"grid a 2x 2", "bad 2x"},
      {"grid a 2 2 space", "bad space"},
      {"grid a 2 2 space at 1 2", "bad at"},
      {"grid a 2 2 space 10 at", "bad at"},
      {"grid a 2 2 space 10 at 5", "bad at"},
      {"grid a 2 2 at 5 6 space 1 2 3", "bad 3"},
      {"grid a 2 2 space 1 space 2", "bad space"},
      {"grid a 2 2 at 1 2 at 1 2", "bad at"},
      {"grid a 2 2 Space 1", "bad Space"},
      {"grid a 2 2 rotate", "bad rotate"},
      {"grid a 2 2 rotate 90 space 1", "bad space"},
      {"grid a 2 2 space 10 rotate 90", "2x2 space 10,10 at 0,0 counts 2,2 rotate 90"},
      {"grid a 2 2 at 1 2 rotate 45", "2x2 space 0,0 at 1,2 counts 2,2 rotate 45"},
      {"grid a 2 2 space 1.5", "bad 1.5"},
      {"grid a 2 2 space 2.54mm -0.1in at 1in 25.4mm", "2x2 space 100,-100 at 1000,1000 counts 2,2"},
      {"grid a 2 2 space 1,5mm", "bad 1,5mm"},
      {"grid a 2 2 space 12abc", "bad 12abc"},
      {"grid a 2 2 space -", "bad -"},
      {"grid a 2 2 space 2147483648", "bad 2147483648"},
      {"grid a 2 2 at 0 -2147483649", "bad -2147483649"},
  };
  for (const row& r : rows) EXPECT_EQ(read_line(r.line), r.read) << r.line;
}

// A copy's offset along one axis: the start plus whole steps of the box's size and the space,
// up to the ends of the signed 32-bit range and no further.
TEST_F(GridLine, OffsetsStepByTheBoxAndTheSpace) {
  struct row {
    std::int64_t start, low, high, space;
    int index;
    std::optional<std::int64_t> offset;
  };
  const std::int64_t big = INT64_MAX;
  // The rows are in thousandths; the offsets are nanometres. Lengths far beyond every panel
  // stay as they are.
  auto nm = [](std::int64_t v) { return v > -(1LL << 40) && v < (1LL << 40) ? v * 25400 : v; };
  const row rows[] = {
      {0, 0, 1000, 0, 0, 0},
      {0, 0, 1000, 0, 1, 1000},
      {0, 4646, 5906, 100, 2, 2720},
      {5000, -3622, -2756, 20, 1, 5886},
      {-300, 100, 700, -50, 3, 1350},
      {0, 100, 700, -2000, 2, -2800},
      {2147481647, 0, 1000, 0, 2, INT32_MAX},
      {2147481648, 0, 1000, 0, 2, std::nullopt},
      {INT32_MIN, 0, 0, 0, 999, INT32_MIN},
      {0, 0, 0, -2150000, 999, std::nullopt},
      {7, -big, big, 0, 0, 7},
      {7, -big, big, 0, 1, std::nullopt},
      {0, 0, big / 2, 0, 999, std::nullopt},
  };
  for (const row& r : rows) {
    std::optional<std::int64_t> expected;
    if (r.offset) expected = nm(*r.offset);
    EXPECT_EQ(grid_offset(nm(r.start), nm(r.low), nm(r.high), nm(r.space), r.index), expected)
        << r.start << " + " << r.index << " x (" << r.high << " - " << r.low << " + " << r.space
        << ")";
  }
}

}  // namespace
