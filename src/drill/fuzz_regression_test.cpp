// Drill inputs that the fuzz targets found mishandled, kept so the faults stay fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "where_lines.h"
#include "panel_drill/drill_passes.h"
#include "run/pass_context_of.h"
#include "base/log.h"
#include "job/model.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

struct drill_run {
  std::string err;
  int tools = 0;      // used slots of the panel table
  size_t holes = 0;   // holes filed in them
  bool finite = true; // every used diameter is a number
};

class DrillFuzzRegression : public scratch_test {
 protected:
  drill_run pass(const std::string& text);
};

// Runs the drill pass over `text` as the drill file of one board placed at the origin, in a
// fresh directory b for each call.
drill_run DrillFuzzRegression::pass(const std::string& text) {
  fs::remove_all(dir_ / "b");
  write_file("b/b.drl", text);
  job j;
  j.jobdir = dir_.string();
  j.set_output("panel");
  j.boards.emplace_back("b");
  board& b = j.boards.back();
  b.owner = &j;
  b.add_layer("drill", "b.drl");
  place p(1);
  p.owner = &j;
  p.board = &b;
  testing::internal::CaptureStderr();
  drill_pass(pass_context_of(j), placed_board_of(j, p));
  drill_run r;
  r.err = without_where_lines(testing::internal::GetCapturedStderr());
  for (const drill& d : j.panel_board.find_layer("drill")->drills) {
    if (d.dia == 0) continue;
    ++r.tools;
    r.holes += d.hits.size();
    r.finite = r.finite && std::isfinite(d.dia);
  }
  fs::remove_all(dir_ / "b");
  return r;
}

// A diameter that strtof reads as infinite passed the "greater than 0" test, and the panel
// drill file named the tool "T01Cinf". It is a bad tool format, like a diameter of 0.
// A drill file and what the pass reports for it.
struct row {
  std::string file;
  std::string err;  // empty: the tool is taken
};

TEST_F(DrillFuzzRegression, DiameterThatIsNoNumberIsRefused) {
  const row rows[] = {
      {"T01Cinf\nX1Y1\n", "drill_pass: bad tool format T01Cinf\n\n"},
      {"T01C1e39\nX1Y1\n", "drill_pass: bad tool format T01C1e39\n\n"},
      {"T02C-inf\n", "drill_pass: bad tool format T02C-inf\n\n"},
      {"T01Cnan\n", "drill_pass: bad tool format T01Cnan\n\n"},
      // The input the fuzzer found: the NUL ends the line's text after "T01CinfO".
      {std::string("; 0.8\nT01CinfO\0\0\0T00\0" "0", 22), "drill_pass: bad tool format T01CinfO\n"},
      {"T01C3e38\nX1Y1\n", ""},  // the largest floats are still diameters
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.file);
    drill_run got = pass(r.file);
    EXPECT_EQ(got.err, r.err);
    EXPECT_TRUE(got.finite);
    if (r.err.empty()) {
      EXPECT_EQ(got.tools, 1);
      EXPECT_EQ(got.holes, 1u);
    } else {
      EXPECT_EQ(got.tools, 0);
      EXPECT_EQ(got.holes, 0u);
    }
  }
}

// A tool number of fifty digits overflowed the int that collected it before the reader saw
// it had more than two; it is a bad tool format like any number of three digits.
TEST_F(DrillFuzzRegression, ToolNumberOfManyDigitsIsRefused) {
  const std::string number(50, '1');
  const row rows[] = {
      {"T01C0.8\nX2Y2\nT0" + number + "2C0.800\nX3Y3\n",
       "drill_pass: bad tool format T0" + number + "2C0.800\n\n"},
      {"T" + number + "\n", "drill_pass: bad tool format T" + number + "\n\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.file);
    EXPECT_EQ(pass(r.file).err, r.err);
  }
}

}  // namespace
