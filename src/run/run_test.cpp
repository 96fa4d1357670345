#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "film/aperture.h"
#include "gerber/block_reader.h"
#include "job/model.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

const char* const good_film =
    "G04 a one-aperture film*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.010*%\nD10*\nG01X100Y200D02*\nM02*\n";
const char* const good_drill = "; one hole\nM48\nINCH\nT01C0.035\n%\nT01\nX100Y200\nM30\n";

// Each test works in its own scratch directory, which is the working directory.
class JobRun : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    macro_defs.clear();
    reset_param_mode();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    scratch_test::TearDown();
  }

  // Loads the job text as the job file "./job.txt" would be loaded.
  void load(const std::string& text) {
    the_job_.jobdir = ".";
    std::istringstream in(text);
    the_job_.read(in);
  }
  // Runs the job; returns standard error.
  std::string run() {
    testing::internal::CaptureStderr();
    the_job_.run();
    return testing::internal::GetCapturedStderr();
  }

  job the_job_;
};

// Only the trace lines that show the order of the steps.
std::vector<std::string> steps(const std::string& trace) {
  const char* const kept[] = {"scanning board", "scanning layer", "job::assemble called",
                              "build_path: can't stat", "placing board", "film_pass2 layer",
                              "drills for board"};
  std::vector<std::string> lines;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    for (const char* prefix : kept)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

}  // namespace

// Every defined board is scanned first, except its drill layer; then the output directory;
// then top and bottom, pass 1 per placement before pass 2; the drills last.
TEST_F(JobRun, ScansEveryBoardThenAssemblesInOrder) {
  for (const char* f : {"a/top.gbr", "a/silk.gbr", "a/bottom.gbr", "c/top.gbr", "c/bot.gbr"})
    write_file(f, good_film);
  write_file("a/a.drl", good_drill);
  write_file("c/c.drl", good_drill);
  load("board a\nlayer top top.gbr\nlayer silk silk.gbr\nlayer drill a.drl\n"
       "layer bottom bottom.gbr\n/board\n"
       "board b\nlayer drill missing.drl\n/board\n"
       "board c\nlayer bottom bot.gbr\nlayer top top.gbr\nlayer drill c.drl\n/board\n"
       "place a 0 0 0\nplace c 5 6 7\nplace a 100 -20 1\n");
  set_tracing(1);
  const int errors_before = error_count();
  std::string err = run();
  const std::vector<std::string> expected = {
      "scanning board a",
      "scanning layer top",
      "scanning layer silk",
      "scanning layer bottom",
      "scanning board b",
      "scanning board c",
      "scanning layer bottom",
      "scanning layer top",
      "job::assemble called",
      "build_path: can't stat ./panel",
      "placing board a at 0,0 (0) on layer top",
      "placing board c at 5,6 (7) on layer top",
      "placing board a at 100,-20 (1) on layer top",
      "film_pass2 layer=top",
      "placing board a at 0,0 (0) on layer bottom",
      "placing board c at 5,6 (7) on layer bottom",
      "placing board a at 100,-20 (1) on layer bottom",
      "film_pass2 layer=bottom",
      "drills for board a at 0,0 (0)",
      "drills for board c at 5,6 (7)",
      "drills for board a at 100,-20 (1)",
  };
  EXPECT_EQ(steps(err), expected);
  EXPECT_EQ(error_count(), errors_before) << err;
  EXPECT_EQ(file_text("panel/file.txt"), "output panel panel\n");
  for (const char* f : {"panel/top.gbr", "panel/bottom.gbr", "panel/holes.drl"})
    EXPECT_TRUE(fs::is_regular_file(f)) << f;
}

