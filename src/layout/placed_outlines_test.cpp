// Placed outlines: a board's contours where each of its placements puts it, and the refusal of
// an outline that does not close.
#include "layout/placed_outlines.h"

#include <gtest/gtest.h>

#include "job/model.h"
#include "tab_boards.h"

namespace {

// The box in thousandths of an inch; a side off the thousandths shows as a millimetre length.
std::string box_text(const film_box& b) {
  auto t = [](std::int64_t nm) { return length_word_text(nm, job_unit::mil); };
  return t(b.xmin) + "," + t(b.ymin) + " " + t(b.xmax) + "," + t(b.ymax);
}

TEST(PlacedOutlines, EachPlacementTurnedAndMoved) {
  job j;
  j.boards.emplace_back("round");
  j.boards.back().outline = read_outline_text(round_film);
  j.boards.emplace_back("corners");
  j.boards.back().outline = read_outline_text(round_corner_film);
  struct spot {
    std::size_t board;
    int x, y, turns;
    const char* box;
  } spots[] = {
      {0, 0, 0, 0, "0,0 600,600"},            // one whole circle: the box of the circle
      {0, 1000, 200, 0, "1000,200 1600,800"},
      {1, 2000, 0, 1, "1400,0 2000,1000"},    // a quarter turn about the film origin
      {1, 0, 0, 2, "-1000,-600 0,0"},
  };
  int seq = 1;
  for (const spot& s : spots) {
    j.places.emplace_back(seq++);
    j.places.back().board = &j.boards[s.board];
    j.places.back().xofs = s.x * nm_per_mil;
    j.places.back().yofs = s.y * nm_per_mil;
    j.places.back().quarter_turns = s.turns;
  }
  placed_outlines placed = place_outlines(j.places);
  EXPECT_EQ(placed.refusal, "");
  ASSERT_EQ(placed.boards.size(), std::size(spots));
  for (std::size_t i = 0; i < std::size(spots); ++i) {
    EXPECT_EQ(box_text(placed.boards[i].box), spots[i].box) << i;
    EXPECT_EQ(placed.boards[i].name, j.boards[spots[i].board].name);
  }
}

TEST(PlacedOutlines, AnOutlineThatDoesNotCloseIsRefused) {
  job j;
  j.boards.emplace_back("good");
  j.boards.back().outline = read_outline_text(round_film);
  j.boards.emplace_back("open");
  j.boards.back().outline = read_outline_text(
      "G04 three sides of a rectangle*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nX0Y0D02*\n"
      "X1000Y0D01*\nX1000Y500D01*\nX0Y500D01*\nM02*\n");
  j.boards.emplace_back("none");
  for (std::size_t b : {0, 1, 2}) {
    j.places.emplace_back(1);
    j.places.back().board = &j.boards[b];
  }
  placed_outlines placed = place_outlines(j.places);
  EXPECT_EQ(placed.refusal, "frame: the outline of board open is not closed");
  EXPECT_TRUE(placed.boards.empty());
  j.places.erase(j.places.begin() + 1);
  EXPECT_EQ(place_outlines(j.places).refusal, "frame: the outline of board none is not closed");
}

}  // namespace
