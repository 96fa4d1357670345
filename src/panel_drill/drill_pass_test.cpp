// The drill pass read line by line: what each kind of line does to the panel tool table
// and which message it gives. Errors are not fatal here, so a pass ends or goes on as the
// tool would just before the process ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "panel_drill/drill_passes.h"
#include "run/pass_context_of.h"
#include "where_lines.h"
#include "base/log.h"
#include "job/model.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// One job in a directory of its own, with boards whose only layer is "drill".
class drill_job {
 public:
  explicit drill_job(const fs::path& dir) : dir_(dir) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    j_->jobdir = dir_.string();
    j_->set_output("panel");
  }
  ~drill_job() { fs::remove_all(dir_); }

  // A board whose drill file holds `contents` byte for byte.
  board& add_board(const std::string& name, const std::string& contents) {
    j_->boards.emplace_back(name);
    board& b = j_->boards.back();
    b.add_layer("drill", name + ".drl");
    fs::create_directories(dir_ / name);
    std::ofstream(dir_ / name / (name + ".drl"), std::ios::binary) << contents;
    return b;
  }

  // Runs one drill pass for a placement of `b`; returns standard error.
  std::string pass(board& b, int xofs = 0, int yofs = 0) {
    place p(1);
    p.owner = j_.get();
    p.board = &b;
    p.xofs = xofs * nm_per_mil;
    p.yofs = yofs * nm_per_mil;
    testing::internal::CaptureStderr();
    drill_pass(pass_context_of(*j_), placed_board_of(*j_, p));
    return without_where_lines(testing::internal::GetCapturedStderr());
  }

  panel_layer& panel() { return *j_->panel_board.find_layer("drill"); }
  const fs::path& dir() const { return dir_; }
  // The job's panel format, as its panel_format line gives it.
  void set_format(const std::string& unit, const std::string& digits) {
    const std::string* bad = nullptr;
    j_->format = *read_panel_format(unit, digits, &bad);
  }

  // The used slots of the panel table, "slot:diameter x,y x,y" joined by " | "; a milled
  // slot shows as "x,y-x,y".
  std::string table() {
    std::string text;
    for (int slot = 0; slot < drill_slots; ++slot) {
      const drill& d = panel().drills[slot];
      if (d.dia == 0 && d.hits.empty()) continue;
      char head[64];
      std::snprintf(head, sizeof head, "%s%d:%g", text.empty() ? "" : " | ", slot,
                    static_cast<double>(d.dia));
      text += head;
      auto next_slot = d.slot_starts.begin();
      for (size_t i = 0; i < d.hits.size(); ++i) {
        const hit& h = d.hits[i];
        text += " " + std::to_string(h.x) + "," + std::to_string(h.y);
        if (next_slot != d.slot_starts.end() && *next_slot == i) {
          const hit& end = d.hits[++i];
          text += "-" + std::to_string(end.x) + "," + std::to_string(end.y);
          ++next_slot;
        }
      }
    }
    return text;
  }

 private:
  fs::path dir_;
  std::unique_ptr<job> j_ = std::make_unique<job>();
};

struct line_case {
  const char* what;
  std::string file;
  int xofs, yofs;
  std::string messages;  // standard error, exact
  std::string table;     // drill_job::table() afterwards
};

// Each test's jobs lie in directories below its scratch directory.
class DrillPass : public scratch_test {
 protected:
  void run_cases(const char* test_name, const line_case* begin, const line_case* end) {
    int n = 0;
    for (const line_case* c = begin; c != end; ++c) {
      drill_job dj(dir_ / (std::string(test_name) + "-" + std::to_string(n++)));
      board& b = dj.add_board("b", c->file);
      EXPECT_EQ(dj.pass(b, c->xofs, c->yofs), c->messages) << c->what;
      EXPECT_EQ(dj.table(), c->table) << c->what;
    }
  }
};

}  // namespace

