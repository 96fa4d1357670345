// The panel drill file: tools ordered by diameter in the last slots, holes in placement
// order, the hole offset added as the holes are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/log.h"
#include "lengths/panel_format.h"
#include "job/model.h"
#include "panel_drill/drill_passes.h"
#include "paths/output_file.h"
#include "run/pass_context_of.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// A job in a directory of its own whose panel directory exists, as the assembly leaves it.
class panel_job {
 public:
  explicit panel_job(const fs::path& dir) : dir_(dir) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "panel");
    j->jobdir = dir_.string();
    j->set_output("panel");
  }
  ~panel_job() {
    discard_outputs();
    fs::remove_all(dir_);
  }

  // A board with a drill layer holding `contents`, or with no drill layer when null.
  board& add_board(const std::string& name, const char* contents) {
    j->boards.emplace_back(name);
    board& b = j->boards.back();
    if (!contents) {
      b.add_layer("top", "top.art");
      return b;
    }
    b.add_layer("drill", name + ".drl");
    fs::create_directories(dir_ / name);
    std::ofstream(dir_ / name / (name + ".drl"), std::ios::binary) << contents;
    return b;
  }

  void add_place(board& b, int xofs, int yofs) {
    j->places.emplace_back(static_cast<int>(j->places.size()) + 1);
    place& p = j->places.back();
    p.owner = j.get();
    p.board = &b;
    p.xofs = xofs * nm_per_mil;
    p.yofs = yofs * nm_per_mil;
  }

  panel_layer& panel() { return *j->panel_board.find_layer("drill"); }

  // Runs do_drills and puts its file in place; returns standard error.
  std::string write() {
    testing::internal::CaptureStderr();
    do_drills(pass_context_of(*j));
    std::string messages = testing::internal::GetCapturedStderr();
    commit_outputs();
    return messages;
  }

  fs::path drill_file() const { return dir_ / "panel" / "holes.drl"; }
  std::string drill_text() const { return file_text(drill_file()); }

  std::unique_ptr<job> j = std::make_unique<job>();

 private:
  fs::path dir_;
};

// Each test's jobs lie in directories below its scratch directory.
class DoDrills : public scratch_test {};

}  // namespace

// n tools scattered over the slots come out as T(100-n) to T99 in ascending diameter, each
// with its own holes in their order; the expected file is built from a plain sort.
TEST_F(DoDrills, SortLeavesTheToolsInTheLastSlots) {
  for (int n : {1, 2, 3, 7, 50, 98, 99}) {
    panel_job pj(dir_ / ("sort-" + std::to_string(n)));
    struct tool {
      float dia;
      int k;
    };
    std::vector<tool> tools;
    for (int k = 0; k < n; ++k) {
      int slot = 1 + (k * 37) % 99;  // 37 and 99 share no factor: distinct slots
      float dia = 0.1f + static_cast<float>((k * 53) % n) * 0.01f;
      drill& d = pj.panel().drills[slot];
      ASSERT_EQ(d.dia, 0.0f);
      d.dia = dia;
      d.hits = {{k, 10 * k}, {-k, 1}};
      tools.push_back({dia, k});
    }
    std::sort(tools.begin(), tools.end(),
              [](const tool& a, const tool& b) { return a.dia < b.dia; });
    std::string expected = "G90\n";
    char line[64];
    for (int i = 0; i < n; ++i) {
      const tool& t = tools[static_cast<size_t>(i)];
      std::snprintf(line, sizeof line, "T%02dC%.3f\nX%dY%d\nX%dY1\n", 100 - n + i,
                    static_cast<double>(t.dia), t.k, 10 * t.k, -t.k);
      expected += line;
    }
    expected += "T00\nM30\n";
    EXPECT_EQ(pj.write(), "") << n << " tools";
    EXPECT_EQ(pj.drill_text(), expected) << n << " tools";
  }
}

