// Numbering of the panel aperture table: shared apertures, own D-codes, lowest free slot.
#include "film/aperture.h"
#include "film/film_passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "job/model.h"

namespace {

// One aperture definition of a board film, merged in table order, and the panel D-code
// it must end up with.
struct definition {
  int board;  // index into the boards of the scenario
  int dcode;
  int shape;
  float x_size;
  float y_size;
  const char* macro_key;  // macro apertures only
  const char* params;     // macro apertures only
  int expected;
};

struct scenario {
  job j;
  std::unique_ptr<panel_layer> panel = std::make_unique<panel_layer>("top");
  std::vector<std::unique_ptr<board_layer>> boards;

  explicit scenario(int board_count) {
    for (int i = 0; i < board_count; ++i) boards.push_back(std::make_unique<board_layer>("top"));
  }

  bool merge(const definition& d) {
    board_layer& b = *boards[d.board];
    if (d.shape == shape_macro)
      return add_macro_aperture(*panel, b, d.dcode, d.shape, d.macro_key, d.params);
    return add_aperture(*panel, b, d.dcode, d.shape, d.x_size, d.y_size);
  }
};

const float just_above_0_010 = std::nextafter(0.010f, 1.0f);

}  // namespace

// The rules applied one definition after another: an equal aperture shares its slot,
// a new one keeps its own D-code when that slot is free, else takes the lowest free one.
TEST(ApertureTable, NumbersDefinitionsInTheOrderTheyArrive) {
  const definition rows[] = {
      // first board
      {0, 10, shape_circle, 0.010f, 0, "", "", 10},
      {0, 11, shape_rect, 0.060f, 0.040f, "", "", 11},
      // second board: new circle on a taken number, a circle equal to panel D10, an obround
      {1, 10, shape_circle, 0.020f, 0, "", "", 12},
      {1, 12, shape_circle, 0.010f, 0, "", "", 10},
      {1, 13, shape_obround, 0.050f, 0.070f, "", "", 13},
      // third board: exact float equality shares, the next float up does not
      {2, 10, shape_circle, 0.010f, 0, "", "", 10},
      {2, 11, shape_circle, just_above_0_010, 0, "", "", 14},
      // same sizes, other shape or swapped sizes: new slots
      {2, 20, shape_obround, 0.060f, 0.040f, "", "", 20},
      {2, 21, shape_rect, 0.040f, 0.060f, "", "", 21},
      {2, 22, shape_rect, 0.060f, 0.040f, "", "", 11},
      // a circle and a rectangle of the same first size are different apertures
      {2, 23, shape_rect, 0.010f, 0, "", "", 23},
      // the same macro name from two films: two keys, two slots
      {0, 15, shape_macro, 0, 0, "./a/top.art.BOX", "", 15},
      {1, 15, shape_macro, 0, 0, "./b/top.art.BOX", "", 16},
      {1, 30, shape_macro, 0, 0, "./b/top.art.BOX", "", 16},
      // macro parameters belong to the aperture
      {1, 17, shape_macro, 0, 0, "./b/top.art.BOX", "0.5X0.3", 17},
      {1, 18, shape_macro, 0, 0, "./b/top.art.BOX", "0.5X0.3", 17},
      {1, 19, shape_macro, 0, 0, "./b/top.art.BOX", "0.5X0.4", 19},
      {1, 24, shape_macro, 0, 0, "./a/top.art.BOX", "0.5X0.3", 24},
  };
  scenario s(3);
  for (const definition& d : rows) {
    SCOPED_TRACE(testing::Message() << "board " << d.board << " D" << d.dcode);
    ASSERT_TRUE(s.merge(d));
    EXPECT_EQ(s.boards[d.board]->dcode_map[d.dcode], d.expected);
    const aperture& slot = s.panel->apertures[d.expected];
    EXPECT_EQ(slot.shape, d.shape);
    if (d.shape == shape_macro) {
      EXPECT_EQ(slot.macro_key, d.macro_key);
      EXPECT_EQ(slot.macro_params, d.params);
    } else {
      EXPECT_EQ(slot.x_size, d.x_size);
      EXPECT_EQ(slot.y_size, d.y_size);
    }
  }
  // Every slot that no row names stays free; slots below 10 are never used.
  std::vector<bool> named(aperture_slots, false);
  for (const definition& d : rows) named[d.expected] = true;
  for (int n = 0; n < aperture_slots; ++n)
    if (!named[n]) {
      EXPECT_EQ(s.panel->apertures[n].shape, shape_free) << "slot " << n;
    }
}