// Which first characters are passed over, which are reported, and which go on reading.
TEST_F(DrillPass, FirstCharacterOfALine) {
  const line_case cases[] = {
      {"header and comments pass silently",
       "M48\nINCH,LZ\n; a comment\nG90\nICI,OFF\n%\nT01C0.8\nX1Y2\nM30\n", 0, 0, "",
       "1:0.8 1,2"},
      {"a line holding only Y is a hit", "T01C0.8\nX1Y2\nY200\n", 0, 0, "", "1:0.8 1,2 1,200"},
      {"an empty line reports its line end", "T01C0.8\n\nX1Y2\n", 0, 0,
       "drill_pass: unknown code \n\n", "1:0.8 1,2"},
      {"a line beginning with a blank", "T01C0.8\n X3Y4\nX1Y2\n", 0, 0,
       "drill_pass: unknown code  \n", "1:0.8 1,2"},
      {"format, version and machine lines",
       "M48\nFMAT,2\nVER,1\nDETECT,ON\nATC,ON\nM95\nG05\nT01C0.8\nX1Y2\nM30\n", 0, 0, "",
       "1:0.8 1,2"},
      {"other F, V, D and A lines", "F200\nVER,2\nDETECT,OFF\nATC\nT01C0.8\nX1Y2\n", 0, 0,
       "drill_pass: unknown code F\ndrill_pass: unknown code V\ndrill_pass: unknown code D\n"
       "drill_pass: unknown code A\n",
       "1:0.8 1,2"},
      {"a digit and a lower-case letter", "T01C0.8\n100200\nx1y2\nX1Y2\n", 0, 0,
       "drill_pass: unknown code 1\ndrill_pass: unknown code x\n", "1:0.8 1,2"},
      {"the byte 0x1A is an ordinary byte, not the end of the file",
       "T01C0.8\n\x1a\nX1Y2\n", 0, 0, "drill_pass: unknown code \x1a\n", "1:0.8 1,2"},
      {"a unit statement that cannot be read ends the pass", "M48\nINCHES\nT01C0.8\nX1Y2\n", 0,
       0, "drill_pass: unsupported units INCHES\n\n", ""},
      {"M71 reads millimetres", "M71\nT01C0.8\nX12700Y-635\n", 0, 0, "",
       "1:0.0314961 500,-25"},
      {"M72 reads inches: thousandths as they stand", "M72\nT01C0.8\nX1Y2\n", 0, 0, "",
       "1:0.8 1,2"},
  };
  run_cases("first-character", std::begin(cases), std::end(cases));
}

// Tool definitions, selections and T00.
TEST_F(DrillPass, ToolLines) {
  const line_case cases[] = {
      {"T00 between hits keeps the tool", "T01C0.8\nX1Y1\nT00\nX2Y2\n", 0, 0, "",
       "1:0.8 1,1 2,2"},
      {"a definition selects its tool", "T01C0.8\nX1Y1\nT02C1.0\nX2Y2\n", 0, 0, "",
       "1:0.8 1,1 | 2:1 2,2"},
      {"a selection goes back to a defined tool", "T01C0.8\nT02C1.0\nT01\nX1Y1\nT2\nX2Y2\n", 0,
       0, "", "1:0.8 1,1 | 2:1 2,2"},
      {"parameters before C: a definition", "T01F200S50C0.8\nX7Y7\n", 0, 0, "", "1:0.8 7,7"},
      {"parameters after C", "T1C0.5F200S50\nT2F00S00C0.0280\nX7Y7\nT1\nX8Y8\n", 0, 0, "",
       "1:0.5 8,8 | 2:0.028 7,7"},
      {"a selection with parameters but no C", "T01C0.8\nT02C1.0\nT01F200S50\nX7Y7\n", 0, 0,
       "", "1:0.8 7,7 | 2:1"},
      {"T0 is T00: the tool stays", "T01C0.8\nX1Y1\nT0\nX2Y2\n", 0, 0, "", "1:0.8 1,1 2,2"},
      {"T0 before any tool selects none", "T0\nX1Y1\n", 0, 0,
       "drill_pass: no drill selected for line X1Y1\n\n", ""},
      {"a millimetre diameter in inches", "METRIC\nT01C0.8\nT02C25.4\n", 0, 0, "",
       "1:0.0314961 | 2:1"},
      {"a blank before the number and before the diameter", "T 7C 0.5\nX1Y1\n", 0, 0, "",
       "7:0.5 1,1"},
      {"a second definition maps the number again", "T01C0.8\nT01C1.0\nX1Y1\nT01\nX2Y2\n", 0, 0,
       "", "1:0.8 | 2:1 1,1 2,2"},
      {"a defined but unused tool keeps its slot", "T03C0.5\nT01C0.8\nX1Y1\n", 0, 0, "",
       "1:0.8 1,1 | 3:0.5"},
  };
  run_cases("tool-lines", std::begin(cases), std::end(cases));
}

// Under a panel format a diameter is kept as written: one that a float reads but that is not
// plain digits (an exponent, hexadecimal, more digits than 64 bits hold) ends the pass there;
// without one it is read as it always was.
TEST_F(DrillPass, PanelFormatRefusesDiametersItCannotKeep) {
  // The last one is a diameter the panel's unit cannot hold with its decimals.
  const char* const lines[] = {"T02C5e-1", "T02C0x1p-1", "T02C123456789012345678.5",
                               "T02C21474836470.035"};
  int n = 0;
  for (const char* line : lines) {
    for (bool formatted : {false, true}) {
      drill_job dj(dir_ / ("inexact-" + std::to_string(n++)));
      if (formatted) dj.set_format("mm", "4.6");
      board& b = dj.add_board("b", std::string("T01C0.8\nX1Y1\n") + line + "\nX2Y2\n");
      std::string refused = std::string("drill_pass: bad tool format ") + line + "\n\n";
      EXPECT_EQ(dj.pass(b), formatted ? refused : "") << line;
      EXPECT_EQ(dj.panel().drills[2].dia != 0, !formatted) << line;
    }
  }
}