// Where errors are not fatal, an error in a pass still keeps the previous panel.
TEST_F(JobRun, ErrorInAPassKeepsThePreviousPanel) {
  const std::string bad_film = "G04 no shape*\n%ADD11*%\nM02*\n";
  struct row {
    const char* why;
    std::string second_top, second_bottom, second_drill;
    std::string error;
  };
  const row rows[] = {
      {"bad aperture in the top film", bad_film, good_film, good_drill,
       "unrecognized apperture definition ADD11\nwhere: ./b/top.gbr:2 (board b)\n"},
      {"bad aperture in the bottom film", good_film, bad_film, good_drill,
       "unrecognized apperture definition ADD11\nwhere: ./b/bottom.gbr:2 (board b)\n"},
      {"bad drill coordinate", good_film, good_film, "M48\nT01C0.035\n%\nT01\nX1000Q5\nM30\n",
       "drill_pass: bad coordinate format X1000Q5\n\nwhere: ./b/b.drl:5 (board b)\n"},
  };
  const char* const old_files[] = {"panel/file.txt", "panel/top.gbr", "panel/bottom.gbr",
                                   "panel/holes.drl"};
  for (const row& r : rows) {
    for (const char* f : old_files) write_file(f, std::string("previous ") + f + "\n");
    for (const char* f : {"a/top.gbr", "a/bottom.gbr"}) write_file(f, good_film);
    write_file("a/a.drl", good_drill);
    write_file("b/top.gbr", r.second_top);
    write_file("b/bottom.gbr", r.second_bottom);
    write_file("b/b.drl", r.second_drill);
    the_job_ = job();
    macro_defs.clear();
    load("board a\nlayer top top.gbr\nlayer bottom bottom.gbr\nlayer drill a.drl\n/board\n"
         "board b\nlayer top top.gbr\nlayer bottom bottom.gbr\nlayer drill b.drl\n/board\n"
         "place a 0 0 0\nplace b 2000 0 0\n");
    const int errors_before = error_count();
    EXPECT_EQ(run(), r.error) << r.why;
    EXPECT_EQ(error_count(), errors_before + 1) << r.why;
    for (const char* f : old_files)
      EXPECT_EQ(file_text(f), std::string("previous ") + f + "\n") << r.why << ": " << f;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      EXPECT_NE(e.path().extension(), ".tmp") << r.why << ": " << e.path();
  }
}

// Where errors are not fatal, a marker file that cannot be made stops the run before any pass.
TEST_F(JobRun, UnmadeMarkerFileStopsBeforeThePasses) {
  write_file("a/top.gbr", good_film);
  write_file("a/a.drl", good_drill);
  write_file("plain", "a plain file where the output directory's parent should be\n");
  fs::create_directories("panel/file.txt/inside");
  struct row {
    const char* output;
    std::string error;
    const char* output_dir;
  };
  const row rows[] = {
      {"plain/panel",
       "build_path: can't make dir ./plain/panel\nreason: Not a directory\n"
       "Can't create ./plain/panel/file.txt\n",
       "plain/panel"},
      {"rev./panel",
       "build_path: can't make dir ./rev./panel\nreason: No such file or directory\n"
       "Can't create ./rev./panel/file.txt\n",
       "rev./panel"},
      {"panel", "Can't create ./panel/file.txt\nreason: Is a directory\n", "panel"},
      // No directory to lock: the marker's message, as where the directory stands in its way.
      {"rev.", "Can't create ./rev./file.txt\nreason: No such file or directory\n", "rev."},
      {"plain", "Can't create ./plain/file.txt\nreason: Not a directory\n", "plain"},
  };
  for (const row& r : rows) {
    the_job_ = job();
    load(std::string("board a\nlayer top top.gbr\nlayer drill a.drl\n/board\nplace a 0 0 0\n"
                     "output ") + r.output + "\n");
    set_tracing(1);
    std::string err = run();
    set_tracing(0);
    // The error lines, and no trace of any pass after them.
    std::string errors;
    std::istringstream lines(err);
    std::string line;
    bool after_error = false;
    while (std::getline(lines, line)) {
      bool is_error = line.rfind("build_path: can't make", 0) == 0 ||
                      line.rfind("Can't", 0) == 0 || line.rfind("reason: ", 0) == 0;
      if (is_error) errors += line + "\n";
      if (after_error && !is_error) ADD_FAILURE() << r.output << ": traced after the error: " << line;
      after_error = after_error || is_error;
    }
    EXPECT_EQ(errors, r.error) << r.output;
    EXPECT_FALSE(fs::exists(std::string(r.output_dir) + "/top.gbr")) << r.output;
    EXPECT_FALSE(fs::exists(std::string(r.output_dir) + "/top.gbr.tmp")) << r.output;
    EXPECT_FALSE(fs::exists(std::string(r.output_dir) + "/file.txt.tmp")) << r.output;
  }
  EXPECT_TRUE(fs::is_regular_file("plain"));
  EXPECT_TRUE(fs::is_directory("panel/file.txt/inside"));
}

