// The overlap counts of a sweep, against the comparison of every pair.
#include "layout/box_overlaps.h"

#include <gtest/gtest.h>

#include <random>

#include "layout/panel_layout.h"

namespace {

std::vector<std::uint64_t> pairwise(const std::vector<film_box>& boxes) {
  std::vector<std::uint64_t> counts(boxes.size(), 0);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = 0; j < boxes.size(); ++j)
      if (i != j && boxes_overlap(boxes[i], boxes[j])) ++counts[i];
  return counts;
}

// Touching along an edge or a corner, a box of no width, an empty box, a box inside another,
// two equal boxes and a cross: the cases where a strict or a loose comparison goes wrong.
TEST(OverlapCounts, EdgesCornersAndEmptyBoxes) {
  const std::vector<film_box> boxes{
      {0, 0, 100, 100},   {100, 0, 200, 100}, {100, 100, 200, 200}, {50, 50, 50, 150},
      {},                 {10, 10, 20, 20},   {10, 10, 20, 20},     {-50, 40, 300, 60},
      {140, -50, 160, 300}};
  EXPECT_EQ(overlap_counts(boxes), pairwise(boxes));
  EXPECT_EQ(overlap_counts(boxes), (std::vector<std::uint64_t>{3, 2, 1, 0, 0, 2, 2, 3, 3}));
}

// Many small boxes on a coarse grid, so that equal ends are common.
TEST(OverlapCounts, RandomBoxesAgreeWithEveryPair) {
  std::mt19937 random(38);
  std::uniform_int_distribution<int> at(0, 20), size(0, 6);
  for (int round = 0; round < 20; ++round) {
    std::vector<film_box> boxes;
    for (int k = 0; k < 60; ++k) {
      std::int64_t x = at(random), y = at(random);
      boxes.push_back({x, y, x + size(random), y + size(random)});
    }
    ASSERT_EQ(overlap_counts(boxes), pairwise(boxes)) << "round " << round;
  }
}

TEST(FirstOverlaps, InOrderOfTheFirstBoxThenTheSecond) {
  // Box 3 overlaps 0 and 1; box 2 overlaps 1: the pairs (0,3), (1,2), (1,3).
  const std::vector<film_box> boxes{
      {0, 0, 10, 10}, {20, 0, 30, 10}, {25, 5, 35, 15}, {5, 5, 25, 8}};
  std::vector<std::uint64_t> counts = overlap_counts(boxes);
  using pairs = std::vector<std::pair<std::size_t, std::size_t>>;
  EXPECT_EQ(first_overlaps(boxes, counts, 10), (pairs{{0, 3}, {1, 2}, {1, 3}}));
  EXPECT_EQ(first_overlaps(boxes, counts, 2), (pairs{{0, 3}, {1, 2}}));
}

}  // namespace