// Tool lines that end the pass: tool 0 in a definition, diameters not above 0, negative
// selections and lines that fit no pattern.
TEST_F(DrillPass, BadToolLinesEndThePass) {
  struct bad_line {
    const char* line;
    const char* table;
  };
  const bad_line lines[] = {
      {"T0C0.5", "1:0.8 1,1"},  {"T-1C0.5", "1:0.8 1,1"}, {"T01C0", "1:0.8 1,1"},
      {"T01C-1", "1:0.8 1,1"},  {"T02C0", "1:0.8 1,1"},   {"T02C-0.5", "1:0.8 1,1"},
      {"T01Cnan", "1:0.8 1,1"}, {"T-1", "1:0.8 1,1"},     {"T-5", "1:0.8 1,1"},
      {"TX", "1:0.8 1,1"},      {"T", "1:0.8 1,1"},       {"T+", "1:0.8 1,1"},
      {"T1000000C0.5", "1:0.8 1,1"},
      {"T00C0.5", "1:0.8 1,1"}, {"T02C", "1:0.8 1,1"},
  };
  int n = 0;
  for (const bad_line& l : lines) {
    drill_job dj(dir_ / ("bad-tool-" + std::to_string(n++)));
    board& b = dj.add_board("b", std::string("T01C0.8\nX1Y1\n") + l.line + "\nX2Y2\n");
    EXPECT_EQ(dj.pass(b), std::string("drill_pass: bad tool format ") + l.line + "\n\n")
        << l.line;
    EXPECT_EQ(dj.table(), l.table) << l.line;
  }
}

// Hit lines: the pattern X%dY%d, offsets added as they stand, the 32-bit range checked
// before the selected tool.
TEST_F(DrillPass, HitLines) {
  const line_case cases[] = {
      {"offsets added", "T01C0.8\nX100Y200\n", 1000, 2000, "", "1:0.8 1100,2200"},
      {"negative coordinates", "T01C0.8\nX-100Y-250\n", 1000, 2000, "", "1:0.8 900,1750"},
      {"negative offsets", "T01C0.8\nX100Y200\n", -300, -50, "", "1:0.8 -200,150"},
      {"signs, blanks before a number and text after it", "T01C0.8\nX+5Y 6\nX 7Y-0M08\n", 0, 0,
       "", "1:0.8 5,6 7,0"},
      {"leading zeros", "T01C0.8\nX000120Y0000034\n", 0, 0, "", "1:0.8 120,34"},
      {"a hit before any tool", "X1Y1\nT01C0.8\nX2Y2\n", 0, 0,
       "drill_pass: no drill selected for line X1Y1\n\n", ""},
      {"decimal points without a unit statement", "T01C0.8\nX1.5Y2.0\nX2Y2\n", 0, 0,
       "drill_pass: bad coordinate format X1.5Y2.0\n\n", "1:0.8"},
      {"a decimal point in the second number", "T01C0.8\nX1Y2.5\n", 0, 0,
       "drill_pass: bad coordinate format X1Y2.5\n\n", "1:0.8"},
      {"X alone as the first hit", "T01C0.8\nX100\nX2Y2\n", 0, 0,
       "drill_pass: bad coordinate format X100\n\n", "1:0.8"},
      {"Y alone as the first hit", "T01C0.8\nY100\n", 0, 0,
       "drill_pass: bad coordinate format Y100\n\n", "1:0.8"},
      {"a blank before Y", "T01C0.8\nX1 Y2\n", 0, 0,
       "drill_pass: bad coordinate format X1 Y2\n\n", "1:0.8"},
      {"the largest and smallest 32-bit values",
       "T01C0.8\nX2147483647Y-2147483648\nX2147483646Y-2147483647\n", 0, 0, "",
       "1:0.8 2147483647,-2147483648 2147483646,-2147483647"},
      {"the largest values moved to the range's ends", "T01C0.8\nX2147483646Y-2147483647\n", 1,
       -1, "", "1:0.8 2147483647,-2147483648"},
      {"X beyond 32 bits", "T01C0.8\nX1Y1\nX2147483648Y0\n", 0, 0,
       "drill_pass: bad coordinate format X2147483648Y0\n\n", "1:0.8 1,1"},
      {"Y below 32 bits", "T01C0.8\nX0Y-2147483649\n", 0, 0,
       "drill_pass: bad coordinate format X0Y-2147483649\n\n", "1:0.8"},
      {"a value that would wrap to a small one", "T01C0.8\nX4294967396Y0\n", 0, 0,
       "drill_pass: bad coordinate format X4294967396Y0\n\n", "1:0.8"},
      {"far beyond 64 bits", "T01C0.8\nX1Y99999999999999999999999\n", 0, 0,
       "drill_pass: bad coordinate format X1Y99999999999999999999999\n\n", "1:0.8"},
      {"an inch value that wraps 64 bits once brought to thousandths",
       "INCH\nT01C0.8\nX18446744073709552.Y1.\n", 0, 0,
       "drill_pass: bad coordinate format X18446744073709552.Y1.\n\n", "1:0.8"},
      {"X moved beyond 32 bits", "T01C0.8\nX2147483000Y0\n", 1000, 0,
       "drill_pass: bad coordinate format X2147483000Y0\n\n", "1:0.8"},
      {"Y moved below 32 bits", "T01C0.8\nX0Y-2147483000\n", 0, -1000,
       "drill_pass: bad coordinate format X0Y-2147483000\n\n", "1:0.8"},
      {"the range is checked before the tool", "X99999999999Y0\n", 0, 0,
       "drill_pass: bad coordinate format X99999999999Y0\n\n", ""},
      {"the moved range is checked before the tool", "X2147483647Y0\n", 1, 0,
       "drill_pass: bad coordinate format X2147483647Y0\n\n", ""},
  };
  run_cases("hit-lines", std::begin(cases), std::end(cases));
}

