#include "board_scan/extents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/log.h"
#include "gerber/block_reader.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

constexpr int no_min = 1000000000;
constexpr int no_max = -1000000000;

class ExtentsScan : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    set_verbose(1);
    reset_param_mode();
  }

  // Scans `bytes` as a film; returns what the scan printed on standard output.
  std::string scan(const std::string& bytes) {
    std::string path = write_file("film.gbr", bytes);
    testing::internal::CaptureStdout();
    scan_extents(path);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

std::string summary(int xmin, int ymin, int xmax, int ymax, int ymid) {
  char line[160];
  std::snprintf(line, sizeof line, "xmin=%d ymin=%d xmax=%d ymax=%d ymid=%d\n", xmin, ymin, xmax,
                ymax, ymid);
  return line;
}

}  // namespace

// Which blocks count, which are passed over silently and which are reported.
TEST_F(ExtentsScan, CountsOnlyCompleteLinearDrawBlocks) {
  struct row {
    const char* why;
    std::string film;
    int xmin, ymin, xmax, ymax, ymid;
    std::string messages;  // verbose lines before the summary
  };
  const row rows[] = {
      {"no counted block", "G04 empty*\nM02*\n", no_min, no_min, no_max, no_max, 0, ""},
      {"one move", "G01X100Y200D02*\n", 100, 200, 100, 200, 200, ""},
      {"negative values, G1 without zero", "G1X-50Y-75D1*\n", -50, -75, -50, -75, -75, ""},
      {"draws, moves and flashes all count", "G01X10Y90D01*G01X-5Y7D02*G01X30Y-2D03*\n", -5, -2,
       30, 90, 44, ""},
      {"missing Y or D", "G01X100D01*\nG01X100Y200*\n", no_min, no_min, no_max, no_max, 0,
       "incorrect format: G01X100D01\nincorrect format: G01X100Y200\n"},
      {"words out of order", "G01Y5X6D01*\n", no_min, no_min, no_max, no_max, 0,
       "incorrect format: G01Y5X6D01\n"},
      {"blank before a letter does not match, blank before a number does",
       "G1 X5Y6D1*\nG01X 7Y 8D 1*\n", 7, 8, 7, 8, 8, "incorrect format: G1 X5Y6D1\n"},
      {"modal draw and lower-case g are skipped silently", "X100Y200D01*\ng01X300Y400D01*\n",
       no_min, no_min, no_max, no_max, 0, ""},
      {"G codes passed over without a message",
       "G04 X999Y999D01*\nG54D10*\nG75*\nG36*\nG37*\nG4X1Y1D1*\n", no_min, no_min, no_max,
       no_max, 0, ""},
      {"other G codes are reported",
       "G02X0Y0I5J0D01*\nG70*\nG00X1Y1D02*\nG90*\nG91*\nG71*\nG03X9Y9D01*\n", no_min, no_min,
       no_max, no_max, 0,
       "unknown G code G02X0Y0I5J0D01\nunknown G code G70\nunknown G code G00X1Y1D02\n"
       "unknown G code G90\nunknown G code G91\nunknown G code G71\n"
       "unknown G code G03X9Y9D01\n"},
      {"leading zeros and blanks in the G number", "G0001X3Y4D01*\nG 01X5Y6D01*\n", 3, 4, 5, 6, 5,
       ""},
      {"coordinates inside parameters never count",
       "%AMBOX*\nG01X9000Y9000D01*\n%\n%G01X-9000Y-9000D01*%\nG01X1Y2D01*\n", 1, 2, 1, 2, 2, ""},
      {"line breaks inside a block", "G01X1\r\n2Y3\n4D01*\n", 12, 34, 12, 34, 34, ""},
      {"ymid truncates toward zero", "G01X0Y-3D01*\nG01X0Y0D01*\n", 0, -3, 0, 0, -1, ""},
      {"ymid of a negative odd sum", "G01X0Y-8D01*\nG01X0Y3D01*\n", 0, -8, 0, 3, -2, ""},
      {"ymid of the widest range does not overflow",
       "G01X0Y2147483647D01*\nG01X0Y-2147483648D01*\n", 0, -2147483647 - 1, 0, 2147483647, 0, ""},
      // A lone block beyond the reset values moves only one bound of each axis.
      {"32-bit limits count", "G01X-2147483648Y2147483647D2147483647*\n", -2147483647 - 1,
       no_min, no_max, 2147483647, 1573741823, ""},
      {"reset values are not beaten by equal coordinates",
       "G01X1000000000Y-1000000000D01*\n", no_min, -1000000000, 1000000000, no_max, -1000000000,
       ""},
  };
  for (const row& r : rows) {
    std::string out = scan(r.film);
    EXPECT_EQ(extents.xmin, r.xmin) << r.why;
    EXPECT_EQ(extents.ymin, r.ymin) << r.why;
    EXPECT_EQ(extents.xmax, r.xmax) << r.why;
    EXPECT_EQ(extents.ymax, r.ymax) << r.why;
    EXPECT_EQ(extents.ymid, r.ymid) << r.why;
    EXPECT_EQ(out, r.messages + summary(r.xmin, r.ymin, r.xmax, r.ymax, r.ymid)) << r.why;
  }
}