// Whole runs of the drill passes and the writer over small jobs.
TEST_F(DoDrills, WritesThePanelDrillFile) {
  struct placement {
    const char* board;
    int xofs, yofs;
  };
  struct job_case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> boards;  // name, drill file
    std::vector<placement> places;
    offset_pair hole_offset;
    std::string messages;
    std::string file;
  };
  const job_case cases[] = {
      {"no placements", {{"a", "T01C0.8\nX1Y1\n"}}, {}, {5, 5}, "", "G90\nT00\nM30\n"},
      {"two boards share a diameter under one tool",
       {{"a", "T01C0.800\nX100Y100\nX200Y100\n"},
        {"b", "T05C1.000\nX300Y300\nT06C0.800\nX400Y400\n"}},
       {{"a", 0, 0}, {"b", 5000, 0}},
       {0, 0},
       "",
       "G90\nT98C0.800\nX100Y100\nX200Y100\nX5400Y400\nT99C1.000\nX5300Y300\nT00\nM30\n"},
      {"the hole offset is added when writing",
       {{"a", "T01C0.8\nX100Y200\n"}},
       {{"a", 1000, 2000}},
       {50, -20},
       "",
       "G90\nT99C0.800\nX1150Y2180\nT00\nM30\n"},
      {"negative holes", {{"a", "T01C0.8\nX-100Y-250\n"}}, {{"a", 0, 0}}, {-1, 0}, "",
       "G90\nT99C0.800\nX-101Y-250\nT00\nM30\n"},
      {"a board placed twice: first placement first, other boards between",
       {{"a", "T01C0.8\nX1Y1\nX2Y2\nT02C1.0\nX3Y3\n"}, {"b", "T07C0.8\nX9Y9\n"}},
       {{"a", 0, 0}, {"b", 100, 0}, {"a", 1000, 500}},
       {0, 0},
       "",
       "G90\nT98C0.800\nX1Y1\nX2Y2\nX109Y9\nX1001Y501\nX1002Y502\nT99C1.000\nX3Y3\nX1003Y503\n"
       "T00\nM30\n"},
      {"a defined but unused tool is written",
       {{"a", "T01C0.8\nX1Y1\nT02C0.5\nT03C1.0\nX3Y3\nT04C2.0\n"}},
       {{"a", 0, 0}},
       {0, 0},
       "",
       "G90\nT96C0.500\nT97C0.800\nX1Y1\nT98C1.000\nX3Y3\nT99C2.000\nT00\nM30\n"},
      {"diameters alike in three decimals are two tools",
       {{"a", "T01C0.8\nX1Y1\nT02C0.8001\nX2Y2\n"}},
       {{"a", 0, 0}},
       {0, 0},
       "",
       "G90\nT98C0.800\nX1Y1\nT99C0.800\nX2Y2\nT00\nM30\n"},
      {"diameters rounded to three decimals",
       {{"a", "T01C0.0306\nX1Y1\nT02C0.12349\nX2Y2\nT03C0.9996\nX3Y3\n"}},
       {{"a", 0, 0}},
       {0, 0},
       "",
       "G90\nT97C0.031\nX1Y1\nT98C0.123\nX2Y2\nT99C1.000\nX3Y3\nT00\nM30\n"},
      {"a placed board without drill layer is reported, the others are read",
       {{"a", nullptr}, {"b", "T01C0.8\nX1Y1\n"}},
       {{"a", 0, 0}, {"b", 0, 0}},
       {0, 0},
       "no drill layer for board a\n",
       "G90\nT99C0.800\nX1Y1\nT00\nM30\n"},
      {"holes at the ends of the range: the eight digits of the films' 5.3",
       {{"a", "T01C0.8\nX99999900Y-99999900\n"}},
       {{"a", 0, 0}},
       {99, -99},
       "",
       "G90\nT99C0.800\nX99999999Y-99999999\nT00\nM30\n"},
  };
  int n = 0;
  for (const job_case& c : cases) {
    panel_job pj(dir_ / ("file-" + std::to_string(n++)));
    for (const auto& [name, contents] : c.boards) pj.add_board(name, contents);
    for (const placement& p : c.places) pj.add_place(*pj.j->find_board(p.board), p.xofs, p.yofs);
    pj.j->hole_offset = {c.hole_offset.x * nm_per_mil, c.hole_offset.y * nm_per_mil};  // thousandths
    EXPECT_EQ(pj.write(), c.messages) << c.what;
    EXPECT_EQ(pj.drill_text(), c.file) << c.what;
  }
}

// A hole that the hole offset pushes out of the 32-bit range is reported, whichever side,
// and no drill file is put in place.
TEST_F(DoDrills, HoleOffsetBeyondTheRange) {
  struct row {
    const char* file;
    offset_pair hole_offset;
  };
  const row rows[] = {
      {"T01C0.8\nX5Y5\nX99999900Y0\n", {100, 0}},
      {"T01C0.8\nX5Y5\nX0Y99999999\n", {0, 1}},
      {"T01C0.8\nX5Y5\nX-99999900Y0\n", {-100, 0}},
      {"T01C0.8\nX5Y5\nX0Y-99999999\n", {0, -1}},
      {"T01C0.8\nX5Y5\nT02C1.0\nX99999999Y0\n", {1, 0}},  // in a later tool
  };
  int n = 0;
  for (const row& r : rows) {
    panel_job pj(dir_ / ("range-" + std::to_string(n++)));
    pj.add_place(pj.add_board("a", r.file), 0, 0);
    pj.j->hole_offset = {r.hole_offset.x * nm_per_mil, r.hole_offset.y * nm_per_mil};  // thousandths
    testing::internal::CaptureStderr();
    do_drills(pass_context_of(*pj.j));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "do_drills: coordinate out of range\n")
        << r.file;
    discard_outputs();
    EXPECT_FALSE(fs::exists(pj.drill_file())) << r.file;
  }
}