// Lines are read whole, CR LF reads as LF, any other byte stays, and a last line without a
// line end is read and quoted without one.
TEST_F(DrillPass, LineEndsAndLongLines) {
  const std::string zeros(1500, '0');
  const std::string long_comment = ";" + std::string(1200, 'X') + "\n";
  const std::string long_bad = "X1Y" + std::string(700, '7');
  const line_case cases[] = {
      {"a long comment is one line", "T01C0.8\n" + long_comment + "X1Y2\n", 0, 0, "",
       "1:0.8 1,2"},
      {"a long hit line is one hit", "T01C0.8\nX" + zeros + "12Y" + zeros + "34\n", 0, 0, "",
       "1:0.8 12,34"},
      {"a long bad line is quoted whole", "T01C0.8\n" + long_bad + "\n", 0, 0,
       "drill_pass: bad coordinate format " + long_bad + "\n\n", "1:0.8"},
      {"CR LF lines", "M48\r\nT01C0.8\r\nX1Y2\r\n\r\nX3Y4\r\n", 0, 0,
       "drill_pass: unknown code \n\n", "1:0.8 1,2 3,4"},
      {"a CR LF line is quoted with LF alone", "T01C0.8\r\nX1.5Y2\r\n", 0, 0,
       "drill_pass: bad coordinate format X1.5Y2\n\n", "1:0.8"},
      {"a lone CR stays inside its line", "T01C0.8\rX1Y2\nT02C1.0\nX1.5\rY2\n", 0, 0,
       "drill_pass: bad coordinate format X1.5\rY2\n\n", "1:0.8 | 2:1"},
      {"a lone CR at the start of a line", "T01C0.8\n\rX1Y2\nX3Y4\n", 0, 0,
       "drill_pass: unknown code \r\n", "1:0.8 3,4"},
      {"a last line without a line end is read", "T01C0.8\nX3Y4", 0, 0, "", "1:0.8 3,4"},
      {"and quoted without one", "T01C0.8\nX3Y4\nX1.5Y2", 0, 0,
       "drill_pass: bad coordinate format X1.5Y2\n", "1:0.8 3,4"},
      {"a last tool line without a line end", "T-1", 0, 0, "drill_pass: bad tool format T-1\n",
       ""},
  };
  run_cases("line-ends", std::begin(cases), std::end(cases));
}

// More than 99 distinct diameters on one panel: the line that needs the hundredth is
// reported and the pass ends; diameters already on the panel still find their slots.
TEST_F(DrillPass, TooManyDrillSizes) {
  drill_job dj(dir_ / "too-many");
  std::string first;
  char line[32];
  for (int tool = 1; tool <= 60; ++tool) {
    std::snprintf(line, sizeof line, "T%02dC0.%03d\nX%dY0\n", tool, 100 + tool, tool);
    first += line;
  }
  std::string second;
  for (int tool = 1; tool <= 39; ++tool) {
    std::snprintf(line, sizeof line, "T%02dC1.%03d\n", tool, tool);
    second += line;
  }
  second += "T05C0.105\nX5Y5\nT40C0.5\nX6Y6\n";
  board& a = dj.add_board("a", first);
  board& b = dj.add_board("b", second);
  EXPECT_EQ(dj.pass(a), "");
  EXPECT_EQ(dj.pass(b), "drill_pass: too many drill sizes T40C0.5\n\n");
  int used = 0;
  for (int slot = 1; slot < drill_slots; ++slot) used += dj.panel().drills[slot].dia != 0;
  EXPECT_EQ(used, 99);
  EXPECT_EQ(dj.panel().drills[0].dia, 0.0f);
  EXPECT_EQ(b.find_layer("drill")->drill_map[5], 5);
  ASSERT_EQ(dj.panel().drills[5].hits.size(), 2u);
  EXPECT_EQ(dj.panel().drills[5].hits[1].y, 5);
  for (int slot = 0; slot < drill_slots; ++slot)
    for (const hit& h : dj.panel().drills[slot].hits) EXPECT_NE(h.y, 6) << "slot " << slot;

  // A selection of an undefined tool on the full panel is refused the same way.
  board& c = dj.add_board("c", "T07\nX8Y8\n");
  EXPECT_EQ(dj.pass(c), "drill_pass: undefined drill 7\ndrill_pass: too many drill sizes T07\n\n");
}

