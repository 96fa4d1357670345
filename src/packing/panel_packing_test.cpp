#include "packing/panel_packing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "board_scan/outline_path.h"
#include "job/model.h"
#include "scratch_test.h"
#include "tab_boards.h"

namespace fs = std::filesystem;

namespace {

class PanelPacking : public scratch_test {};

// A box from its corners.
film_box box_of(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  film_box box;
  box.xmin = x0;
  box.ymin = y0;
  box.xmax = x1;
  box.ymax = y1;
  return box;
}

// Reads `text`, gives the boards the boxes of `boxes` (as the extents scan would), packs and
// returns what was printed followed by the packed place lines.
std::string pack_text(job& j, const std::string& text,
                      const std::map<std::string, film_box>& boxes) {
  std::istringstream in(text);
  testing::internal::CaptureStderr();
  j.read(in);
  for (board& b : j.boards) {
    auto found = boxes.find(b.name);
    if (found != boxes.end()) b.box = found->second;
  }
  if (pack_copies(j)) std::cerr << packed_place_lines(j);
  return testing::internal::GetCapturedStderr();
}

// Each row a job whose placements can be worked out by hand from its boxes: the offsets that
// each origin and turn asks for, the rails' room taken from the size, the packing around
// placed boards, and the refusals.
TEST_F(PanelPacking, GivesTheCopiesTheirPlaceLinesOrRefuses) {
  const std::string a = "board a\n/board\n";                   // by its film origin
  const std::string b = "board b\norigin corner\n/board\n";    // by its corner
  const std::map<std::string, film_box> boxes{{"a", box_of(100, 200, 1100, 600)},
                                              {"b", box_of(0, 0, 1000, 400)},
                                              {"c", box_of(0, 0, 1000, 400)}};
  struct row {
    const char* why;
    std::string text;
    const char* printed;
  };
  const row rows[] = {
      {"by the film origin the offsets are the place less the box's corner",
       a + "pack 2000 400\ncopies a 2\n", "place a -100 -200 1\nplace a 900 -200 2\n"},
      {"by the corner, turned: the turned box's corner lands on the offsets",
       b + "pack 900 1100 space 100 rotate\ncopies b 2\n",
       "place b 0 0 1 rotate 90\nplace b 500 0 2 rotate 90\n"},
      {"by the film origin, turned: the turned box lies left of the origin",
       "board c\n/board\npack 900 1100 space 100 rotate\ncopies c 2\n",
       "place c 400 0 1 rotate 90\nplace c 900 0 2 rotate 90\n"},
      {"the copies fill around a place line, in the order of their lines",
       b + "place b 0 0\npack 3000 400\ncopies b 1\ncopies b 1\n",
       "place b 1000 0 1\nplace b 2000 0 1\n"},
      {"rails below and above take their width and gap from the height",
       "all_layers\nframe 100 x gap 50\n" + b + "pack 2000 700\ncopies b 2\n",
       "place b 0 0 1\nplace b 1000 0 2\n"},
      {"one thousandth less and nothing fits between the rails",
       "all_layers\nframe 100 x gap 50\n" + b + "pack 2000 699\ncopies b 2\n",
       "pack: 0 of 2 copies fit in 2000 x 699\n"},
      {"the count of copies that fit, the size words as given",
       b + "pack 2000 0.4in\ncopies b 3\n", "pack: 2 of 3 copies fit in 2000 x 0.4in\n"},
      {"a placed board outside the size",
       b + "place b 1500 0\npack 2000 400\ncopies b 1\n",
       "pack: board b placed outside 2000 x 400\n"},
      {"a board without a box has no size to pack",
       "board e\n/board\npack 2000 400\ncopies e 1\n", "pack: board e has no film coordinates\n"},
      {"copies without a pack line are refused at the end of the file",
       b + "copies b 1\n", "load job: copies needs pack\n"},
      {"a bad pack word, a bad count (a copies line that is not read needs no pack line)",
       b + "pack 0 10\ncopies b 1001\n", "load job: bad pack 0\nload job: bad copies 1001\n"},
  };
  for (const row& r : rows) {
    job j;
    EXPECT_EQ(pack_text(j, r.text, boxes), r.printed) << r.why;
  }
}

// A round board drawn as one whole circle has X and Y words at one point of it only: the
// packing keeps the whole circle clear, as its edge film's contours give it.
TEST_F(PanelPacking, ARoundBoardTakesTheRoomOfItsCircle) {
  job j;
  std::istringstream in("board disc\n/board\npack 1300 600 space 100\ncopies disc 2\n");
  j.read(in);
  board& disc = j.boards[0];
  disc.box = box_of(600, 300, 600, 300);
  disc.outline = read_outline_text(round_film);
  ASSERT_TRUE(pack_copies(j));
  EXPECT_EQ(packed_place_lines(j), "place disc 0 0 1\nplace disc 700 0 2\n");
}

// The copies are placements where their line stands, numbered on from the lines before them;
// the saved job has the pack line as given and, once packed, the place lines chosen.
TEST_F(PanelPacking, CopiesStandWhereTheirLineStandsAndAreSavedAsPlaceLines) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir_);
  job j;
  const std::string text =
      "board b\norigin corner\n/board\nplace b 0 0 7\ncopies b 2\npack  3000 1000 rotate\n"
      "place b 0 500 8\n";
  std::istringstream in(text);
  j.read(in);
  ASSERT_EQ(j.places.size(), 4u);
  EXPECT_EQ(j.places[1].seq, 2);
  EXPECT_EQ(j.places[2].seq, 3);
  EXPECT_EQ(j.places[3].seq, 4);
  j.save("saved.txt");
  const std::string head = "output panel\npack  3000 1000 rotate\nboard b unknown\norigin corner\n/board\n";
  EXPECT_EQ(file_text("saved.txt"),
            head + "place b 0 0 7\ncopies b 2\nplace b 0 500 8\n");
  j.boards[0].box = box_of(0, 0, 1000, 400);
  // The last place line moved to 2000,0: the first copy fills the room between the placed
  // boards, the second cannot stand up there and lies above the first placed board.
  j.places[3].yofs = 0;
  j.places[3].xofs = 2000 * nm_per_mil;
  ASSERT_TRUE(pack_copies(j));
  j.save("saved.txt");
  EXPECT_EQ(file_text("saved.txt"),
            head + "place b 0 0 7\nplace b 1000 0 1\nplace b 0 400 2\nplace b 2000 0 8\n");
  fs::current_path(previous);
}

}  // namespace