// Numbers beyond the signed 32-bit range make the block unmatched instead of wrapping.
TEST_F(ExtentsScan, OutOfRangeNumbersAreIncorrectFormat) {
  const char* const blocks[] = {
      "G01X4294967396Y200D01",        // X would wrap to 100
      "G01X2147483648Y0D01",          // one past the largest
      "G01X0Y-2147483649D01",         // one past the smallest
      "G01X0Y0D4294967297",           // D would wrap to 1
      "G01X99999999999999999999Y0D01",  // beyond every integer type
  };
  for (const char* block : blocks) {
    std::string out = scan(std::string("G01X7Y8D02*\n") + block + "*\n");
    EXPECT_EQ(extents.xmin, 7) << block;
    EXPECT_EQ(extents.xmax, 7) << block;
    EXPECT_EQ(extents.ymin, 8) << block;
    EXPECT_EQ(extents.ymax, 8) << block;
    EXPECT_EQ(out, "incorrect format: " + std::string(block) + "\n" + summary(7, 8, 7, 8, 8));
  }
}

// Each scan starts from a reset record and outside any parameter.
TEST_F(ExtentsScan, SecondFilmDoesNotSeeTheFirst) {
  set_verbose(0);
  // The first film ends inside an unclosed parameter.
  scan("G01X-500Y-600D01*\nG01X500Y600D01*\n%ADD10C,1*\n");
  EXPECT_EQ(extents.xmin, -500);
  EXPECT_EQ(extents.ymax, 600);
  EXPECT_EQ(extents.ymid, 0);
  scan("G01X10Y20D01*\nG01X30Y41D01*\n");
  EXPECT_EQ(extents.xmin, 10);
  EXPECT_EQ(extents.ymin, 20);
  EXPECT_EQ(extents.xmax, 30);
  EXPECT_EQ(extents.ymax, 41);
  EXPECT_EQ(extents.ymid, 30);
}

// Mode 0 resets the four bounds and leaves ymid and the parameter mode alone.
TEST_F(ExtentsScan, ResetLeavesYmid) {
  set_verbose(0);
  scan("G01X1Y10D01*\nG01X2Y20D01*\n");
  ASSERT_EQ(extents.ymid, 15);
  param_mode = PARAM_INSIDE;
  EXPECT_EQ(read_gerber("unused", 0), 0);
  EXPECT_EQ(extents.xmin, no_min);
  EXPECT_EQ(extents.ymin, no_min);
  EXPECT_EQ(extents.xmax, no_max);
  EXPECT_EQ(extents.ymax, no_max);
  EXPECT_EQ(extents.ymid, 15);
  EXPECT_EQ(param_mode, PARAM_INSIDE);
}

