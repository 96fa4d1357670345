#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "base/log.h"
#include "job/model.h"
#include "lengths/coordinate_precision.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a directory of its own, since the saved file lands in the current one.
class Writer : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    previous_ = fs::current_path();
    fs::create_directories(dir_ / "jobs");
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    scratch_test::TearDown();
  }

  // Loads `text` as the job file jobs/NAME into `j`; returns what the load printed.
  std::string load(job& j, const std::string& text, const std::string& name = "jobs/in.job") {
    std::ofstream(name, std::ios::binary) << text;
    testing::internal::CaptureStderr();
    j.load(name);
    return testing::internal::GetCapturedStderr();
  }

  fs::path previous_;
};

// What the saved file holds for jobs read from job texts.
TEST_F(Writer, SavesTheJobInJobFileForm) {
  struct row {
    const char* why;
    std::string text;
    std::string saved;
  };
  const row rows[] = {
      {"the worked example",
       "output p1\nboard cpu cam\nlayer top top.gbr\nlayer drill cpu.drl\n/board\n"
       "place cpu 100 200 1\n",
       "output p1\nboard cpu cam\nlayer top top.gbr\nlayer drill cpu.drl\n/board\n"
       "place cpu 100 200 1\n"},
      {"no output line gives output panel; no source gives unknown",
       "board a\n/board\n", "output panel\nboard a unknown\n/board\n"},
      {"empty job file", "", "output panel\n"},
      {"comments, blank lines and offsets are not kept",
       "% c\n\n  \npanel_offset 1 2\nhole_offset 3 4\noutput o\n% end\n", "output o\n"},
      {"mixed order comes back grouped",
       "board a s\n/board\nplace a -1 -2 -3\n\noutput late\nhole_offset 5 5\n"
       "panel_offset 6 6\nboard b t\nlayer x y\n/board\nplace b 2147483647 -2147483648 0\n",
       "output late\nboard a s\n/board\nboard b t\nlayer x y\n/board\nplace a -1 -2 -3\n"
       "place b 2147483647 -2147483648 0\n"},
      {"names with blanks are written without quotes",
       "board \"my board\" \"a lab\"\nlayer top \"t 1.gbr\"\n/board\nplace \"my board\" 1 2 3\n",
       "output panel\nboard my board a lab\nlayer top t 1.gbr\n/board\n"
       "place my board 1 2 3\n"},
      {"origin lines come back after the layers of their block, map after the output",
       "board a s\norigin corner\nlayer top t\n/board\nboard b s\nlayer top t\norigin file\n"
       "/board\nboard c s\n/board\nmap\noutput o\n",
       "output o\nmap\nboard a s\nlayer top t\norigin corner\n/board\nboard b s\n"
       "layer top t\norigin file\n/board\nboard c s\n/board\n"},
      {"lengths of whole thousandths are written in thousandths, a left-out fourth number as 0",
       "board a\n/board\nplace a 25.4mm -0\nplace a 1.5in 1\n",
       "output panel\nboard a unknown\n/board\nplace a 1000 0 0\nplace a 1500 1 0\n"},
      {"other lengths exactly, in millimetres",
       "board a\n/board\nplace a 55mm -3.2mm\nplace a 0.0005in 1\n",
       "output panel\nboard a unknown\n/board\nplace a 55mm -3.2mm 0\nplace a 0.0127mm 1 0\n"},
      {"the units line first; lengths as plain numbers in its unit where it holds them",
       "units mm\nall_layers\nframe 2.5 gap 2\ntabs 3\nmill 2\nmouse_bites 0.5 0.8\n"
       "board a\n/board\nplace a 55 0.001in 1in\n",
       "output panel\nunits mm\nall_layers\nframe 2.5 gap 2\ntabs 3\nmill 2\n"
       "mouse_bites 0.5 0.8\nboard a unknown\n/board\nplace a 55 0.0254 25.4\n"},
      {"inches",
       "units in\nboard a\n/board\nplace a 1.5 25.4mm 1mm\n",
       "output panel\nunits in\nboard a unknown\n/board\nplace a 1.5 1 1mm\n"},
      {"a grid line comes back as given, once, where its copies stand among the place lines",
       "board a\n/board\nplace a 1 2 3\n  grid\ta 3 2  at 10 20 space 15\n"
       "grid \"a\" 1 1 at +0 0\r\nplace a 4 5 6\n",
       "output panel\nboard a unknown\n/board\nplace a 1 2 3\n  grid\ta 3 2  at 10 20 space 15\n"
       "grid \"a\" 1 1 at +0 0\nplace a 4 5 6\n"},
      {"drill_header, and drill_format after the board's layers",
       "board a\ndrill_format 2:4 inch\nlayer drill a.drl\n/board\ndrill_header\n"
       "board b\ndrill_format 3.3 mm trailing\n/board\n",
       "output panel\ndrill_header\nboard a unknown\nlayer drill a.drl\n"
       "drill_format 2.4 inch leading\n/board\nboard b unknown\ndrill_format 3.3 mm trailing\n"
       "/board\n"},
      {"placement layers come back in their order, placement_units before drill_format",
       "board a\nlayer placement a.mnt\ndrill_format 2:4 inch\nplacement_units mil\n"
       "layer placement a.mnb\n/board\nboard b\nplacement_units in\n/board\n"
       "board c\nplacement_units mm\n/board\n",
       "output panel\nboard a unknown\nlayer placement a.mnt\nlayer placement a.mnb\n"
       "placement_units mil\ndrill_format 2.4 inch leading\n/board\nboard b unknown\n"
       "placement_units in\n/board\nboard c unknown\nplacement_units mm\n/board\n"},
      {"a rotation comes back after the third number, a comment after the numbers does not",
       "board a\n/board\nplace a 1 2 3 rotate 90 % turned\nplace a 4 5 6 rotate 0\n"
       "place a 7 8 9 %more words\n",
       "output panel\nboard a unknown\n/board\nplace a 1 2 3 rotate 90\nplace a 4 5 6 rotate 0\n"
       "place a 7 8 9\n"},
      {"all_layers after drill_header; drill files given twice come back in their order",
       "all_layers\nboard a\nlayer drill v.drl\nlayer npth m.drl\nlayer drill c.drl\n/board\n"
       "drill_header\n",
       "output panel\ndrill_header\nall_layers\nboard a unknown\nlayer drill v.drl\n"
       "layer npth m.drl\nlayer drill c.drl\n/board\n"},
      {"tab and no_tab lines after the layers of their block, lengths in thousandths",
       "all_layers\nframe 100 gap 100\ntabs 50\n"
       "board a\nno_tab top 0 1in\ntab left 300\nlayer top t\ntab bottom 2.54mm 100\n/board\n",
       "output panel\nall_layers\nframe 100 gap 100\ntabs 50\nboard a unknown\nlayer top t\ntab left 300\ntab bottom 100 100\n"
       "no_tab top 0 1000\n/board\n"},
      {"text lines after the frame's, every clause written, lengths in thousandths",
       "all_layers\nframe 100\ntext \"lot ${date}\" size 1mm\ntext B at upper right on bottom\n",
       "output panel\nall_layers\nframe 100\ntext \"lot ${date}\" on top_silk size 39\n"
       "text \"B\" on bottom at upper right size 50\n"},
      {"picture after map, whichever comes first in the job",
       "picture\nall_layers\nmap\n",
       "output panel\nmap\npicture\nall_layers\n"},
      {"clearance lines after the tab lines: the limits in the order of their kinds, then off "
       "and strict",
       "units mm\nclearance strict\nclearance marks 2\nclearance vscore 0.5\nclearance off\n"
       "clearance vscore 0.45\nframe 5 gap 3\ntabs 3\n",
       "output panel\nunits mm\nall_layers\nframe 5 gap 3\ntabs 3\nclearance vscore 0.45\n"
       "clearance marks 2\nclearance off\nclearance strict\n"},
      {"panel_format after all_layers, in its own words",
       "panel_format  mm 4.6\nall_layers\n",
       "output panel\nall_layers\npanel_format mm 4.6\n"},
  };
  for (const row& r : rows) {
    job j;
    EXPECT_EQ(load(j, r.text), "") << r.why;
    j.save("saved.txt");
    EXPECT_EQ(file_text("saved.txt"), r.saved) << r.why;
  }
}