// Slots stand among their tool's holes in the order they were added, both ends moved by the
// hole offset; drill_header puts the format header before G90 and changes nothing else.
TEST_F(DoDrills, WritesSlotsAmongHolesAndTheHeaderOnRequest) {
  for (bool header : {false, true}) {
    panel_job pj(dir_ / (header ? "header" : "plain"));
    drill& small = pj.panel().drills[7];
    small.dia = 0.5f;
    small.add_slot({-10, 20}, {30, 20});
    small.add_hole({1, 2});
    small.add_slot({5, 5}, {5, 50});
    small.add_slot({0, 0}, {1, 1});
    small.add_hole({3, 4});
    drill& large = pj.panel().drills[3];
    large.dia = 1.0f;
    large.add_hole({9, 9});
    pj.j->hole_offset = {100 * nm_per_mil, -10 * nm_per_mil};
    pj.j->drill_header = header;
    EXPECT_EQ(pj.write(), "");
    std::string expected = header ? "M48\n;FILE_FORMAT=3:3\nINCH,TZ,000.000\n%\n" : "";
    expected +=
        "G90\nT98C0.500\nX90Y10G85X130Y10\nX101Y-8\nX105Y-5G85X105Y40\nX100Y-10G85X101Y-9\n"
        "X103Y-6\nT99C1.000\nX109Y-1\nT00\nM30\n";
    EXPECT_EQ(pj.drill_text(), expected) << (header ? "with" : "without") << " header";
  }
}

// Tools with far more holes than one write takes, slots among them, come out whole and in
// order: nothing is lost or repeated where one batch of lines ends and the next begins.
TEST_F(DoDrills, WritesManyHolesWhole) {
  panel_job pj(dir_ / "many");
  drill& first = pj.panel().drills[5];
  first.dia = 0.02f;
  drill& second = pj.panel().drills[9];
  second.dia = 0.04f;
  std::string expected = "G90\nT98C0.020\n";
  std::string second_lines = "T99C0.040\n";
  char line[64];
  for (int i = 0; i < 30000; ++i) {
    if (i % 7 == 3) {
      first.add_slot({i, -i}, {i + 1, 1000000 + i});
      std::snprintf(line, sizeof line, "X%dY%dG85X%dY%d\n", i + 1, -i - 2, i + 2,
                    1000000 + i - 2);
    } else {
      first.add_hole({i, 12345678 - i});
      std::snprintf(line, sizeof line, "X%dY%d\n", i + 1, 12345678 - i - 2);
    }
    expected += line;
    second.add_hole({-i, i});
    std::snprintf(line, sizeof line, "X%dY%d\n", 1 - i, i - 2);
    second_lines += line;
  }
  expected += second_lines + "T00\nM30\n";
  ASSERT_GT(expected.size(), 4u * 64 * 1024);
  pj.j->hole_offset = {1 * nm_per_mil, -2 * nm_per_mil};
  EXPECT_EQ(pj.write(), "");
  std::string text = pj.drill_text();
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_TRUE(text == expected) << "the panel drill file differs from the holes written";
}

// Either end of a slot that the hole offset pushes out of the 32-bit range is an error.
TEST_F(DoDrills, SlotEndBeyondTheRange) {
  const hit ends[][2] = {{{99999952, 0}, {0, 0}}, {{0, 0}, {99999952, 0}}};
  int n = 0;
  for (const auto& e : ends) {
    panel_job pj(dir_ / ("slot-range-" + std::to_string(n++)));
    drill& d = pj.panel().drills[1];
    d.dia = 0.5f;
    d.add_slot(e[0], e[1]);
    pj.j->hole_offset = {48 * nm_per_mil, 0 * nm_per_mil};
    testing::internal::CaptureStderr();
    do_drills(pass_context_of(*pj.j));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "do_drills: coordinate out of range\n");
    discard_outputs();
    EXPECT_FALSE(fs::exists(pj.drill_file()));
  }
}

