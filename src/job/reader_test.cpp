#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/log.h"
#include "cli/commands.h"
#include "job/model.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// What a job holds, one line per record, for comparing whole models in a table.
std::string describe(const job& j) {
  // Lengths as the job writer gives them: whole thousandths plain, others in millimetres.
  auto length = [&j](std::int64_t nm) { return length_word_text(nm, j.unit); };
  std::string s = "output " + j.output_name + " in " + j.output_dir + "\n";
  for (const board& b : j.boards) {
    s += "board " + b.name + " " + b.source + ":";
    for (const board_layer& l : b.layers) s += " " + l.name + "=" + l.file;
    if (b.origin) s += b.origin == board_origin::corner ? " origin=corner" : " origin=file";
    s += "\n";
  }
  for (const place& p : j.places)
    s += "place#" + std::to_string(p.seq) + " " + p.board->name + " " + length(p.xofs) + " " +
         length(p.yofs) + " " + length(p.extra) + "\n";
  s += "offsets " + length(j.panel_offset.x) + "," + length(j.panel_offset.y) + " " +
       length(j.hole_offset.x) + "," + length(j.hole_offset.y) + "\n";
  if (j.want_map) s += "map\n";
  return s;
}

// The outcome of reading a job text with errors not fatal.
struct outcome {
  std::string errors;
  bool thrown = false;
  std::string thrown_message;
};

outcome read_text(job& j, const std::string& text) {
  std::istringstream in(text);
  outcome o;
  testing::internal::CaptureStderr();
  try {
    j.read(in);
  } catch (const pkg_exception& e) {
    o.thrown = true;
    o.thrown_message = e.message;
  }
  o.errors = testing::internal::GetCapturedStderr();
  return o;
}

class Reader : public scratch_test {};

const char* const example_job =
    "% panel of three\n"
    "output demo\n"
    "board alpha acme\n"
    "layer top alpha.top\n"
    "layer bottom alpha.bot\n"
    "layer drill alpha.drl\n"
    "/board\n"
    "board beta\n"
    "layer top beta.top\n"
    "layer bottom beta.bot\n"
    "layer drill beta.drl\n"
    "/board\n"
    "place alpha 0 0 0\n"
    "place alpha 900 0 0\n"
    "place beta 0 700 0\n"
    "hole_offset 10 10\n";