// A missing drill file is reported with its path and adds nothing.
TEST_F(DrillPass, MissingFile) {
  drill_job dj(dir_ / "missing");
  board& b = dj.add_board("b", "");
  fs::remove(dj.dir() / "b" / "b.drl");
  EXPECT_EQ(dj.pass(b), "drill_pass: can't open " + (dj.dir() / "b" / "b.drl").string() +
                          "\nreason: No such file or directory\n");
  EXPECT_EQ(dj.table(), "");
  fs::create_directory(dj.dir() / "b" / "b.drl");
  EXPECT_EQ(dj.pass(b), "drill_pass: can't open " + (dj.dir() / "b" / "b.drl").string() +
                          "\nreason: Is a directory\n");
}

// Small files in the dialects of today's CAD tools, each read by its own declarations and
// brought to thousandths of an inch before the placement's offset is added.
TEST_F(DrillPass, FormatsTheFilesDeclare) {
  const line_case cases[] = {
      {"2.4 inch, leading zeros omitted, declared in a FORMAT comment",
       "M48\n; FORMAT={2:4/ absolute / inch / suppress leading zeros}\nFMAT,2\nINCH,TZ\n"
       "T1C0.0310\n%\nG90\nT1\nX5000Y2500\nX-12345Y7\nM30\n",
       1000, 0, "", "1:0.031 1500,250 -234,0"},
      {"2.4 inch, trailing zeros omitted, in a digit pattern",
       "M48\nINCH,LZ,00.0000\nT01C0.04\n%\nT01\nX005Y0025\nX01Y-001\nM30\n", 0, 0, "",
       "1:0.04 500,250 1000,-100"},
      {"FILE_FORMAT=2:5 with tool parameters",
       "M48\n;FILE_FORMAT=2:5\nINCH,LZ\n;TYPE=PLATED\nT1F00S00C0.0280\nT2F00S00C0.0400\n%\n"
       "T01\nX0125Y0375\nT02\nX015Y02\nT0\nM30\n",
       0, 0, "", "1:0.028 1250,3750 | 2:0.04 1500,2000"},
      {"decimal millimetres with FMAT,2",
       "M48\n; FORMAT={-:-/ absolute / metric / decimal}\nFMAT,2\nMETRIC\nT1C0.800\n%\nG90\nG05\n"
       "T1\nX10.16Y-5.08\nX25.4Y0\nX1Y2\nT0\nM30\n",
       0, 100, "", "1:0.0314961 400,-100 1000,100 39,179"},
      {"millimetres without declared digits: 3.3",
       "M48\nMETRIC,TZ\nT01C1.0\n%\nX12700Y2540\n", 0, 0, "", "1:0.0393701 500,100"},
      {"millimetres with trailing zeros omitted", "M48\nMETRIC,LZ\nT01C1.0\n%\nX0127Y000254\n", 0,
       0, "", "1:0.0393701 500,10"},
      {"decimal points in an inch file", "M48\nINCH\nT01C0.035\n%\nX1.5Y.25\nX2.Y0.0005\n", 0, 0,
       "", "1:0.035 1500,250 2000,0"},
      {"FILE_FORMAT without a unit statement: inches", ";FILE_FORMAT=2:4\nT01C0.02\nX5000Y-5000\n",
       0, 0, "", "1:0.02 500,-500"},
      {"a unit statement after the tools that changes nothing", "T01C0.8\nINCH,TZ\nX1Y2\n", 0, 0,
       "", "1:0.8 1,2"},
      {"digits declared after the tools, before the first hit",
       "INCH\nT01C0.8\n;FILE_FORMAT=2:4\nX10Y20\n", 0, 0, "", "1:0.8 1,2"},
  };
  run_cases("formats", std::begin(cases), std::end(cases));
}

// Declarations that come too late to say what numbers already read meant, and statements
// that the panel drill file cannot carry, end the pass with the line.
TEST_F(DrillPass, UnsupportedStatementsEndThePass) {
  struct row {
    const char* line;
    const char* before;  // the file's lines before it
  };
  const row rows[] = {
      {"G91", ""},         {"G93X100Y0", ""},     {"RX100", ""},
      {"ICI,ON", ""},       {"ICI", ""},         {"M25", ""},           {"M02X100Y0", ""},
      {"M70", ""},          {"M80", ""},         {"M90", ""},           {"M97,TEXT", ""},
      {"G81X5Y5", ""},      {"G85X5Y5", ""},     {"G02X1Y1I1J0", ""},   {"G84X1Y1X0.2", ""},
      {"G00", ""},          {"G01X5Y5", ""},     {"M15", ""},           {"M14", ""},
      {"METRIC", "T02C1.0\n"},                   {"M71", "T02C1.0\n"},
      {"METRIC", "X5Y5\n"}, {";FILE_FORMAT=2:4", "X5Y5\n"},
      {"INCH,LZ,00.0000", "X5Y5\n"},             {"; FORMAT={2:4/ incremental / inch / keep zeros}", ""},
      {";FILE_FORMAT=2.4", ""},
  };
  int n = 0;
  for (const row& r : rows) {
    drill_job dj(dir_ / ("unsupported-" + std::to_string(n++)));
    board& b = dj.add_board("b", std::string("T01C0.8\nX1Y1\n") + r.before + r.line + "\nX2Y2\n");
    EXPECT_EQ(dj.pass(b), std::string("drill_pass: unsupported statement ") + r.line + "\n\n")
        << r.before << r.line;
    EXPECT_EQ(dj.table().find("2,2"), std::string::npos) << r.before << r.line;
  }
}