// A film that cannot be opened: the error with its empty line, then the reset record traced.
TEST_F(ExtentsScan, UnopenableFilmReportsAndLeavesResetRecord) {
  set_verbose(0);
  set_tracing(1);
  scan("G01X1Y10D01*\n");
  const std::string paths[] = {(dir_ / "missing.gbr").string(), dir_.string()};
  const char* const reasons[] = {"No such file or directory", "Is a directory"};
  for (int i = 0; i < 2; ++i) {
    const std::string& path = paths[i];
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    scan_extents(path);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "read_gerber: can't open " + path + "\n\nreason: " + reasons[i] +
                       "\nxmin=1000000000 ymin=1000000000 xmax=-1000000000 ymax=-1000000000\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(extents.xmax, no_max);
  }
}

TEST_F(ExtentsScan, TracesTheExtentsOfTheFilm) {
  set_verbose(0);
  set_tracing(1);
  std::string path = write_file("t.gbr", "G01X-1Y2D01*\nG01X3Y-4D01*\n");
  testing::internal::CaptureStderr();
  scan_extents(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "xmin=-1 ymin=-4 xmax=3 ymax=2\n");
}

// The board's box: every X and Y word outside comments and parameters, brought to panel units
// by the film's last format and units statements, whatever the linear draws say.
TEST_F(ExtentsScan, BoxHoldsEveryCoordinateInPanelUnits) {
  set_verbose(0);
  struct row {
    const char* why;
    std::string film;
    film_box expected;
  };
  const row rows[] = {
      {"inch, 4 decimals, modal and arc words", "%FSLAX24Y24*%\nG01X10000Y20000D02*\n"
       "X-5000D01*\nG03Y35009I10J10D01*\nG04 X99999999*\nM02*\n", {-500, 2000, 1000, 3500}},
      {"no format statement: as written", "X7Y-8D03*\n", {7, -8, 7, -8}},
      {"millimetres 4.6, format and units in one parameter",
       "%FSLAX46Y46*MOMM*%\nX100000000Y-120000000D03*\nX125400000D03*\n",
       {3937, -4724, 4937, -4724}},
      {"words in parameters do not count", "%AMX*1,1,X900000Y900000*%\nX1Y2D03*\n",
       {1, 2, 1, 2}},
      {"a definition of a code alone", "%ADD1777777777777774%\nX1Y2D03*\n", {1, 2, 1, 2}},
      {"X words without any Y word make no box", "X1D03*\nX2D03*\n", film_box{}},
      // the films of older CAD tools
      {"trailing zeros omitted, sequence numbers, blanks between blocks",
       "%FSTAX24Y24*% %MOIN*%\nN1X01Y-0005D03*\n  N2X2Y1D03*\n", {1000, -50, 20000, 10000}},
      {"millimetres stated by G71 at the head", "%FSLAX33Y33*%\nG71*\nX25400Y2540D03*\n",
       {1000, 100, 1000, 100}},
      {"a G71 after the first coordinate states nothing", "%FSLAX33Y33*%\nX25400Y2540D03*\nG71*\n",
       {25400, 2540, 25400, 2540}},
  };
  for (const row& r : rows) {
    std::string path = write_file("box.gbr", r.film);
    film_box box;
    scan_extents(path, &box);
    EXPECT_EQ(box.xmin, r.expected.xmin) << r.why;
    EXPECT_EQ(box.ymin, r.expected.ymin) << r.why;
    EXPECT_EQ(box.xmax, r.expected.xmax) << r.why;
    EXPECT_EQ(box.ymax, r.expected.ymax) << r.why;
  }
  // Films of one board add up; an empty box does not shrink another.
  film_box both;
  scan_extents(write_file("a.gbr", "X10Y10D03*\n"), &both);
  scan_extents(write_file("b.gbr", "%FSLAX24Y24*%\nX-1000Y500000D03*\n"), &both);
  scan_extents(write_file("c.gbr", "G04 nothing*\n"), &both);
  EXPECT_EQ(both.xmin, -100);
  EXPECT_EQ(both.xmax, 10);
  EXPECT_EQ(both.ymin, 10);
  EXPECT_EQ(both.ymax, 50000);
}