TEST_F(Reader, LoadsTheExampleJobBesideItsFile) {
  std::string path = write_file("jobs/demo.job", example_job);
  job j;
  testing::internal::CaptureStderr();
  j.load(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::string jobdir = (dir_ / "jobs").string();
  EXPECT_EQ(j.jobfile, path);
  EXPECT_EQ(j.jobdir, jobdir);
  EXPECT_EQ(describe(j), "output demo in " + jobdir + "/demo\n"
                         "board alpha acme: top=alpha.top bottom=alpha.bot drill=alpha.drl\n"
                         "board beta unknown: top=beta.top bottom=beta.bot drill=beta.drl\n"
                         "place#1 alpha 0 0 0\n"
                         "place#2 alpha 900 0 0\n"
                         "place#3 beta 0 700 0\n"
                         "offsets 0,0 10,10\n");
  EXPECT_EQ(j.panel_board.name, "demo");
  ASSERT_EQ(j.panel_board.layers.size(), 3u);
  for (const board& b : j.boards) {
    EXPECT_EQ(b.owner, &j);
    for (const board_layer& l : b.layers) EXPECT_EQ(l.owner, &b);
  }
  ASSERT_EQ(j.places.size(), 3u);
  for (const place& p : j.places) EXPECT_EQ(p.owner, &j);
  EXPECT_EQ(j.places[0].board, &j.boards[0]);
  EXPECT_EQ(j.places[1].board, &j.boards[0]);
  EXPECT_EQ(j.places[2].board, &j.boards[1]);
}

// Job texts read without error: the rules of both levels, the words passed over, the numbers.
TEST_F(Reader, ReadsValidJobTexts) {
  struct row {
    const char* why;
    std::string text;
    std::string expected;
  };
  const row rows[] = {
      {"no output line gives panel", "board a\n/board\n",
       "output panel in /panel\nboard a unknown:\noffsets 0,0 0,0\n"},
      {"empty file", "", "output panel in /panel\noffsets 0,0 0,0\n"},
      {"comment lines at both levels",
       "% top\n%\n%board x\nboard a\n% in block\n%/board\nlayer top t\n/board\n",
       "output panel in /panel\nboard a unknown: top=t\noffsets 0,0 0,0\n"},
      {"blank top-level lines of every kind", "\n   \n\t \t\n \r\n\r\nboard a\n/board\n",
       "output panel in /panel\nboard a unknown:\noffsets 0,0 0,0\n"},
      {"a carriage return after blanks passes the whole line over",
       "  \rboard x\n\rplace x 1 2 3\nboard a\n/board\n",
       "output panel in /panel\nboard a unknown:\noffsets 0,0 0,0\n"},
      {"words after the last one taken are passed over; a place line's only in a comment",
       "board a src more words\nlayer top t.gbr and more\n/board trailing\n"
       "place a 1 2 3 %4 5\noutput o p q\npanel_offset 1 2 3\nhole_offset 4 5 6\n",
       "output o in /o\nboard a src: top=t.gbr\nplace#1 a 1 2 3\noffsets 1,2 4,5\n"},
      {"a later line of the same keyword overrides",
       "output a\npanel_offset 1 1\nhole_offset 2 2\noutput b\npanel_offset -3 4\n"
       "hole_offset 5 -6\n",
       "output b in /b\noffsets -3,4 5,-6\n"},
      {"quoted names keep their blanks",
       "board \"my board\" \"our lab\"\nlayer \"top\" \"a b.gbr\"\n/board\n"
       "place \"my board\" 1 2 3\n",
       "output panel in /panel\nboard my board our lab: top=a b.gbr\n"
       "place#1 my board 1 2 3\noffsets 0,0 0,0\n"},
      {"tabs separate words", "board\ta\tsrc\nlayer\ttop\tt\n/board\nplace\ta\t1\t2\t3\n",
       "output panel in /panel\nboard a src: top=t\nplace#1 a 1 2 3\noffsets 0,0 0,0\n"},
      {"drill layers given more than once are all kept, in their order",
       "board a\nlayer drill d1\nlayer npth n1\nlayer drill d2\nlayer npth n2\n/board\n",
       "output panel in /panel\nboard a unknown: drill=d1 npth=n1 drill=d2 npth=n2\n"
       "offsets 0,0 0,0\n"},
      {"a block without /board runs to the end of the file",
       "board a\nlayer top t\nlayer drill d\n",
       "output panel in /panel\nboard a unknown: top=t drill=d\noffsets 0,0 0,0\n"},
      {"a lone carriage return stays in the word", "board a\nlayer top t\rx\n/board\n",
       "output panel in /panel\nboard a unknown: top=t\rx\noffsets 0,0 0,0\n"},
      {"a last line without line feed", "board a\n/board\nplace a 1 2 3",
       "output panel in /panel\nboard a unknown:\nplace#1 a 1 2 3\noffsets 0,0 0,0\n"},
      {"thousandths, lengths with units, a left-out fourth number",
       "board a\n/board\nplace a 25.4mm -3 0\nplace a +7 1.5in\nplace a 1 2\n"
       "place a 000000000000000000000000000042 -0000000000000000000000000000001 \"5\"\n"
       "panel_offset -3.2mm .5in\nhole_offset 1in -0.0005in\n",
       "output panel in /panel\nboard a unknown:\nplace#1 a 1000 -3 0\nplace#2 a 7 1500 0\n"
       "place#3 a 1 2 0\nplace#4 a 42 -1 5\noffsets -3.2mm,500 1000,-0.0127mm\n"},
      {"origin lines: corner, file, the last of a block wins, words after it passed over",
       "board a\norigin corner\nlayer top t\n/board\nboard b\norigin file extra\n/board\n"
       "board c\norigin corner\norigin file\n/board\nboard d\n/board\n",
       "output panel in /panel\nboard a unknown: top=t origin=corner\n"
       "board b unknown: origin=file\nboard c unknown: origin=file\nboard d unknown:\n"
       "offsets 0,0 0,0\n"},
      {"map anywhere at the top level, more than once, words after it passed over",
       "board a\n/board\nmap\nplace a 1 2 3\nmap svg please\n",
       "output panel in /panel\nboard a unknown:\nplace#1 a 1 2 3\noffsets 0,0 0,0\nmap\n"},
      {"the ends of the 32-bit range",
       "board a\n/board\nplace a 2147483647 -2147483648 2147483647\n"
       "hole_offset -2147483648 2147483647\npanel_offset 2147483647 -2147483648\n",
       "output panel in /panel\nboard a unknown:\nplace#1 a 2147483647 -2147483648 2147483647\n"
       "offsets 2147483647,-2147483648 -2147483648,2147483647\n"},
  };
  for (const row& r : rows) {
    job j;
    outcome o = read_text(j, r.text);
    EXPECT_EQ(o.errors, "") << r.why;
    EXPECT_FALSE(o.thrown) << r.why;
    EXPECT_EQ(describe(j), r.expected) << r.why;
  }
}

// Every error of the reader with errors not fatal: the exact message, and what was read
// around it (the faulty line is passed over).
TEST_F(Reader, ReportsEachMalformedLine) {
  struct row {
    const char* why;
    std::string text;
    std::string errors;
    std::string expected;
  };
  const std::string none = "output panel in /panel\noffsets 0,0 0,0\n";
  const std::string board_a = "output panel in /panel\nboard a unknown:\noffsets 0,0 0,0\n";
  const row rows[] = {
      {"a rotation that is no quarter turn", "board a\n/board\nplace a 1 2 3 rotate 45\n"
       "place a 1 2 3 rotate -90\nplace a 1 2 3 rotate 90.0\nplace a 1 2 3 rotate 360\n",
       "load job: bad rotation 45\nload job: bad rotation -90\nload job: bad rotation 90.0\n"
       "load job: bad rotation 360\n",
       board_a},
      {"rotate without its angle", "board a\n/board\nplace a 1 2 3 rotate\n",
       "load job: missing argument for rotate\n", board_a},
      {"a number error comes before the rotation", "board a\n/board\n"
       "place a 99999999999 2 3 rotate 45\n",
       "load job: number out of range 99999999999\n", board_a},
      {"unknown keyword", "frobnicate 1 2\nboard a\n/board\n",
       "load job: unrecognized command frobnicate\n", board_a},
      {"comment after a blank", " % note\nboard a\n/board\n",
       "load job: unrecognized command %\n", board_a},
      {"comment after a tab", "\t%note\nboard a\n/board\n",
       "load job: unrecognized command %note\n", board_a},
      {"keywords are case-sensitive at the top level", "Board a\nPLACE a 1 2 3\nOutput x\n",
       "load job: unrecognized command Board\ndid you mean board?\nload job: unrecognized command PLACE\n"
       "load job: unrecognized command Output\ndid you mean output?\n",
       none},
      {"layer at the top level", "layer top t.gbr\n",
       "load job: unrecognized command layer\n", none},
      {"/board at the top level", "/board\n", "load job: unrecognized command /board\ndid you mean board?\n",
       none},
      {"an empty quoted keyword", "\"\" x\n", "load job: unrecognized command \n", none},
      {"blank line in a block", "board a\n\nlayer top t\n/board\n", "",
       "output panel in /panel\nboard a unknown: top=t\noffsets 0,0 0,0\n"},
      {"blanks-only line in a block", "board a\n \t \n/board\n", "", board_a},
      {"CR LF blank line in a block", "board a\n\r\n/board\n", "", board_a},
      {"a carriage return ends a blank line in a block as at the top level",
       "board a\n\r \n/board\n", "", board_a},
      {"comment after a blank in a block", "board a\n %x\n/board\n",
       "add_board: unrecognized command %x\n", board_a},
      {"keywords are case-sensitive in a block", "board a\nLayer top t\n/Board\n/board\n",
       "add_board: unrecognized command Layer\ndid you mean layer?\nadd_board: unrecognized command /Board\ndid you mean /board?\n",
       board_a},
      {"a block cannot hold another block", "board a\nboard b\n/board\n",
       "add_board: unrecognized command board\ndid you mean /board?\n", board_a},
      {"top-level keywords inside a block", "board a\noutput x\nplace a 1 2 3\n",
       "add_board: unrecognized command output\nadd_board: unrecognized command place\n",
       board_a},
      {"origin words are case-sensitive; a bad one keeps the origin read before",
       "board a\norigin corner\norigin Corner\norigin\n/board\nboard b\norigin left\n/board\n",
       "add_board: bad origin Corner\nadd_board: missing argument for origin\n"
       "add_board: bad origin left\n",
       "output panel in /panel\nboard a unknown: origin=corner\nboard b unknown:\n"
       "offsets 0,0 0,0\n"},
      {"origin outside a block, map inside one", "origin corner\nboard a\nmap\n/board\n",
       "load job: unrecognized command origin\nadd_board: unrecognized command map\n"
       "did you mean tab?\n",
       board_a},
      {"keywords are case-sensitive: Map", "Map\n", "load job: unrecognized command Map\ndid you mean map?\n",
       none},
      {"a units line names mil, mm or in, once, before any length; a refused one changes nothing",
       "units thou\nunits\nunits mm\nunits in\nboard a\n/board\nplace a 1 2\n",
       "load job: bad units thou\nload job: missing argument for units\n"
       "load job: units given twice\n",
       "output panel in /panel\nboard a unknown:\nplace#1 a 1 2 0\noffsets 0,0 0,0\n"},
      {"units after a line with lengths", "hole_offset 1 2\nunits mm\nboard a\n/board\n"
       "place a 1 2\n",
       "load job: units after a length\n",
       "output panel in /panel\nboard a unknown:\nplace#1 a 1 2 0\noffsets 0,0 1,2\n"},
      {"a clearance limit is a length, which units must come before; off and strict are none",
       "clearance strict\nclearance off\nunits mm\nclearance mill 1\nunits in\n",
       "load job: units given twice\n", none},
      {"a clearance limit before units", "clearance mill 12\nunits mm\n",
       "load job: units after a length\n", none},
      {"a misspelt clearance line", "clearence off\n",
       "load job: unrecognized command clearence\ndid you mean clearance?\n", none},
      {"board without a name", "board\nboard a\n/board\n",
       "load job: missing argument for board\n", board_a},
      {"board with trailing blanks only", "board  \t\n", "load job: missing argument for board\n",
       none},
      {"a film layer given twice keeps the first file",
       "board a\nlayer top t1\nlayer top t2\nlayer gold g1\nlayer gold g2\n/board\n",
       "add_board: layer top given twice\nadd_board: layer gold given twice\n",
       "output panel in /panel\nboard a unknown: top=t1 gold=g1\noffsets 0,0 0,0\n"},
      {"layer without its file", "board a\nlayer top\nlayer\n/board\n",
       "add_board: missing argument for layer\nadd_board: missing argument for layer\n", board_a},
      {"place with two words after it", "board a\n/board\nplace a 1\n",
       "load job: missing argument for place\n", board_a},
      {"place alone", "place\n", "load job: missing argument for place\n", none},
      {"missing argument goes before an undefined board", "place ghost 1\n",
       "load job: missing argument for place\n", none},
      {"output without a name", "output\noutput   \n",
       "load job: missing argument for output\nload job: missing argument for output\n", none},
      {"panel_offset with one number", "panel_offset 5\n",
       "load job: missing argument for panel_offset\n", none},
      {"hole_offset without numbers", "hole_offset\n",
       "load job: missing argument for hole_offset\n", none},
      {"X out of range", "board a\n/board\nplace a 2147483648 0 0\n",
       "load job: number out of range 2147483648\n", board_a},
      {"X is checked before Y and the third",
       "board a\n/board\nplace a -2147483649 99999999999 88888888888\n",
       "load job: number out of range -2147483649\n", board_a},
      {"Y is checked before the third", "board a\n/board\nplace a 1 -99999999999 77777777777\n",
       "load job: number out of range -99999999999\n", board_a},
      {"third number out of range", "board a\n/board\nplace a 1 2 3000000000\n",
       "load job: number out of range 3000000000\n", board_a},
      {"inches typed without a unit", "board a\n/board\nplace a 0.5 0.3 3\n",
       "load job: bad number 0.5 (a plain number is whole thousandths of an inch; write 0.5mm or 0.5in)\n", board_a},
      {"a letter O for a zero, in Y", "board a\n/board\nplace a 1 7O0\n",
       "load job: bad number 7O0\n", board_a},
      {"a comma for the point, in the fourth number", "board a\n/board\nplace a 1 2 1,5mm\n",
       "load job: bad number 1,5mm\n", board_a},
      {"an empty quoted word", "board a\n/board\nplace a \"\" 0\n", "load job: bad number \n",
       board_a},
      {"a bad number is checked before a later one out of range",
       "board a\n/board\nplace a 12abc 99999999999\n", "load job: bad number 12abc\n", board_a},
      {"offsets keep their values after a bad number",
       "panel_offset 1 2\npanel_offset 3 0x10\nhole_offset 12.9 4\n",
       "load job: bad number 0x10\nload job: bad number 12.9 (a plain number is whole thousandths of an inch; write 12.9mm or 12.9in)\n",
       "output panel in /panel\noffsets 1,2 0,0\n"},
      {"a huge digit run", "board a\n/board\nplace a 1 2 123456789012345678901234567890\n",
       "load job: number out of range 123456789012345678901234567890\n", board_a},
      {"leading zeros do not hide a large value",
       "board a\n/board\nplace a 00000000000000000000002147483648 0 0\n",
       "load job: number out of range 00000000000000000000002147483648\n", board_a},
      {"panel_offset X out of range", "panel_offset 4294967296 0\n",
       "load job: number out of range 4294967296\n", none},
      {"hole_offset Y out of range", "hole_offset 0 -2147483649\n",
       "load job: number out of range -2147483649\n", none},
  };
  for (const row& r : rows) {
    job j;
    outcome o = read_text(j, r.text);
    EXPECT_EQ(o.errors, r.errors) << r.why;
    EXPECT_FALSE(o.thrown) << r.why;
    EXPECT_EQ(describe(j), r.expected) << r.why;
  }
}

// The drill keywords: drill_header at the top level, drill_format inside a board block; the
// errors of each, with what was read around them.
TEST_F(Reader, ReadsTheDrillKeywords) {
  struct row {
    const char* why;
    std::string text;
    std::string errors;
    bool header;
    std::string formats;  // per board: name=format words, or name=- without drill_format
  };
  const row rows[] = {
      {"no drill keyword", "board a\n/board\n", "", false, "a=-"},
      {"drill_header", "drill_header\nboard a\n/board\n", "", true, "a=-"},
      {"words after drill_header are passed over", "drill_header yes please\n", "", true, ""},
      {"drill_format with digits and units",
       "board a\ndrill_format 2.4 inch\nlayer drill a.drl\n/board\nboard b\n/board\n", "",
       false, "a=2.4 inch leading b=-"},
      {"I:D and the zeros", "board a\ndrill_format 3:3 mm trailing\n/board\n", "", false,
       "a=3.3 mm trailing"},
      {"a later drill_format replaces an earlier one",
       "board a\ndrill_format 2.4 inch\ndrill_format 2.5 inch trailing\n/board\n", "", false,
       "a=2.5 inch trailing"},
      {"too few words", "board a\ndrill_format 2.4\ndrill_format\n/board\n",
       "add_board: missing argument for drill_format\nadd_board: missing argument for "
       "drill_format\n",
       false, "a=-"},
      {"bad digits", "board a\ndrill_format 2.0 inch\n/board\n",
       "add_board: bad drill format 2.0\n", false, "a=-"},
      {"bad units", "board a\ndrill_format 2.4 thou\n/board\n",
       "add_board: bad drill format thou\n", false, "a=-"},
      {"bad zeros", "board a\ndrill_format 2.4 inch none\n/board\n",
       "add_board: bad drill format none\n", false, "a=-"},
      {"a bad line keeps the earlier format",
       "board a\ndrill_format 2.4 inch\ndrill_format 2.4 in\n/board\n",
       "add_board: bad drill format in\n", false, "a=2.4 inch leading"},
      {"drill_format at the top level", "drill_format 2.4 inch\n",
       "load job: unrecognized command drill_format\n", false, ""},
      {"drill_header in a block", "board a\ndrill_header\n/board\n",
       "add_board: unrecognized command drill_header\n", false, "a=-"},
      {"keywords are case-sensitive", "Drill_header\n",
       "load job: unrecognized command Drill_header\ndid you mean drill_header?\n", false, ""},
  };
  for (const row& r : rows) {
    job j;
    outcome o = read_text(j, r.text);
    EXPECT_EQ(o.errors, r.errors) << r.why;
    EXPECT_EQ(j.drill_header, r.header) << r.why;
    std::string formats;
    for (const board& b : j.boards) {
      formats += (formats.empty() ? "" : " ") + b.name + "=";
      formats += b.drill_declared ? declared_format_words(*b.drill_declared) : "-";
    }
    EXPECT_EQ(formats, r.formats) << r.why;
  }
}

// find_layers names the board's files when its block ends, after its layer lines, which win;
// a saved job keeps the keyword and the layer lines, not the found files.
TEST_F(Reader, FindLayersNamesTheBoardFilesAtTheEndOfItsBlock) {
  const std::string film = "%FSLAX46Y46*%\n%MOMM*%\nD10*\nM02*\n";
  write_file("jobs/a/a-F_Cu.gbr", film);
  write_file("jobs/a/a-B_Cu.gbr", film);
  write_file("jobs/a/mine.gbr", film);
  write_file("jobs/a/a-PTH.drl", "M48\nMETRIC\n%\nM30\n");
  std::string path = write_file("jobs/job.txt",
                                "board a\nfind_layers\nlayer top mine.gbr\n/board\n"
                                "board b\nlayer top t\n/board\n");
  job j;
  testing::internal::CaptureStderr();
  j.load(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(describe(j), "output panel in " + (dir_ / "jobs").string() +
                             "/panel\nboard a unknown: top=mine.gbr bottom=a-B_Cu.gbr "
                             "drill=a-PTH.drl\nboard b unknown: top=t\noffsets 0,0 0,0\n");
  j.save("anything");
  EXPECT_EQ(file_text("saved.txt"),
            "output panel\nall_layers\nboard a unknown\nlayer top mine.gbr\nfind_layers\n/board\n"
            "board b unknown\nlayer top t\n/board\n");
}

// The lines that make sense on a whole-board panel only switch all_layers on, wherever they
// stand; the others leave it off.
TEST_F(Reader, WholeBoardLinesSwitchAllLayersOn) {
  struct row {
    const char* text;
    bool all;
  } rows[] = {
      {"board a\n/board\nplace a 0 0\nmap\ndrill_header\nallow_overlap\n", false},
      {"board a\n/board\nmill 100\nmouse_bites 20 30\n", false},  // refused: need a frame
      {"frame 200\n", true},
      {"vscore\n", true},
      {"fiducials 40 100 300\n", true},
      {"tooling_holes 125 150\n", true},
      {"tabs 120\n", true},
      {"board a\n/board\nboard b\nfind_layers\n/board\n", true},
  };
  for (const row& r : rows) {
    job j;
    read_text(j, r.text);
    EXPECT_EQ(j.all_layers, r.all) << r.text;
  }
}

// all_layers stands at the top level; words after it are passed over, as after drill_header.
TEST_F(Reader, ReadsAllLayers) {
  struct row {
    const char* why;
    std::string text;
    std::string errors;
    bool all;
  };
  const row rows[] = {
      {"without it", "board a\n/board\n", "", false},
      {"all_layers", "all_layers\nboard a\n/board\n", "", true},
      {"words after it", "all_layers of them\n", "", true},
      {"in a block", "board a\nall_layers\n/board\n",
       "add_board: unrecognized command all_layers\n", false},
      {"keywords are case-sensitive", "All_layers\n",
       "load job: unrecognized command All_layers\ndid you mean all_layers?\n", false},
  };
  for (const row& r : rows) {
    job j;
    outcome o = read_text(j, r.text);
    EXPECT_EQ(o.errors, r.errors) << r.why;
    EXPECT_EQ(j.all_layers, r.all) << r.why;
  }
}

// A panel_format line gives the panel's unit and digits; a bad word is named, the format
// staying thousandths of an inch.
TEST_F(Reader, ReadsPanelFormat) {
  struct row {
    const char* why;
    std::string text;
    std::string errors;
    std::string words;  // empty: not given
  };
  const row rows[] = {
      {"without it", "board a\n/board\n", "", ""},
      {"millimetres", "panel_format mm 4.6\n", "", "mm 4.6"},
      {"inches, the last line holding", "panel_format mm 4.6\npanel_format inch 2.6 x\n", "",
       "inch 2.6"},
      {"an unknown unit", "panel_format cm 4.6\n", "load job: bad panel format cm\n", ""},
      {"too few decimals", "panel_format mm 4.2\n", "load job: bad panel format 4.2\n", ""},
      {"too many integers", "panel_format inch 7.3\n", "load job: bad panel format 7.3\n", ""},
      {"a colon", "panel_format inch 2:6\n", "load job: bad panel format 2:6\n", ""},
      {"missing digits", "panel_format mm\n", "load job: missing argument for panel_format\n",
       ""},
  };
  for (const row& r : rows) {
    job j;
    outcome o = read_text(j, r.text);
    EXPECT_EQ(o.errors, r.errors) << r.why;
    EXPECT_EQ(j.format.given ? panel_format_words(j.format) : "", r.words) << r.why;
  }
}

// An undefined board leaves the load at once through the exception; the board is checked
// before the numbers.
TEST_F(Reader, PlaceOfAnUndefinedBoardThrowsOutOfTheRead) {
  struct row {
    const char* why;
    std::string text;
    std::string errors;
  };
  const row rows[] = {
      {"place before its block", "place alpha 0 0 0\nboard alpha\n/board\n",
       "add_place: board alpha not defined\n"},
      {"name compared with case", "board alpha\n/board\nplace Alpha 0 0 0\nboard Alpha\n/board\n",
       "add_place: board Alpha not defined\n"},
      {"board checked before the numbers", "place ghost 99999999999 x 99999999999\n",
       "add_place: board ghost not defined\n"},
  };
  for (const row& r : rows) {
    job j;
    outcome o = read_text(j, r.text);
    EXPECT_TRUE(o.thrown) << r.why;
    EXPECT_EQ(o.thrown_message, "add_place") << r.why;
    EXPECT_EQ(o.errors, r.errors) << r.why;
    EXPECT_TRUE(j.places.empty()) << r.why;
    EXPECT_LE(j.boards.size(), 1u) << r.why << ": lines after the place line were read";
  }
}

// The word after "rotate" turns the placement; without it, or with the rotation in a comment
// after the numbers, the placement is unturned as before.
TEST_F(Reader, ReadsRotations) {
  job j;
  outcome o = read_text(j, "board a\n/board\nplace a 1 2 3\nplace a 1 2 3 rotate 90\n"
                           "place a 1 2 3 rotate 180 %x\nplace a 1 2 3 rotate 270\n"
                           "place a 1 2 3 rotate 0\nplace a 1 2 3 % rotate 90\n");
  EXPECT_EQ(o.errors, "");
  ASSERT_EQ(j.places.size(), 6u);
  const int turns[] = {0, 1, 2, 3, 0, 0};
  const bool given[] = {false, true, true, true, true, false};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(j.places[k].quarter_turns, turns[k]) << k;
    EXPECT_EQ(j.places[k].rotation_given, given[k]) << k;
    EXPECT_EQ(j.places[k].extra, 3 * nm_per_mil) << k;
  }
}

// The fourth number may be left out before a rotation too: it is then 0.
TEST_F(Reader, ReadsARotationWithoutTheFourthNumber) {
  job j;
  outcome o = read_text(j, "board a\n/board\nplace a 1 2 rotate 90\nplace a 1 2 rotate\n");
  EXPECT_EQ(o.errors, "load job: missing argument for rotate\n");
  ASSERT_EQ(j.places.size(), 1u);
  EXPECT_EQ(j.places[0].quarter_turns, 1);
  EXPECT_EQ(j.places[0].extra, 0);
}

TEST_F(Reader, DuplicateBoardsAreKeptAndPlacementsTakeTheFirst) {
  job j;
  outcome o = read_text(j, "board a one\nlayer top 1.gbr\n/board\nboard a two\n/board\n"
                           "place a 1 1 1\n");
  EXPECT_EQ(o.errors, "");
  ASSERT_EQ(j.boards.size(), 2u);
  EXPECT_EQ(j.boards[1].source, "two");
  ASSERT_EQ(j.places.size(), 1u);
  EXPECT_EQ(j.places[0].board, &j.boards[0]);
}

// A second load adds to the model, numbers its places from 1 again and keeps unset offsets.
TEST_F(Reader, ASecondLoadAddsToTheModel) {
  job j;
  read_text(j, "output first\nboard a\n/board\nplace a 1 0 0\nplace a 2 0 0\nhole_offset 3 4\n");
  outcome o = read_text(j, "board b\n/board\nplace b 5 0 0\npanel_offset 6 7\n");
  EXPECT_EQ(o.errors, "");
  EXPECT_EQ(describe(j), "output panel in /panel\nboard a unknown:\nboard b unknown:\n"
                         "place#1 a 1 0 0\nplace#2 a 2 0 0\nplace#1 b 5 0 0\n"
                         "offsets 6,7 3,4\n");
}

// Lines longer than any line buffer are read whole, at both levels and in comments.
TEST_F(Reader, LongLinesAreReadWhole) {
  std::string long_name(5000, 'n');
  std::string long_file(9000, 'f');
  // Each comment hides a line that would be read if the comment were cut into pieces.
  std::string text = "%" + std::string(4094, 'c') + "board x\n" + "board " + long_name +
                     " src\n" + "% " + std::string(8000, '-') + "layer q q\n" + "layer top " +
                     long_file + "\n/board\n" + "output " + std::string(6000, 'o') + "\n" +
                     "%" + std::string(10000, ' ') + "output x\n" + "place " + long_name +
                     std::string(5000, ' ') + "1 2 3\n";
  job j;
  outcome o = read_text(j, text);
  EXPECT_EQ(o.errors, "");
  ASSERT_EQ(j.boards.size(), 1u);
  EXPECT_EQ(j.boards[0].name, long_name);
  ASSERT_EQ(j.boards[0].layers.size(), 1u);
  EXPECT_EQ(j.boards[0].layers[0].file, long_file);
  EXPECT_EQ(j.output_name, std::string(6000, 'o'));
  ASSERT_EQ(j.places.size(), 1u);
  EXPECT_EQ(j.places[0].xofs, nm_per_mil);
}

// A job file with CR LF line ends loads exactly like the same file with LF.
TEST_F(Reader, CarriageReturnLineFeedReadsLikeLineFeed) {
  std::string lf = std::string(example_job) + "board c\nlayer top c.gbr\n\nfrob\n% end\n";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  job a, b;
  testing::internal::CaptureStderr();
  const std::string lf_path = write_file("lf.job", lf);
  const std::string crlf_path = write_file("crlf.job", crlf);
  a.load(lf_path);
  b.load(crlf_path);
  // The blank line in block c is passed over in both files, not read as a lone CR, and the
  // line after it is refused on the same line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "add_board: unrecognized command frob\ndid you mean from?\nwhere: " + lf_path +
                ":20\nadd_board: unrecognized command frob\ndid you mean from?\nwhere: " +
                crlf_path + ":20\n");
  EXPECT_EQ(describe(a), describe(b));
  ASSERT_EQ(b.boards.size(), 3u);
  EXPECT_EQ(b.boards[2].layers[0].file, "c.gbr");
}