// FMAT,1 files are read as FMAT,2 while they hold only codes that mean the same in both;
// any other G or M code ends the pass.
TEST_F(DrillPass, OlderCommandSetReadWhereItAgrees) {
  const line_case rows[] = {
      {"FMAT,1 with shared codes", "M48\nFMAT,1\nM72\nT01C0.8\nM95\nG90\nT01\nX1Y1\nM30\n", 0, 0,
       "", "1:0.8 1,1"},
      {"FMAT,1 then G05", "FMAT,1\nT01C0.8\nG05\nX1Y1\n", 0, 0,
       "drill_pass: unsupported statement G05\n\n", "1:0.8"},
      {"FMAT,1 then G81, its drill mode", "FMAT,1\nT01C0.8\nG81\nX1Y1\n", 0, 0, "",
       "1:0.8 1,1"},
      {"FMAT,1 then G81 with coordinates", "FMAT,1\nT01C0.8\nG81X1Y1\n", 0, 0,
       "drill_pass: unsupported statement G81X1Y1\n\n", "1:0.8"},
      {"FMAT,1 then M02", "FMAT,1\nT01C0.8\nX1Y1\nM02\n", 0, 0,
       "drill_pass: unsupported statement M02\n\n", "1:0.8 1,1"},
      {"FMAT,2 keeps M02 passed over", "FMAT,2\nT01C0.8\nX1Y1\nM02\n", 0, 0, "", "1:0.8 1,1"},
      // tool numbers of any width, and units codes that name the zeros
      {"three-digit tools", "T001C0.8\nT100C0.5\nT001\nX1Y1\nT100\nX2Y2\n", 0, 0, "",
       "1:0.8 1,1 | 2:0.5 2,2"},
      {"M71,TZ", "M71,TZ\nT01C0.8\nX254Y254\n", 0, 0, "", "1:0.0314961 10,10"},
      {"M72,LZ", "M72,LZ\n;FILE_FORMAT=2:4\nT01C0.8\nX01Y01\n", 0, 0, "", "1:0.8 1000,1000"},
      {"M72,TZ", "M72,TZ\n;FILE_FORMAT=2:4\nT01C0.8\nX01Y01\n", 0, 0, "", "1:0.8 0,0"},
  };
  run_cases("format-1", std::begin(rows), std::end(rows));
}

// A hit with one coordinate takes the other from the file's last position, which a slot's
// end, a routed slot's move and a decimal value update alike.
// The repeat code: n more holes, each stepped by X and Y from the one before; it needs a hole
// before it and a count of at least one.
TEST_F(DrillPass, RepeatCode) {
  const line_case cases[] = {
      {"two more, stepped by both", "T01C0.8\nX1Y1\nR2X1Y2\n", 0, 0, "", "1:0.8 1,1 2,3 3,5"},
      {"stepped by X alone, then a hit by Y alone", "T01C0.8\nX1Y1\nR1X3\nY9\n", 0, 0, "",
       "1:0.8 1,1 4,1 4,9"},
      {"before any hole", "T01C0.8\nR2X1Y2\n", 0, 0,
       "drill_pass: bad coordinate format R2X1Y2\n\n", "1:0.8"},
      {"a count of none", "T01C0.8\nX1Y1\nR0X1\n", 0, 0,
       "drill_pass: bad coordinate format R0X1\n\n", "1:0.8 1,1"},
  };
  run_cases("repeat", std::begin(cases), std::end(cases));
}

