#include "layout/panel_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "job/model.h"

namespace {

// Boxes share area only when they overlap on both axes by more than an edge.
TEST(BoxesOverlap, SharedAreaOnlyNotTouchingEdges) {
  struct row {
    const char* why;
    film_box a;
    film_box b;
    bool overlap;
  };
  const row rows[] = {
      {"crossing corners", {0, 0, 600, 400}, {400, 300, 1000, 700}, true},
      {"one inside the other", {0, 0, 1000, 1000}, {10, 10, 20, 20}, true},
      {"equal boxes", {5, 5, 6, 6}, {5, 5, 6, 6}, true},
      {"a band across", {0, 100, 1000, 200}, {500, 0, 600, 1000}, true},
      {"touching along an edge", {0, 0, 900, 400}, {0, 400, 900, 800}, false},
      {"touching at a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, false},
      {"apart on X", {0, 0, 10, 10}, {11, 0, 20, 10}, false},
      {"apart on Y only", {0, 0, 10, 10}, {0, -20, 10, -1}, false},
      {"a box of no width on the other's inside", {5, 0, 5, 10}, {0, 0, 10, 10}, false},
      {"an empty box", film_box{}, {0, 0, 10, 10}, false},
      {"overlap one unit wide", {0, 0, 10, 10}, {9, 9, 20, 20}, true},
  };
  for (const row& r : rows) {
    EXPECT_EQ(boxes_overlap(r.a, r.b), r.overlap) << r.why;
    EXPECT_EQ(boxes_overlap(r.b, r.a), r.overlap) << r.why << " (swapped)";
  }
}

// The boxes move with offset and shift; each overlapping pair is listed once, in order, and
// marks both placements; the outline holds every box, none of an empty board.
TEST(LayOutPanel, MovesTheBoxesAndFindsTheOverlappingPairs) {
  std::deque<board> boards;
  boards.emplace_back("corner");
  boards.back().box = {3937, -4724, 4537, -4324};
  boards.back().shift = {-3937 * nm_per_mil, 4724 * nm_per_mil};  // shifts are nanometres
  boards.emplace_back("plain");
  boards.back().box = {100, 100, 700, 500};
  boards.emplace_back("blank");
  std::deque<place> places;
  auto add = [&](board& b, int x, int y) {
    places.emplace_back(static_cast<int>(places.size()) + 1);
    places.back().board = &b;
    places.back().xofs = x * nm_per_mil;
    places.back().yofs = y * nm_per_mil;
  };
  add(boards[0], 0, 0);       // 0..600 x 0..400
  add(boards[0], 400, 300);   // overlaps the first
  add(boards[1], 1100, -100); // 1200..1800 x 0..400: apart
  add(boards[1], 1100, 300);  // touches the one below along y = 400
  add(boards[2], 5000, 5000); // no box
  add(boards[1], -100, -100); // 0..600 x 0..400: on top of the first, crossing the second

  panel_layout layout = lay_out_panel(places);
  ASSERT_EQ(layout.boxes.size(), 6u);
  // The placed boxes are in nanometres; the boards' own boxes and these lines in thousandths.
  auto text = [](const film_box& b) {
    return b.empty() ? std::string("empty")
                     : std::to_string(b.xmin / nm_per_mil) + "," + std::to_string(b.ymin / nm_per_mil) +
                           " " + std::to_string(b.xmax / nm_per_mil) + "," +
                           std::to_string(b.ymax / nm_per_mil);
  };
  const char* const expected[] = {"0,0 600,400",    "400,300 1000,700", "1200,0 1800,400",
                                  "1200,400 1800,800", "empty",          "0,0 600,400"};
  const bool marked[] = {true, true, false, false, false, true};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(text(layout.boxes[i].box), expected[i]) << i;
    EXPECT_EQ(layout.boxes[i].overlaps, marked[i]) << i;
    EXPECT_EQ(layout.boxes[i].where, &places[i]) << i;
  }
  using pair = std::pair<std::size_t, std::size_t>;
  EXPECT_EQ(layout.overlaps, (std::vector<pair>{{0, 1}, {0, 5}, {1, 5}}));
  EXPECT_EQ(text(layout.outline), "0,0 1800,800");
}

// A turned placement covers its board's box turned about the film origin, then moved; an empty
// box stays empty whatever the turn.
TEST(LayOutPanel, TurnsTheBoxesOfTurnedPlacements) {
  std::deque<board> boards;
  boards.emplace_back("long");
  boards.back().box = {100, 100, 1100, 300};
  boards.emplace_back("blank");
  std::deque<place> places;
  auto add = [&](board& b, int x, int y, int turns) {
    places.emplace_back(static_cast<int>(places.size()) + 1);
    places.back().board = &b;
    places.back().xofs = x * nm_per_mil;
    places.back().yofs = y * nm_per_mil;
    places.back().quarter_turns = turns;
  };
  add(boards[0], 0, 0, 1);       // -300..-100 x 100..1100
  add(boards[0], 2000, 0, 2);    // 900..1900 x -300..-100
  add(boards[0], 0, 2000, 3);    // 100..300 x 900..1900
  add(boards[1], 500, 500, 1);
  panel_layout layout = lay_out_panel(places);
  ASSERT_EQ(layout.boxes.size(), 4u);
  const film_box expected[] = {{-300, 100, -100, 1100}, {900, -300, 1900, -100},
                               {100, 900, 300, 1900}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(layout.boxes[i].box.xmin, expected[i].xmin * nm_per_mil) << i;
    EXPECT_EQ(layout.boxes[i].box.ymin, expected[i].ymin * nm_per_mil) << i;
    EXPECT_EQ(layout.boxes[i].box.xmax, expected[i].xmax * nm_per_mil) << i;
    EXPECT_EQ(layout.boxes[i].box.ymax, expected[i].ymax * nm_per_mil) << i;
  }
  EXPECT_TRUE(layout.boxes[3].box.empty());
  EXPECT_TRUE(layout.overlaps.empty());
}

}  // namespace