// A board merged a second time finds all its apertures and adds nothing.
TEST(ApertureTable, SecondMergeOfTheSameBoardAddsNothing) {
  const definition rows[] = {
      {0, 11, shape_circle, 0.020f, 0, "", "", 11},
      {0, 10, shape_rect, 0.020f, 0.030f, "", "", 10},
      {0, 40, shape_circle, 0.030f, 0, "", "", 40},
      {0, 41, shape_circle, 0.020f, 0, "", "", 11},
  };
  scenario s(1);
  for (int round = 0; round < 2; ++round) {
    for (const definition& d : rows) {
      ASSERT_TRUE(s.merge(d));
      EXPECT_EQ(s.boards[0]->dcode_map[d.dcode], d.expected) << "round " << round;
    }
    int used = 0;
    for (const aperture& a : s.panel->apertures) used += a.shape != shape_free;
    EXPECT_EQ(used, 3) << "round " << round;
  }
}

// 990 distinct apertures fill slots 10 to 999; one more fails and changes nothing,
// while an aperture equal to one already present still finds its slot.
TEST(ApertureTable, FullTableRefusesOnlyNewApertures) {
  scenario s(2);
  for (int n = first_panel_dcode; n < aperture_slots; ++n) {
    float size = static_cast<float>(n) / 1000.0f;
    ASSERT_TRUE(add_aperture(*s.panel, *s.boards[0], n, shape_circle, size, 0)) << n;
    ASSERT_EQ(s.boards[0]->dcode_map[n], n);
  }
  for (int n = 0; n < first_panel_dcode; ++n) EXPECT_EQ(s.panel->apertures[n].shape, shape_free);

  board_layer& second = *s.boards[1];
  EXPECT_FALSE(add_aperture(*s.panel, second, 10, shape_circle, 5.0f, 0));
  EXPECT_FALSE(add_macro_aperture(*s.panel, second, 11, shape_macro, "./b/top.art.BOX"));
  EXPECT_EQ(second.dcode_map[10], 0);
  EXPECT_EQ(second.dcode_map[11], 0);
  EXPECT_EQ(s.panel->apertures[10].x_size, 0.010f);

  EXPECT_TRUE(add_aperture(*s.panel, second, 10, shape_circle, 0.500f, 0));
  EXPECT_EQ(second.dcode_map[10], 500);
}

// The last free slot is found wherever it lies, and the own D-code wins over it.
TEST(ApertureTable, ChoosesOwnNumberBeforeLowestFree) {
  struct row {
    int free_slot_a;
    int free_slot_b;
    int dcode;
    int expected;
  };
  const row rows[] = {
      {999, 500, 999, 999},  // own number free
      {999, 500, 700, 500},  // own number taken: lowest free
      {10, 999, 999, 999},
      {10, 999, 20, 10},
  };
  for (const row& r : rows) {
    scenario s(2);
    for (int n = first_panel_dcode; n < aperture_slots; ++n) {
      if (n == r.free_slot_a || n == r.free_slot_b) continue;
      ASSERT_TRUE(add_aperture(*s.panel, *s.boards[0], n, shape_circle, n / 1000.0f, 0));
    }
    ASSERT_TRUE(add_aperture(*s.panel, *s.boards[1], r.dcode, shape_obround, 1.0f, 2.0f));
    EXPECT_EQ(s.boards[1]->dcode_map[r.dcode], r.expected) << "D" << r.dcode;
    EXPECT_EQ(s.panel->apertures[r.expected].shape, shape_obround);
  }
}