// With a panel_format line the file declares its format, every board's holes are converted
// exactly from the board's own format to the panel's unit and decimals (millimetres to inches
// to the nearest, inches to inches truncated), offsets and the hole offset from thousandths
// of an inch, diameters are kept as the boards gave them and shared where equal in the panel's
// unit, and a coordinate that needs more digits than the format has, or more than the 32 bits
// of the panel's holes, is refused.
TEST_F(DoDrills, WritesThePanelFormat) {
  // An inch board with decimal coordinates and a millimetre board with 3.3 digits; 0.0315 in
  // is 0.8001 mm exactly, 0.0393701 in 1.00000054 mm.
  const char* inch_board =
      "M48\nINCH\nT01C0.0315\nT02C0.02\n%\nT01\nX0.1Y0.25\nT02\nX0.0393701Y0\n";
  const char* mm_board =
      "M48\nMETRIC,TZ\nT01C0.8001\nT02C0.8\n%\nT01\nX2540Y-1270\nT02\nX1000Y0\n";
  struct row {
    const char* format;
    int second_xofs;  // where the millimetre board stands
    offset_pair hole_offset;
    std::string messages;
    std::string file;  // empty: no file is put in place
  };
  const row rows[] = {
      {"mm 4.6", 1000, {10, -5}, "",
       "M48\n;FILE_FORMAT=4:6\nMETRIC,TZ,0000.000000\n%\nG90\n"
       "T97C0.508000\nX1254001Y-127000\n"
       "T98C0.800000\nX26654000Y-127000\n"
       "T99C0.800100\nX2794000Y6223000\nX28194000Y-1397000\nT00\nM30\n"},
      {"inch 2.6", 1000, {10, -5}, "",
       "M48\n;FILE_FORMAT=2:6\nINCH,TZ,00.000000\n%\nG90\n"
       "T97C0.020000\nX49370Y-5000\n"
       "T98C0.031496\nX1049370Y-5000\n"
       "T99C0.031500\nX110000Y245000\nX1110000Y-55000\nT00\nM30\n"},
      {"inch 5.3", 1000, {0, 0}, "",
       "M48\n;FILE_FORMAT=5:3\nINCH,TZ,00000.000\n%\nG90\n"
       "T97C0.020\nX39Y0\nT98C0.031496\nX1039Y0\n"
       "T99C0.0315\nX100Y250\nX1100Y-50\nT00\nM30\n"},
      {"inch 2.6", 98900, {0, 0}, "", "M48\n;FILE_FORMAT=2:6\nINCH,TZ,00.000000\n%\nG90\n"
       "T97C0.020000\nX39370Y0\nT98C0.031496\nX98939370Y0\n"
       "T99C0.031500\nX100000Y250000\nX99000000Y-50000\nT00\nM30\n"},
      {"inch 2.6", 99900, {0, 0}, "do_drills: coordinate out of range\n", ""},
      {"inch 2.6", 0, {0, -99951}, "do_drills: coordinate out of range\n", ""},
      // The holes are kept in 32 bits: in millimetres of six decimals, 2147 mm at most.
      {"mm 4.6", 84400, {0, 0}, "", "M48\n;FILE_FORMAT=4:6\nMETRIC,TZ,0000.000000\n%\nG90\n"
       "T97C0.508000\nX1000001Y0\nT98C0.800000\nX2144760000Y0\n"
       "T99C0.800100\nX2540000Y6350000\nX2146300000Y-1270000\nT00\nM30\n"},
      {"mm 4.6", 84500, {0, 0}, "drill_pass: bad coordinate format X2540Y-1270\n", ""},
  };
  int n = 0;
  for (const row& r : rows) {
    panel_job pj(dir_ / ("format-" + std::to_string(n++)));
    std::string unit(r.format, std::string(r.format).find(' '));
    std::string digits(std::string(r.format).substr(unit.size() + 1));
    const std::string* bad = nullptr;
    pj.j->format = *read_panel_format(unit, digits, &bad);
    pj.add_place(pj.add_board("a", inch_board), 0, 0);
    pj.add_place(pj.add_board("b", mm_board), r.second_xofs, 0);
    pj.j->hole_offset = {r.hole_offset.x * nm_per_mil, r.hole_offset.y * nm_per_mil};  // thousandths
    if (r.file.empty()) {
      testing::internal::CaptureStderr();
      do_drills(pass_context_of(*pj.j));
      std::string messages = testing::internal::GetCapturedStderr();
      EXPECT_EQ(messages.substr(0, messages.find('\n') + 1), r.messages) << r.format;
      discard_outputs();
      EXPECT_FALSE(fs::exists(pj.drill_file())) << r.format << " " << r.second_xofs;
    } else {
      EXPECT_EQ(pj.write(), r.messages) << r.format << " " << r.second_xofs;
      EXPECT_EQ(pj.drill_text(), r.file) << r.format << " " << r.second_xofs;
    }
  }
}
