// The "where:" line after a message about a file's content: the line on which the offending
// line, block or statement begins, in the job file, a film or a drill file, whichever thread
// read the piece of the film that holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "job_child.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// Runs the job of `dir` in a child process, as the tool runs it, with `threads` threads and
// film pieces of `piece_bytes`; returns its standard error.
std::string run_job_in(const fs::path& dir, int threads, std::size_t piece_bytes) {
  fs::path err_path = dir / ".stderr";
  run_job_child(dir, err_path, threads, piece_bytes);
  std::string err = file_text(err_path);
  fs::remove_all(dir / "panel");
  fs::remove(err_path);
  return err;
}

class Where : public scratch_test {
 protected:
  void put(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // Two boards a and b, each with a top film and a drill file, placed apart.
  void two_boards(const std::string& b_film, const std::string& b_drill) {
    put("job.txt",
        "board a\nlayer top top.gbr\nlayer drill a.drl\n/board\n"
        "board b\nlayer top top.gbr\nlayer drill b.drl\n/board\n"
        "place a 0 0\nplace b 5000 0\n");
    put("a/top.gbr", good_film(0));
    put("a/a.drl", good_drill);
    put("b/top.gbr", b_film);
    put("b/b.drl", b_drill);
  }

  // A film of a one-inch square with `pads` flashes before it ends.
  static std::string good_film(int pads, const char* line_end = "\n") {
    std::string f = std::string("G04 a one-inch square*") + line_end + "%FSLAX24Y24*%" + line_end +
                    "%MOIN*%" + line_end + "%ADD10C,0.010*%" + line_end + "D10*" + line_end;
    for (int i = 0; i < pads; ++i)
      f += "X" + std::to_string(100 + i) + "Y5000D03*" + line_end;
    return f + "G01X0Y0D02*" + line_end + "X10000Y10000D01*" + line_end;
  }

  static constexpr const char* good_drill = "M48\nINCH\nT01C0.035\n%\nT01\nX100Y100\nM30\n";
};

}  // namespace

// A fault of the job file, on its first line and on a later one, in a board block too.
TEST_F(Where, JobFileLines) {
  struct row {
    const char* job;
    const char* err;
  } rows[] = {
      {"frobnicate\n", "load job: unrecognized command frobnicate\nwhere: job.txt:1\n"},
      {"% a comment\n\nboard a\n/board\nplace a 0.5 0\n",
       "load job: bad number 0.5 (a plain number is whole thousandths of an inch; write 0.5mm or 0.5in)\nwhere: job.txt:5\n"},
      {"board a\r\nlayer top\r\n/board\r\n", "add_board: missing argument for layer\nwhere: job.txt:2\n"},
  };
  for (const row& r : rows) {
    put("job.txt", r.job);
    EXPECT_EQ(run_job_in(dir_, 1, 0), r.err) << r.job;
  }
}

// A fault of the second board's film, on its first line, on a later one, and deep in a film
// read in many pieces on several threads: always the line of the film where its block begins.
TEST_F(Where, FilmLinesInEveryPieceOnEveryThread) {
  struct row {
    const char* why;
    std::string film;
    const char* err;
  } rows[] = {
      {"format statement on the first line", "%FSLIX24Y24*%\n%MOIN*%\nM02*\n",
       "unrecognized format statement FSLIX24Y24\nwhere: ./b/top.gbr:1 (board b)\n"},
      {"undefined aperture after 300 pads", good_film(300) + "D19*\nM02*\n",
       "do_translate: undefined aperture D19\nwhere: ./b/top.gbr:308 (board b)\n"},
      {"CR LF line ends", good_film(200, "\r\n") + "D19*\r\nM02*\r\n",
       "do_translate: undefined aperture D19\nwhere: ./b/top.gbr:208 (board b)\n"},
      {"lone CR line ends", good_film(200, "\r") + "D19*\rM02*\r",
       "do_translate: undefined aperture D19\nwhere: ./b/top.gbr:208 (board b)\n"},
      {"a block after line breaks of its own", good_film(250) + "\n\n\nG71*\nM02*\n",
       "do_translate: unsupported units G71\nwhere: ./b/top.gbr:261 (board b)\n"},
      {"a block over two lines", good_film(250) + "X1\nY2D19*\nM02*\n",
       "do_translate: undefined aperture D19\nwhere: ./b/top.gbr:258 (board b)\n"},
      {"a macro that cannot be converted, on the line of its name",
       "%FSLAX46Y46*MOMM*%\n\n%AMBAD*\n0 its vertex count a parameter*\n4,1,$1,0,0,1,0,1,1,0,0,0*%\n"
       "%ADD10BAD,3*%\nM02*\n",
       "film_pass1: can't convert macro BAD to inches\nwhere: ./b/top.gbr:3 (board b)\n"},
  };
  for (const row& r : rows) {
    two_boards(r.film, good_drill);
    for (int threads : {1, 4}) {
      for (std::size_t piece : {std::size_t{0}, std::size_t{97}})
        EXPECT_EQ(run_job_in(dir_, threads, piece), r.err)
            << r.why << ", " << threads << " threads, pieces of " << piece;
    }
  }
}

// A fault of the second board's drill file: its line; for the merge's own refusals the tool
// line; for the fit check the first hole outside.
TEST_F(Where, DrillLines) {
  struct row {
    const char* drill;
    const char* err;
  } rows[] = {
      {"Q\n", "drill_pass: unknown code Q\nwhere: ./b/b.drl:1 (board b)\n"},
      {"M48\nT01C0.035\n%\nT01\nX100Y100\nX1.5Y2\nM30\n",
       "drill_pass: bad coordinate format X1.5Y2\n\nwhere: ./b/b.drl:6 (board b)\n"},
      {"M48\nINCH\nT01C0.035\n%\nT02\nX100Y100\nM30\n",
       "drill_pass: undefined drill 2\nwhere: ./b/b.drl:5 (board b)\n"},
      {"M48\nINCH\nT01C0.035\n%\nT01\nX100Y100\nX90000Y100\nX95000Y100\nM30\n",
       "drill_pass: holes of ./b/b.drl lie outside the board's films; declare the file's format "
       "with drill_format\nwhere: ./b/b.drl:7 (board b)\n"},
      {"M48\nINCH\nT01C0.035\n%\nT01\nG00X100Y100\nM15\nG01X200Y100\n",
       "drill_pass: unsupported statement G01X200Y100\n\nwhere: ./b/b.drl:8 (board b)\n"},
  };
  for (const row& r : rows) {
    two_boards(good_film(3), r.drill);
    for (int threads : {1, 4}) EXPECT_EQ(run_job_in(dir_, threads, 0), r.err) << r.drill;
  }
}

// A file that cannot be opened or created says why.
TEST_F(Where, ReasonLines) {
  two_boards(good_film(3), good_drill);
  fs::remove(dir_ / "b" / "b.drl");
  EXPECT_EQ(run_job_in(dir_, 4, 0),
            "drill_pass: can't open ./b/b.drl\nreason: No such file or directory\n");
  fs::create_directories(dir_ / "b" / "b.drl");
  EXPECT_EQ(run_job_in(dir_, 4, 0), "drill_pass: can't open ./b/b.drl\nreason: Is a directory\n");
  fs::remove(dir_ / "b" / "b.drl");
  put("b/b.drl", good_drill);
  put("panel", "a file where the output directory should be");
  EXPECT_EQ(run_job_in(dir_, 4, 0), "Can't create ./panel/file.txt\nreason: Not a directory\n");
}