TEST_F(DrillPass, HitsWithOneCoordinate) {
  const line_case cases[] = {
      {"X alone and Y alone", "T01C0.8\nX1Y2\nX5\nY7\nX9\n", 10, 20, "",
       "1:0.8 11,22 15,22 15,27 19,27"},
      {"after a G85 slot, from its end", "T01C0.8\nX1Y2G85X5Y6\nY9\n", 0, 0, "",
       "1:0.8 1,2-5,6 5,9"},
      {"a G85 end with one coordinate, from the start", "T01C0.8\nX1Y2G85X5\nX1Y2G85Y4\n", 0, 0,
       "", "1:0.8 1,2-5,2 1,2-1,4"},
      {"a G85 start with one coordinate", "T01C0.8\nX1Y2\nX3G85X5\n", 0, 0, "",
       "1:0.8 1,2 3,2-5,2"},
      {"after a routed slot", "T01C0.8\nG00X1Y2\nM15\nG01X5Y2\nM16\nG05\nY8\n", 0, 0, "",
       "1:0.8 1,2-5,2 5,8"},
      {"text after a lone X", "T01C0.8\nX1Y2\nX5Q7\n", 0, 0,
       "drill_pass: bad coordinate format X5Q7\n\n", "1:0.8 1,2"},
      {"a lone X with blanks after it", "T01C0.8\nX1Y2\nX5  \n", 0, 0, "", "1:0.8 1,2 5,2"},
      {"a G85 without its end", "T01C0.8\nX1Y2G85\n", 0, 0,
       "drill_pass: bad coordinate format X1Y2G85\n\n", "1:0.8"},
      {"text after a slot's end naming a coordinate", "T01C0.8\nX1Y2G85X5Y6X7\n", 0, 0,
       "drill_pass: bad coordinate format X1Y2G85X5Y6X7\n\n", "1:0.8"},
      {"a tool change after the words", "T01C0.8\nX1Y2T02\n", 0, 0,
       "drill_pass: bad coordinate format X1Y2T02\n\n", "1:0.8"},
      {"a G code after the words", "T01C0.8\nX1Y2G05\n", 0, 0,
       "drill_pass: bad coordinate format X1Y2G05\n\n", "1:0.8"},
  };
  run_cases("one-coordinate", std::begin(cases), std::end(cases));
}

// G85 slots and the routed slots of oval holes become slots of their tool, in file order
// among its holes, shifted like holes; any other route ends the pass.
TEST_F(DrillPass, Slots) {
  const std::string route = "G00X10Y20\nM15\nG01X30Y20\nM16\nG05\n";
  const line_case cases[] = {
      {"G85 slots among holes", "T01C0.8\nX1Y1\nX2Y2G85X3Y3\nX4Y4\nT02C1.0\nX5Y5G85X6Y6\n", 100,
       200, "", "1:0.8 101,201 102,202-103,203 104,204 | 2:1 105,205-106,206"},
      {"a routed slot", "T01C0.8\nX1Y1\n" + route + "X4Y4\n", 100, 0, "",
       "1:0.8 101,1 110,20-130,20 104,4"},
      {"two routed slots before one G05",
       "T01C0.8\nG00X1Y1\nM15\nG01X2Y1\nM17\nG00X5Y5\nM15\nG01X5Y9\nM16\nG05\n", 0, 0, "",
       "1:0.8 1,1-2,1 5,5-5,9"},
      {"comments inside a route", "T01C0.8\nG00X1Y1\n;down\nM15\nG01X2Y1\nM16\n; up\nM30\n", 0, 0,
       "", "1:0.8 1,1-2,1"},
      {"a routed slot in decimal millimetres",
       "METRIC\nT01C1.0\nG00X2.54Y0\nM15\nG01X5.08Y0\nM16\nG05\n", 0, 0, "",
       "1:0.0393701 100,0-200,0"},
      {"a route without a tool", "G00X1Y1\nM15\n", 0, 0,
       "drill_pass: no drill selected for line G00X1Y1\n\n", ""},
      {"a route of two cuts", "T01C0.8\nG00X1Y1\nM15\nG01X2Y1\nG01X2Y5\nM16\n", 0, 0,
       "drill_pass: unsupported statement G01X2Y5\n\n", "1:0.8 1,1-2,1"},
      {"an arc in a route", "T01C0.8\nG00X1Y1\nM15\nG03X2Y1I1J0\n", 0, 0,
       "drill_pass: unsupported statement G03X2Y1I1J0\n\n", "1:0.8"},
      {"a hit while routing", "T01C0.8\nG00X1Y1\nX5Y5\n", 0, 0,
       "drill_pass: unsupported statement X5Y5\n\n", "1:0.8"},
      {"a hit before G05", "T01C0.8\nG00X1Y1\nM15\nG01X2Y1\nM16\nX5Y5\n", 0, 0,
       "drill_pass: unsupported statement X5Y5\n\n", "1:0.8 1,1-2,1"},
      {"a file that ends down in the board", "T01C0.8\nG00X1Y1\nM15\n", 0, 0,
       "drill_pass: unsupported statement M15\n\n", "1:0.8"},
      {"a file that ends after the cut", "T01C0.8\nG00X1Y1\nM15\nG01X2Y1", 0, 0,
       "drill_pass: unsupported statement G01X2Y1\n", "1:0.8 1,1-2,1"},
      {"a slot end beyond the range", "T01C0.8\nX1Y1G85X2147483647Y1\n", 1, 0,
       "drill_pass: bad coordinate format X1Y1G85X2147483647Y1\n\n", "1:0.8"},
  };
  run_cases("slots", std::begin(cases), std::end(cases));
}

