// The drill pass read line by line: what each kind of line does to the panel tool table
// and which message it gives. Errors are not fatal here, so a pass ends or goes on as the
// tool would just before the process ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "driver/log.h"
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
    p.board = &b;
    p.xofs = xofs;
    p.yofs = yofs;
    testing::internal::CaptureStderr();
    j_->drill_pass(j_->panel_board, b, p);
    return testing::internal::GetCapturedStderr();
  }

  layer& panel() { return *j_->panel_board.find_layer("drill"); }
  const fs::path& dir() const { return dir_; }

  // The used slots of the panel table, "slot:diameter x,y x,y" joined by " | ".
  std::string table() {
    std::string text;
    for (int slot = 0; slot < drill_slots; ++slot) {
      const drill& d = panel().drills[slot];
      if (d.dia == 0 && d.hits.empty()) continue;
      char head[64];
      std::snprintf(head, sizeof head, "%s%d:%g", text.empty() ? "" : " | ", slot,
                    static_cast<double>(d.dia));
      text += head;
      for (const hit& h : d.hits) text += " " + std::to_string(h.x) + "," + std::to_string(h.y);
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
      {"a line holding only Y is reported and reading goes on", "T01C0.8\nY200\nX1Y2\n", 0, 0,
       "drill_pass: unknown code Y\n", "1:0.8 1,2"},
      {"an empty line reports its line end", "T01C0.8\n\nX1Y2\n", 0, 0,
       "drill_pass: unknown code \n\n", "1:0.8 1,2"},
      {"a line beginning with a blank", "T01C0.8\n X3Y4\nX1Y2\n", 0, 0,
       "drill_pass: unknown code  \n", "1:0.8 1,2"},
      {"format and version lines", "FMAT,2\nVER,1\nT01C0.8\nX1Y2\n", 0, 0,
       "drill_pass: unknown code F\ndrill_pass: unknown code V\n", "1:0.8 1,2"},
      {"a digit and a lower-case letter", "T01C0.8\n100200\nx1y2\nX1Y2\n", 0, 0,
       "drill_pass: unknown code 1\ndrill_pass: unknown code x\n", "1:0.8 1,2"},
      {"the byte 0x1A is an ordinary byte, not the end of the file",
       "T01C0.8\n\x1a\nX1Y2\n", 0, 0, "drill_pass: unknown code \x1a\n", "1:0.8 1,2"},
      {"METRIC ends the pass", "M48\nT01C0.8\nX1Y2\nMETRIC,TZ\nX5Y6\n", 0, 0,
       "drill_pass: unsupported units METRIC,TZ\n\n", "1:0.8 1,2"},
      {"M71 ends the pass", "M71\nT01C0.8\nX1Y2\n", 0, 0,
       "drill_pass: unsupported units M71\n\n", ""},
      {"M72 (inch) is an ignored M code", "M72\nT01C0.8\nX1Y2\n", 0, 0, "", "1:0.8 1,2"},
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
      {"C must follow the number: a selection of tool 1",
       "T01C0.8\nT02C1.0\nT01F200S50C0.8\nX7Y7\n", 0, 0, "", "1:0.8 7,7 | 2:1"},
      {"an undefined tool 1 selected by T01F200S50C0.8", "T01F200S50C0.8\nX7Y7\n", 0, 0,
       "drill_pass: undefined drill 1\n", "1:0.016 7,7"},
      {"two characters of T123C0.5 are read: tool 12", "T12C0.9\nT01C0.8\nT123C0.5\nX1Y1\n", 0,
       0, "", "1:0.8 | 12:0.9 1,1"},
      {"T123C0.5 without a tool 12", "T123C0.5\nX1Y1\n", 0, 0,
       "drill_pass: undefined drill 12\n", "12:0.016 1,1"},
      {"T0 selects the undefined tool 0", "T0\nX1Y1\n", 0, 0, "drill_pass: undefined drill 0\n",
       "1:0.016 1,1"},
      {"a blank before the number and before the diameter", "T 7C 0.5\nX1Y1\n", 0, 0, "",
       "7:0.5 1,1"},
      {"a second definition maps the number again", "T01C0.8\nT01C1.0\nX1Y1\nT01\nX2Y2\n", 0, 0,
       "", "1:0.8 | 2:1 1,1 2,2"},
      {"a defined but unused tool keeps its slot", "T03C0.5\nT01C0.8\nX1Y1\n", 0, 0, "",
       "1:0.8 1,1 | 3:0.5"},
  };
  run_cases("tool-lines", std::begin(cases), std::end(cases));
}

// Tool lines that end the pass: numbers outside 1..99 in a definition, diameters not
// above 0, negative selections and lines that fit no pattern.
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
      {"decimal points", "T01C0.8\nX1.5Y2.0\nX2Y2\n", 0, 0,
       "drill_pass: bad coordinate format X1.5Y2.0\n\n", "1:0.8"},
      {"X alone", "T01C0.8\nX100\nX2Y2\n", 0, 0, "drill_pass: bad coordinate format X100\n\n",
       "1:0.8"},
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
  EXPECT_EQ(dj.pass(b), "drill_pass: can't open " + (dj.dir() / "b" / "b.drl").string() + "\n");
  EXPECT_EQ(dj.table(), "");
  fs::create_directory(dj.dir() / "b" / "b.drl");
  EXPECT_EQ(dj.pass(b), "drill_pass: can't open " + (dj.dir() / "b" / "b.drl").string() + "\n");
}
