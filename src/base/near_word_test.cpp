#include "base/near_word.h"

#include <gtest/gtest.h>

// Distances that a plain edit distance without swaps would count as two, or that a careless
// row update gets wrong at the ends of the words.
TEST(WordDistance, ChangesAddsDropsAndSwaps) {
  struct {
    const char* a;
    const char* b;
    int distance;
  } cases[] = {{"rotate", "rotate", 0}, {"rotat", "rotate", 1},   {"rotaet", "rotate", 1},
               {"fiducial", "fiducials", 1}, {"top_slik", "top_silk", 1}, {"", "map", 3},
               {"tabs", "", 4},          {"frmae", "frame", 1},   {"gird", "grid", 1},
               {"outline", "origin", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(word_distance(c.a, c.b), c.distance) << c.a << " " << c.b;
    EXPECT_EQ(word_distance(c.b, c.a), c.distance) << c.b << " " << c.a;
  }
}

// Only words one or two letters away are suggested, the nearest first, and never a word for
// itself.
TEST(NearWord, NearestWithinTwoLetters) {
  const std::vector<std::string> known = {"frame", "fiducials", "tabs", "map", "mill"};
  EXPECT_EQ(near_word("fiducial", known), "fiducials");
  EXPECT_EQ(near_word("tab", known), "tabs");
  EXPECT_EQ(near_word("mil", known), "mill");  // "map" is two away, "mill" one
  EXPECT_EQ(near_word("frobnicate", known), "");
  EXPECT_EQ(near_word("frame", known), "");
  EXPECT_EQ(near_word("fxxme", known), "frame");
  EXPECT_EQ(near_word("fxxxe", known), "");
}
