// The gaps the mill passes through: narrower than the mill is refused, edge to edge is not a gap.
#include "milling/mill_gaps.h"

#include <gtest/gtest.h>

#include "tab_boards.h"

namespace {

TEST(MillGaps, NarrowerThanTheMillRefused) {
  const std::vector<tab_rail> rails = rails_around({0, 0, 2100, 600}, 100, 200);
  struct row {
    const char* why;
    std::vector<tab_board> boards;
    std::vector<tab_rail> rails;
    std::int64_t mill;
    const char* refusal;
  } rows[] = {
      {"100 apart, the mill 80",
       {board_at("a", round_corner_film, 0, 0), board_at("b", round_corner_film, 1100, 0)}, rails, nm(80), ""},
      {"as wide as the mill",
       {board_at("a", round_corner_film, 0, 0), board_at("b", round_corner_film, 1100, 0)}, rails, nm(100), ""},
      {"a wider mill",
       {board_at("a", round_corner_film, 0, 0), board_at("b", round_corner_film, 1100, 0)}, rails, nm(101),
       "frame: the gap between a and b is narrower than the mill: 100 mil, the mill needs 101 mil"},
      {"60 apart",
       {board_at("a", rectangle_film(1000, 600), 0, 0), board_at("b", rectangle_film(1000, 600), 1060, 0)},
       {}, nm(80), "frame: the gap between a and b is narrower than the mill: 60 mil, the mill needs 80 mil"},
      {"a round board touching a rail",
       {board_at("a", round_film, 0, 0)}, rails_around({0, 0, 600, 600}, 0, 200), nm(80), ""},
      {"edge to edge",
       {board_at("a", rectangle_film(1000, 600), 0, 0), board_at("b", rectangle_film(1000, 600), 1000, 0)},
       {}, nm(80), ""},
      {"a board 50 from a rail", {board_at("a", round_film, 50, 100)}, rails_around({0, 0, 700, 800}, 0, 200),
       nm(80), "frame: the gap between a and the left rail is narrower than the mill: 50 mil, the mill needs 80 mil"},
      {"the round board's box 50 from a rail, its circle farther at the corner",
       {board_at("a", round_film, 0, 0)},
       {{"the corner rail", {nm(-250), nm(-250), nm(-50), nm(-50)}}}, nm(80), ""},
      {"square corners 50 apart on both axes",
       {board_at("a", rectangle_film(1000, 600), 0, 0), board_at("b", rectangle_film(1000, 600), 1050, 650)},
       {}, nm(80), "frame: the gap between a and b is narrower than the mill: 70.7 mil, the mill needs 80 mil"},
      {"round corners 50 apart on both axes",
       {board_at("a", round_corner_film, 0, 0), board_at("b", round_corner_film, 1050, 650)}, {}, nm(80), ""},
  };
  for (const row& r : rows) EXPECT_EQ(mill_gap_refusal(r.boards, r.rails, r.mill), r.refusal) << r.why;
}

}  // namespace
