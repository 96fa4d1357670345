#include "frame/vscore_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<placed_box> boxes_of(const std::vector<film_box>& boxes) {
  std::vector<placed_box> placed;
  for (const film_box& b : boxes) placed.push_back({nullptr, b, false});
  return placed;
}

// A 2 by 2 grid edge to edge in rails along X: the line between the columns, the rails' inner
// edges and the line between the rows; F's left and right edges have none.
TEST(VscoreLines, AtTheBoxesSidesButNotFsEdges) {
  std::vector<placed_box> grid = boxes_of(
      {{0, 0, 1000, 800}, {1000, 0, 2000, 800}, {0, 800, 1000, 1600}, {1000, 800, 2000, 1600}});
  panel_frame f;
  f.rails = frame_rails::x;
  f.width = 200;
  frame_boards(f, {0, 0, 2000, 1600});
  std::vector<vscore_line> lines = vscore_lines(f, grid);
  std::vector<std::string> places;
  for (const vscore_line& l : lines) {
    // The boxes are in thousandths here; the messages take nanometres.
    places.push_back(vscore_place({l.vertical, l.at * 25400}, job_unit::mil));
    EXPECT_EQ(board_cut_by(l, grid), nullptr) << l.at;
  }
  EXPECT_EQ(places, (std::vector<std::string>{"x=1000", "y=0", "y=800", "y=1600"}));
  f.rails = frame_rails::all;
  frame_boards(f, {0, 0, 2000, 1600});
  EXPECT_EQ(vscore_lines(f, grid).size(), 6u);  // every rail's inner edge too
}

// Boxes of unequal sizes: a line at one box's side runs through the other's inside.
TEST(VscoreLines, ALineThroughABoardIsFound) {
  std::vector<placed_box> rows = boxes_of({{0, 0, 1000, 800}, {0, 800, 600, 1600},
                                           {600, 800, 1000, 1600}});
  EXPECT_EQ(board_cut_by({true, 600}, rows), &rows[0]);
  EXPECT_EQ(board_cut_by({true, 1000}, rows), nullptr);
  EXPECT_EQ(board_cut_by({false, 800}, rows), nullptr);
  EXPECT_EQ(vscore_place({false, -200 * 25400}, job_unit::mil), "y=-200");
  EXPECT_EQ(vscore_place({true, 2500000}, job_unit::mm), "x=2.5");
}

}  // namespace
