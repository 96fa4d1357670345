#include "packing/box_packing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The spots as "x,y" (with "T" for a turned box) in the given order, "-" for a box left out.
std::string spots_text(const std::vector<pack_size>& boxes, const pack_area& area,
                       const std::vector<pack_obstacle>& obstacles = {}) {
  std::string text;
  for (const auto& spot : pack_boxes(boxes, area, obstacles)) {
    if (!text.empty()) text += " ";
    text += spot ? std::to_string(spot->x) + "," + std::to_string(spot->y) +
                       (spot->turned ? "T" : "")
                 : "-";
  }
  return text;
}

// Each row a small panel whose packing can be worked out by hand: the rows fill from the
// bottom, each box at the lowest top, then leftmost; largest first.
TEST(BoxPacking, PlacesEachBoxAtTheLowestTopThenLeftmost) {
  struct row {
    const char* why;
    std::vector<pack_size> boxes;
    pack_area area;
    std::vector<pack_obstacle> obstacles;
    const char* spots;
  };
  const row rows[] = {
      {"four boxes fill the area exactly, two rows of two",
       {{1000, 500}, {1000, 500}, {1000, 500}, {1000, 500}},
       {2000, 1000, 0, false},
       {},
       "0,0 1000,0 0,500 1000,500"},
      {"the space stands between boxes, not at the area's far edges",
       {{900, 400}, {900, 400}},
       {2000, 400, 200, false},
       {},
       "0,0 1100,0"},
      {"a space one thousandth too wide leaves the second box out",
       {{900, 400}, {900, 400}},
       {2000, 400, 201, false},
       {},
       "0,0 -"},
      {"three in one row rather than two rows",
       {{600, 400}, {600, 400}, {600, 400}},
       {2000, 1000, 100, false},
       {},
       "0,0 700,0 1400,0"},
      {"the larger box goes first, whatever the order given",
       {{300, 300}, {1000, 600}},
       {1000, 1000, 0, false},
       {},
       "0,600 0,0"},
      {"a long box fits a narrow area only turned, and only with rotate",
       {{1000, 400}},
       {500, 1100, 0, false},
       {},
       "-"},
      {"turned, it stands up at the corner",
       {{1000, 400}},
       {500, 1100, 0, true},
       {},
       "0,0T"},
      {"a square box is not turned for nothing",
       {{500, 500}},
       {1000, 1000, 0, true},
       {},
       "0,0"},
      {"a turn that lowers the top is taken: the standing box lies down, the next above it",
       {{400, 1000}, {1000, 400}},
       {1400, 1000, 0, true},
       {},
       "0,0T 0,400"},
      {"without rotate the standing box stays up and the other lies beside it",
       {{400, 1000}, {1000, 400}},
       {1400, 1000, 0, false},
       {},
       "0,0 400,0"},
      {"boxes that do not fit are counted out, later smaller ones still tried",
       {{1000, 1000}, {1000, 1000}, {1000, 1000}, {500, 500}},
       {2500, 1000, 0, false},
       {},
       "0,0 1000,0 - 2000,0"},
      {"an obstacle is packed around, the space kept from it",
       {{1000, 1000}},
       {2100, 1000, 100, false},
       {{0, 0, 1000, 1000}},
       "1100,0"},
      {"an obstacle in the middle leaves room above and beside it",
       {{500, 500}, {500, 500}},
       {1000, 1000, 0, false},
       {{0, 0, 500, 500}},
       "500,0 0,500"},
      {"no room at all: an area of no width",
       {{10, 10}},
       {0, 1000, 0, true},
       {},
       "-"},
  };
  for (const row& r : rows) EXPECT_EQ(spots_text(r.boxes, r.area, r.obstacles), r.spots) << r.why;
}

// A larger panel of mixed boxes: no two placed boxes come nearer than the space, and every
// one lies inside the area; the packing does not rest on the hand-worked rows alone.
TEST(BoxPacking, PlacedBoxesStayApartAndInside) {
  std::vector<pack_size> boxes;
  for (int k = 0; k < 40; ++k) boxes.push_back({100 + (k * 37) % 300, 80 + (k * 53) % 250});
  const pack_area area{3000, 2000, 25, true};
  const auto spots = pack_boxes(boxes, area, {{1000, 700, 1600, 1100}});
  struct placed {
    std::int64_t x0, y0, x1, y1;
  };
  std::vector<placed> all{{1000, 700, 1600, 1100}};
  int fitted = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!spots[i]) continue;
    ++fitted;
    const std::int64_t w = spots[i]->turned ? boxes[i].height : boxes[i].width;
    const std::int64_t h = spots[i]->turned ? boxes[i].width : boxes[i].height;
    all.push_back({spots[i]->x, spots[i]->y, spots[i]->x + w, spots[i]->y + h});
  }
  EXPECT_EQ(fitted, 40);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_GE(all[i].x0, 0);
    EXPECT_GE(all[i].y0, 0);
    EXPECT_LE(all[i].x1, area.width);
    EXPECT_LE(all[i].y1, area.height);
    for (std::size_t k = i + 1; k < all.size(); ++k) {
      const bool apart = all[i].x1 + area.space <= all[k].x0 ||
                         all[k].x1 + area.space <= all[i].x0 ||
                         all[i].y1 + area.space <= all[k].y0 ||
                         all[k].y1 + area.space <= all[i].y0;
      EXPECT_TRUE(apart) << "boxes " << i << " and " << k;
    }
  }
}

}  // namespace