// A run killed midway left its temporaries; the next run removes them, also when it ends at
// its first error before it writes a film, and leaves other files that end in .tmp alone.
TEST_F(JobRun, TemporariesOfAKilledRunAreRemoved) {
  const char* const left[] = {"panel/file.txt.tmp", "panel/top.gbr.tmp", "panel/bottom.gbr.tmp",
                              "panel/holes.drl.tmp"};
  for (bool fails : {false, true}) {
    write_file("panel/file.txt", "output panel panel\n");
    write_file("panel/top.gbr", "previous top\n");
    for (const char* f : left) write_file(f, "half written by a killed run");
    write_file("panel/notes.tmp", "the user's notes\n");
    write_file("a/top.gbr", fails ? "G04 no shape*\n%ADD11*%\nM02*\n" : good_film);
    write_file("a/a.drl", good_drill);
    the_job_ = job();
    macro_defs.clear();
    load("board a\nlayer top top.gbr\nlayer drill a.drl\n/board\nplace a 0 0 0\n");
    if (fails) {
      EXPECT_EXIT(
          {
            set_fatal_errors(1);
            the_job_.run();
            std::exit(0);
          },
          testing::ExitedWithCode(1),
          "^unrecognized apperture definition ADD11\nwhere: \\./a/top\\.gbr:2 \\(board a\\)\n$");
      EXPECT_EQ(file_text("panel/top.gbr"), "previous top\n");
    } else {
      EXPECT_EQ(run(), "");
      EXPECT_NE(file_text("panel/top.gbr"), "previous top\n");
    }
    for (const char* f : left) EXPECT_FALSE(fs::exists(f)) << fails << ": " << f;
    EXPECT_EQ(file_text("panel/notes.tmp"), "the user's notes\n") << fails;
  }
}

// A layer file that stands where a panel file's temporary goes would be overwritten, or
// removed as a stale temporary: the run refuses it before anything is written. Final names
// are compared first.
TEST_F(JobRun, LayerFileNamedLikeATemporaryIsRefused) {
  struct row {
    const char* layers;
    std::string error;
  };
  const row rows[] = {
      {"layer top top.gbr.tmp\n", "assemble: output ./panel/top.gbr.tmp is a layer file of board panel\n"},
      {"layer notes file.txt.tmp\n",
       "assemble: output ./panel/file.txt.tmp is a layer file of board panel\n"},
      {"layer top top.gbr.tmp\nlayer bottom bottom.gbr\n",
       "assemble: output ./panel/bottom.gbr is a layer file of board panel\n"},
  };
  for (const row& r : rows) {
    for (const char* f : {"panel/top.gbr.tmp", "panel/file.txt.tmp", "panel/bottom.gbr"})
      write_file(f, good_film);
    write_file("panel/p.drl", good_drill);
    the_job_ = job();
    macro_defs.clear();
    load(std::string("board panel\n") + r.layers + "layer drill p.drl\n/board\nplace panel 0 0 0\n");
    const int errors_before = error_count();
    EXPECT_EQ(run(), r.error) << r.layers;
    EXPECT_EQ(error_count(), errors_before + 1) << r.layers;
    for (const char* f : {"panel/top.gbr.tmp", "panel/file.txt.tmp", "panel/bottom.gbr"})
      EXPECT_EQ(file_text(f), good_film) << r.layers << ": " << f;
    EXPECT_FALSE(fs::exists("panel/file.txt")) << r.layers;
  }
}