// A film that the panel takes (scanned with a box) must close every parameter it opens; any
// other layer file is only read.
TEST_F(ExtentsScan, RefusesAFilmOfThePanelThatEndsInsideAParameter) {
  set_verbose(0);
  struct row {
    const char* why;
    const char* film;
    bool refused;
    int line;  // where the parameter left open begins
  };
  const row rows[] = {
      {"definition without its closing percent", "%ADD10C,0.01*\nX0Y0D03*\nM02*\n", true, 1},
      {"macro without its closing percent", "%AMBOX*\n21,1,0.1,0.1,0,0,0*\n", true, 1},
      {"a lone percent at the end", "X0Y0D03*\nM02*\n%", true, 3},
      {"the second parameter left open", "%FSLAX24Y24*%\r\n\r\n%ADD10C,0.01*\r\nM02*\r\n", true, 3},
      {"every parameter closed", "%FSLAX24Y24*MOIN*%\n%ADD10C,0.01*%\nX0Y0D03*\nM02*\n", false, 0},
      {"closed by a percent without a star", "%ADD10C,0.01%\nM02*\n", false, 0},
      {"closing percent on the next line", "%AMBOX*\n1,1,0.1,0,0*\n%\n", false, 0},
  };
  for (const row& r : rows) {
    std::string path = write_file("open.gbr", r.film);
    film_box box;
    testing::internal::CaptureStderr();
    scan_extents(path, &box);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              r.refused ? "read_gerber: " + path + " ends inside a parameter\nwhere: " + path +
                              ":" + std::to_string(r.line) + "\n"
                        : "")
        << r.why;
    testing::internal::CaptureStderr();
    scan_extents(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << r.why << " (no box)";
  }
}

// The film passes read every coordinate by the film's last format and units statement; a film
// that states them again, otherwise, after its first coordinates would be merged by a reading
// that a viewer gives only to the coordinates after it: refused, naming that line.
TEST_F(ExtentsScan, RefusesAFilmThatRestatesItsFormatOrUnitsAfterItsCoordinates) {
  set_verbose(0);
  struct row {
    const char* why;
    const char* film;
    int line;  // of the statement refused; 0 when the film is taken
  };
  const row rows[] = {
      {"fewer decimals after a flash", "%FSLAX24Y24*%\nX10000Y10000D03*\n%FSLAX23Y23*%\nM02*\n", 3},
      {"trailing zeros omitted after a flash", "%FSLAX24Y24*%\nX1Y1D03*\n%FSTAX24Y24*%\n", 3},
      {"millimetres after a flash", "%FSLAX24Y24*%%MOIN*%\nX1Y1D03*\n%MOMM*%\nM02*\n", 3},
      {"the same format stated again", "%FSLAX24Y24*%\nX1Y1D03*\n%FSLAX24Y24*%\nM02*\n", 0},
      {"the same units stated again", "%MOIN*%\nX1Y1D03*\n%MOIN*%\nM02*\n", 0},
      {"a second format before any coordinate", "%FSLAX24Y24*%\n%FSLAX46Y46*MOMM*%\nX1Y1D03*\n",
       0},
  };
  for (const row& r : rows) {
    std::string path = write_file("again.gbr", r.film);
    film_box box;
    testing::internal::CaptureStderr();
    scan_extents(path, &box);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              r.line ? "read_gerber: " + path +
                           " changes its format or units after its coordinates\nwhere: " + path +
                           ":" + std::to_string(r.line) + "\n"
                     : "")
        << r.why;
  }
}