// Reading the saved file back gives the same model, except for the offsets.
TEST_F(Writer, SavedFileReadsBackIntoTheSameJob) {
  job first;
  ASSERT_EQ(load(first, "% demo\noutput demo\nboard alpha acme\nlayer top alpha.top\n"
                        "layer bottom alpha.bot\nlayer drill alpha.drl\n/board\nboard beta\n"
                        "layer top beta.top\norigin corner\n/board\nboard alpha again\n"
                        "origin file\n/board\nmap\n"
                        "place alpha 0 0 0\nplace beta 900 -5 7\nplace alpha 1 2 3\n"
                        "place alpha 5 6 7 rotate 270\nplace beta 8 9 1 rotate 0\n"
                        "hole_offset 10 10\npanel_offset 3 4\ndrill_header\n"
                        "board gamma\ndrill_format 2.5 mm trailing\n/board\n"
                        "board delta\nfrom \"../fab/rev 2\"\nlayer top d.gtl\n/board\n"
                        "grid beta 2 3 at 5 -5 space 1 2\nplace beta 8 9 10\n"),
            "");
  first.save("anything.job");
  job second;
  testing::internal::CaptureStderr();
  second.load("saved.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  EXPECT_EQ(second.output_name, "demo");
  ASSERT_EQ(second.boards.size(), first.boards.size());
  for (size_t i = 0; i < first.boards.size(); ++i) {
    const board& a = first.boards[i];
    const board& b = second.boards[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.source, a.source);
    EXPECT_EQ(b.origin, a.origin) << a.name;
    EXPECT_EQ(b.drill_declared, a.drill_declared) << a.name;
    EXPECT_EQ(b.from, a.from) << a.name;
    ASSERT_EQ(b.layers.size(), a.layers.size()) << a.name;
    for (size_t k = 0; k < a.layers.size(); ++k) {
      EXPECT_EQ(b.layers[k].name, a.layers[k].name);
      EXPECT_EQ(b.layers[k].file, a.layers[k].file);
    }
  }
  EXPECT_EQ(second.boards[1].source, "unknown");
  EXPECT_EQ(second.boards[0].origin, std::nullopt);
  EXPECT_EQ(second.boards[1].origin, board_origin::corner);
  EXPECT_EQ(second.want_map, true);
  EXPECT_TRUE(second.drill_header);
  EXPECT_TRUE(second.boards[3].drill_declared.has_value());
  EXPECT_EQ(second.boards[4].from, "../fab/rev 2");  // quoted, as it holds a blank
  ASSERT_EQ(second.places.size(), first.places.size());
  for (size_t i = 0; i < first.places.size(); ++i) {
    const place& a = first.places[i];
    const place& b = second.places[i];
    EXPECT_EQ(b.seq, a.seq);
    // The boards' index in their job; a deque's elements need not lie in one block.
    auto index = [](const job& j, const board* bp) {
      for (std::size_t k = 0; k < j.boards.size(); ++k)
        if (&j.boards[k] == bp) return k;
      return j.boards.size();
    };
    EXPECT_EQ(index(second, b.board), index(first, a.board)) << "same board index";
    EXPECT_EQ(b.xofs, a.xofs);
    EXPECT_EQ(b.yofs, a.yofs);
    EXPECT_EQ(b.extra, a.extra);
    EXPECT_EQ(b.grid == nullptr, a.grid == nullptr);
    EXPECT_EQ(b.column, a.column);
    EXPECT_EQ(b.row, a.row);
    EXPECT_EQ(b.quarter_turns, a.quarter_turns);
    EXPECT_EQ(b.rotation_given, a.rotation_given);
  }
  ASSERT_EQ(second.grids.size(), 1u);
  EXPECT_EQ(second.grids[0].text, first.grids[0].text);
  EXPECT_EQ(second.places.size(), 12u) << "five place lines, six copies, one place line";
  EXPECT_EQ(second.places[3].quarter_turns, 3);
  EXPECT_TRUE(second.places[4].rotation_given);
  EXPECT_EQ(second.hole_offset.x, 0);
  EXPECT_EQ(second.hole_offset.y, 0);
  EXPECT_EQ(second.panel_offset.x, 0);
  EXPECT_EQ(second.panel_offset.y, 0);
}

TEST_F(Writer, SavesToSavedTxtWhateverTheName) {
  std::ofstream("x.job") << "keep me\n";
  job j;
  load(j, "output q\n");
  j.save("x.job");
  EXPECT_EQ(file_text("saved.txt"), "output q\n");
  EXPECT_EQ(file_text("x.job"), "keep me\n");
  j.save("jobs/none/deep.job");
  EXPECT_FALSE(fs::exists("jobs/none"));
}

// A format that the run chose for a whole-board panel is no line of the job: the saved job
// chooses it again when it runs; a "panel_format" line is written back.
TEST_F(Writer, LeavesOutTheFormatTheRunChose) {
  job j;
  load(j, "output q\nall_layers\n");
  coordinate_precision kicad;
  kicad.add_coordinate(19000, 6, length_unit::mm);
  j.format = *exact_panel_format(kicad);
  j.save("saved.txt");
  EXPECT_EQ(file_text("saved.txt"), "output q\nall_layers\n");
  j.format.chosen = false;
  j.save("saved.txt");
  EXPECT_EQ(file_text("saved.txt"), "output q\nall_layers\npanel_format mm 6.3\n");
}

// A job that was never loaded has no output; what is in its lists is still written.
TEST_F(Writer, NeverLoadedJobHasNoOutputLine) {
  job empty;
  std::ofstream("saved.txt") << "old contents\n";
  empty.save("saved.txt");
  EXPECT_EQ(file_text("saved.txt"), "");

  job built;
  built.boards.emplace_back("b");
  built.boards.back().source = "s";
  built.boards.back().add_layer("top", "t.gbr");
  built.places.emplace_back(1);
  built.places.back().board = &built.boards.back();
  built.places.back().xofs = -4 * nm_per_mil;
  built.save("saved.txt");
  EXPECT_EQ(file_text("saved.txt"), "board b s\nlayer top t.gbr\n/board\nplace b -4 0 0\n");
}

TEST_F(Writer, ReportsASavedFileThatCannotBeCreated) {
  fs::create_directories("saved.txt");
  job j;
  load(j, "output q\n");
  testing::internal::CaptureStderr();
  j.save("named.job");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "save job: can't create named.job\nreason: Is a directory\n");
  EXPECT_TRUE(fs::is_directory("saved.txt"));

  // The dump then has no saved file to read back and traces nothing of it.
  set_tracing(1);
  testing::internal::CaptureStderr();
  j.dump();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "job::save: filename=saved.txt\n\tjobdir=jobs\n\tjobfile=jobs/in.job\n"
            "save job: can't create saved.txt\nreason: Is a directory\n");
}

// The dump traces the save and then every saved line without its line feed.
TEST_F(Writer, DumpTracesTheSavedFile) {
  std::string long_name(6000, 'L');
  process_job() = job();  // whatever an earlier test in this process loaded
  ASSERT_EQ(load(process_job(), "output p1\nboard " + long_name + " cam\nlayer top top.gbr\n"
                                "/board\nplace " + long_name + " 100 200 1\n"),
            "");
  set_tracing(1);
  testing::internal::CaptureStderr();
  dump_job();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dump_job called\njob::save: filename=saved.txt\n\tjobdir=jobs\n"
            "\tjobfile=jobs/in.job\noutput p1\nboard " + long_name + " cam\nlayer top top.gbr\n"
            "/board\nplace " + long_name + " 100 200 1\n");
}

TEST_F(Writer, DumpWithoutTracingOnlyWritesTheFile) {
  job j;
  load(j, "board a\n/board\n");
  testing::internal::CaptureStderr();
  j.dump();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(file_text("saved.txt"), "output panel\nboard a unknown\n/board\n");
}

}  // namespace