// A board's drill_format overrides every declaration of its file.
TEST_F(DrillPass, FormatDeclaredByTheJob) {
  struct job_case {
    const char* what;
    const char* file;
    std::vector<std::string> words;
    std::string messages;
    std::string table;
  };
  const job_case cases[] = {
      {"M72 file in 2.4", "M72\nT01C0.035\nX10000Y5000\n", {"drill_format", "2.4", "inch"}, "",
       "1:0.035 1000,500"},
      {"the file's units and digits are passed over",
       "M48\nMETRIC,TZ,000.000\n;FILE_FORMAT=3:3\nT01C0.0394\n%\nX012345Y001\n",
       {"drill_format", "2.4", "inch", "trailing"}, "", "1:0.0394 1234,100"},
      {"millimetre diameters", "T01C0.8\nX12700Y0\n", {"drill_format", "3.3", "mm"}, "",
       "1:0.0314961 500,0"},
      {"a decimal point in a file without a unit statement", "T01C0.8\nX1.5Y2\n",
       {"drill_format", "2.4", "inch"}, "", "1:0.8 1500,0"},
      {"an unreadable unit statement is passed over", "INCHES\nT01C0.8\nX10Y10\n",
       {"drill_format", "2.4", "inch"}, "", "1:0.8 1,1"},
      {"more digits than declared, trailing zeros omitted", "T01C0.8\nX1234567Y0\n",
       {"drill_format", "2.4", "inch", "trailing"},
       "drill_pass: bad coordinate format X1234567Y0\n\n", "1:0.8"},
  };
  int n = 0;
  for (const job_case& c : cases) {
    drill_job dj(dir_ / ("declared-" + std::to_string(n++)));
    board& b = dj.add_board("b", c.file);
    drill_format f;
    ASSERT_EQ(read_declared_format(c.words, &f), nullptr) << c.what;
    b.drill_declared = f;
    EXPECT_EQ(dj.pass(b), c.messages) << c.what;
    EXPECT_EQ(dj.table(), c.table) << c.what;
  }
}

// Holes must lie within the board's film box grown by half its longer side (here 1000 by 500,
// so -500..1500 by -500..1000), whether read by the default rule for undeclared digits or in a
// declared format; the message names the one to blame. The holes stay in the table, the
// message ends the run.
TEST_F(DrillPass, HolesMustFitTheBoardsFilms) {
  struct fit_case {
    const char* what;
    const char* file;
    bool films;  // the board's films hold coordinates
    enum { fits, undeclared, declared } fit;
  };
  const fit_case cases[] = {
      {"thousandths on the board", "T01C0.035\nX0Y0\nX1000Y500\n", true, fit_case::fits},
      {"at the grown box's corners", "T01C0.035\nX-500Y-500\nX1500Y1000\n", true, fit_case::fits},
      {"ten-thousandths read as thousandths", "M48\nINCH,TZ\nT01C0.035\n%\nX1000Y1000\nX10000Y5000\n",
       true, fit_case::undeclared},
      {"one beyond in Y", "T01C0.035\nX0Y1001\n", true, fit_case::undeclared},
      {"a slot's far end beyond", "T01C0.035\nX0Y0G85X1501Y0\n", true, fit_case::undeclared},
      {"a routed slot's start beyond", "T01C0.035\nG00X-501Y0\nM15\nG01X0Y0\nM16\nG05\n", true,
       fit_case::undeclared},
      {"millimetres without declared digits", "METRIC\nT01C0.9\nX254000Y0\n", true,
       fit_case::undeclared},
      {"declared digits, ten-thousandths as declared", ";FILE_FORMAT=2:4\nT01C0.035\nX10000Y5000\n",
       true, fit_case::fits},
      {"declared digits that put the holes off the board", ";FILE_FORMAT=2:4\nT01C0.035\nX100000Y0\n",
       true, fit_case::declared},
      {"decimal points on the board", "INCH\nT01C0.035\nX1.5Y0.0\n", true, fit_case::fits},
      {"decimal points off the board", "INCH\nT01C0.035\nX9.5Y0.0\n", true, fit_case::declared},
      {"an undeclared integer beside decimal values", "INCH\nT01C0.035\nX9.5Y0.0\nX5000Y0\n",
       true, fit_case::undeclared},
      {"films without coordinates: not checked", "T01C0.035\nX90000Y90000\n", false,
       fit_case::fits},
  };
  int n = 0;
  for (const fit_case& c : cases) {
    drill_job dj(dir_ / ("fit-" + std::to_string(n++)));
    board& b = dj.add_board("b", c.file);
    if (c.films) {
      b.box.xmin = 0;
      b.box.ymin = 0;
      b.box.xmax = 1000;
      b.box.ymax = 500;
    }
    const std::string holes = "drill_pass: holes of " + (dj.dir() / "b" / "b.drl").string() +
                              " lie outside the board's films; ";
    std::string expected = c.fit == fit_case::fits         ? ""
                           : c.fit == fit_case::undeclared ? holes + "declare the file's format with drill_format\n"
                                                           : holes + "check its format\n";
    EXPECT_EQ(dj.pass(b, 7000, 7000), expected) << c.what;
    EXPECT_NE(dj.table().find(','), std::string::npos) << c.what << ": the holes are gone";
  }
}
