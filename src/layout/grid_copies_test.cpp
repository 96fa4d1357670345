#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/log.h"
#include "job/model.h"
#include "scratch_test.h"

namespace {

class GridCopies : public scratch_test {
 protected:
  // Reads `text` into `j`; returns what the read printed.
  std::string read(job& j, const std::string& text) {
    std::istringstream in(text);
    testing::internal::CaptureStderr();
    j.read(in);
    return testing::internal::GetCapturedStderr();
  }

  // Gives the copies their offsets; returns what that printed, and whether it succeeded.
  std::string place_copies(job& j, bool* ok) {
    testing::internal::CaptureStderr();
    *ok = j.place_grid_copies();
    return testing::internal::GetCapturedStderr();
  }
};

// The placements of a job, one line each: number, board, offsets, third number and, for a
// grid's copy, its column and row.
std::string describe(const job& j) {
  std::string s;
  for (const place& p : j.places) {
    s += "#" + std::to_string(p.seq) + " " + p.board->name + " " +
         length_word_text(p.xofs, job_unit::mil) + "," + length_word_text(p.yofs, job_unit::mil) +
         " " + length_word_text(p.extra, job_unit::mil);
    if (p.grid) s += " c" + std::to_string(p.column) + "r" + std::to_string(p.row);
    s += "\n";
  }
  return s;
}

// The copies stand as the place lines would: row by row from the bottom, left to right, the
// third number counting them, the place numbers running on through the lines after them.
TEST_F(GridCopies, CopiesAreReadAsPlacementsInPlaceLineOrder) {
  job j;
  EXPECT_EQ(read(j,
                 "board a\n/board\nboard b\n/board\nplace a 7 8 9\ngrid b 3 2 space 5\n"
                 "place a 1 2 3\ngrid a 1 1\n"),
            "");
  EXPECT_EQ(describe(j),
            "#1 a 7,8 9\n"
            "#2 b 0,0 1 c0r0\n#3 b 0,0 2 c1r0\n#4 b 0,0 3 c2r0\n"
            "#5 b 0,0 4 c0r1\n#6 b 0,0 5 c1r1\n#7 b 0,0 6 c2r1\n"
            "#8 a 1,2 3\n"
            "#9 a 0,0 1 c0r0\n");
  ASSERT_EQ(j.grids.size(), 2u);
  EXPECT_EQ(j.places[1].grid, &j.grids[0]);
  EXPECT_EQ(j.places[8].grid, &j.grids[1]);
  EXPECT_EQ(j.grids[0].text, "grid b 3 2 space 5");
}

// A refused grid line adds no copy and no grid; the lines around it are read.
TEST_F(GridCopies, ARefusedGridAddsNothing) {
  struct row {
    const char* why;
    std::string line;
    std::string errors;
  };
  const row rows[] = {
      {"a count out of range", "grid a 1001 1\n", "load job: bad grid 1001\n"},
      {"a clause repeated", "grid a 2 2 at 1 1 at 2 2\n", "load job: bad grid at\n"},
      {"too few words", "grid a 2\n", "load job: missing argument for grid\n"},
      {"upper case", "Grid a 2 2\n", "load job: unrecognized command Grid\ndid you mean grid?\n"},
  };
  for (const row& r : rows) {
    job j;
    EXPECT_EQ(read(j, "board a\n/board\n" + r.line + "place a 1 2 3\n"), r.errors) << r.why;
    EXPECT_EQ(describe(j), "#1 a 1,2 3\n") << r.why;
    EXPECT_TRUE(j.grids.empty()) << r.why;
  }
}

// An undefined board leaves the load through the exception, as a place line's does, before
// the words are read.
TEST_F(GridCopies, AGridOfAnUndefinedBoardThrowsOutOfTheRead) {
  job j;
  std::istringstream in("grid ghost 0 x\nboard ghost\n/board\n");
  testing::internal::CaptureStderr();
  EXPECT_THROW(j.read(in), pkg_exception);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "add_place: board ghost not defined\n");
  EXPECT_TRUE(j.places.empty());
  EXPECT_TRUE(j.boards.empty());
}

// Once the boxes are known each copy takes the offsets X + c (W + SX), Y + r (H + SY), the
// place lines keep theirs; the box's own position does not count, only its size.
TEST_F(GridCopies, CopiesStepByTheBoardsBoxAndTheSpace) {
  job j;
  ASSERT_EQ(read(j,
                 "board a\n/board\nboard b\n/board\nplace a 7 8 9\n"
                 "grid a 2 2 space 100 50 at -10 20\ngrid b 3 1 space -10\n"),
            "");
  j.boards[0].box = {4646, -3622, 5906, -2756};  // 1260 by 866
  j.boards[1].box = {100, 100, 100, 400};        // one column of pads: no width
  bool ok = false;
  EXPECT_EQ(place_copies(j, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(describe(j),
            "#1 a 7,8 9\n"
            "#2 a -10,20 1 c0r0\n#3 a 1350,20 2 c1r0\n"
            "#4 a -10,936 3 c0r1\n#5 a 1350,936 4 c1r1\n"
            "#6 b 0,0 1 c0r0\n#7 b -10,0 2 c1r0\n#8 b -20,0 3 c2r0\n");
}

// A copy whose offsets leave the signed 32-bit range names the count of its axis; a board
// whose films hold no coordinate has no size to step by and is named.
TEST_F(GridCopies, CopiesOutOfRangeAndBoardsWithoutABoxAreRefused) {
  struct row {
    const char* why;
    std::string line;
    std::string errors;
  };
  const row rows[] = {
      {"the last column just fits", "grid a 3 1 at 2147481647 0\n", ""},
      {"one more does not", "grid a 3 1 at 2147481648 0\n", "load job: bad grid 3\n"},
      {"the rows' count as written", "grid a 1 0100 space 0 -22000000\n",
       "load job: bad grid 0100\n"},
      {"columns checked before rows in a copy", "grid a 2 3 space 2147483647\n",
       "load job: bad grid 2\n"},
      {"a board without a box", "grid empty 1 1\n", "load job: bad grid empty\n"},
  };
  for (const row& r : rows) {
    job j;
    ASSERT_EQ(read(j, "board a\n/board\nboard empty\n/board\n" + r.line), "") << r.why;
    j.boards[0].box = {0, 0, 1000, 500};
    bool ok = false;
    EXPECT_EQ(place_copies(j, &ok), r.errors) << r.why;
    EXPECT_EQ(ok, r.errors.empty()) << r.why;
  }
}

}  // namespace