TEST_F(Reader, LoadReportsAFileThatCannotBeOpened) {
  fs::create_directories(dir_ / "ajob.dir");
  const std::string paths[] = {(dir_ / "sub" / "missing.job").string(),
                               (dir_ / "ajob.dir").string()};
  const char* const reasons[] = {"No such file or directory", "Is a directory"};
  for (int i = 0; i < 2; ++i) {
    const std::string& path = paths[i];
    job j;
    testing::internal::CaptureStderr();
    j.load(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "load job: can't open " + path + "\nreason: " + reasons[i] + "\n");
    EXPECT_EQ(j.jobfile, path);
    EXPECT_EQ(j.jobdir, job_directory(path));
    EXPECT_EQ(j.output_name, "") << "nothing else is set";
    EXPECT_EQ(j.output_dir, "");
    EXPECT_EQ(j.panel_board.name, "default");
  }
}

// The trace of a load: the hooks, every top-level line with its line feed, no block lines.
TEST_F(Reader, TracesTopLevelLinesAndCallsTheHooks) {
  std::string path = write_file("t.job", "output p\nboard a\nlayer top t\n/board\nboard b\n"
                                         "layer zzz q\n");
  job j;
  j.listener = {clear_boards_ui, add_board_ui};
  set_tracing(1);
  testing::internal::CaptureStderr();
  j.load(path);
  std::string trace = testing::internal::GetCapturedStderr();
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(trace.rfind("job::load: filename=" + path + "\n", 0), 0u) << trace;
  EXPECT_EQ(count("clear_boards_ui called\n"), 1u);
  EXPECT_EQ(count("add_board_ui called\n"), 1u) << "only the closed block calls the hook";
  EXPECT_EQ(count("load job: line=output p\n\n"), 1u);
  EXPECT_EQ(count("load job: line=board a\n\n"), 1u);
  EXPECT_EQ(count("load job: line=board b\n\n"), 1u);
  EXPECT_EQ(count("load job: line=layer"), 0u) << "block lines are not traced";
  EXPECT_EQ(count("boardname=b source=unknown\n"), 1u);
  EXPECT_EQ(count("\nload job: jobdir=" + (dir_).string() + "\n"), 1u);
  EXPECT_LT(trace.find("clear_boards_ui"), trace.find("load job: line=output"));
}

}  // namespace
