#include "panel_drill/drill_passes.h"
#include "panel_drill/tool_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/log.h"
#include "job/model.h"

namespace {

// A job with its panel board, and two board drill layers whose tool maps add_drill fills.
struct tool_table_fixture {
  std::unique_ptr<job> j = std::make_unique<job>();
  board_layer board_a{"drill"};
  board_layer board_b{"drill"};

  tool_table_fixture() {
    set_tracing(0);
    set_verbose(0);
    j->set_output("panel");
  }
  panel_layer& panel() { return *j->panel_board.find_layer("drill"); }
  int add(board_layer* board_layer, int index, const char* dia_text) {
    return add_drill(j->format, panel(), board_layer, index, std::strtof(dia_text, nullptr));
  }
};

}  // namespace

// The two-board example: equal diameters share a slot whoever brought them, a new diameter
// keeps its own tool number while that slot is free, otherwise takes the lowest free slot.
TEST(AddDrill, NumbersTheSlotsOfTwoBoards) {
  tool_table_fixture f;
  struct row {
    board_layer* own;
    int tool;
    const char* dia;
    int slot;
  };
  const row rows[] = {
      {&f.board_a, 1, "0.800", 1}, {&f.board_a, 2, "1.000", 2},
      {&f.board_b, 1, "1.000", 2},  // equal to A's tool 2
      {&f.board_b, 3, "0.500", 3},  // new, and slot 3 is free
      {&f.board_b, 2, "1.200", 4},  // new, slot 2 is taken: lowest free
  };
  for (const row& r : rows) {
    EXPECT_EQ(f.add(r.own, r.tool, r.dia), r.slot) << "T" << r.tool << "C" << r.dia;
    EXPECT_EQ(r.own->drill_map[r.tool], r.slot) << "T" << r.tool << "C" << r.dia;
  }
  EXPECT_EQ(f.board_a.drill_map[1], 1);
  EXPECT_EQ(f.board_a.drill_map[2], 2);
  const float panel_dias[] = {0, 0.8f, 1.0f, 0.5f, 1.2f, 0};
  for (int slot = 0; slot < 6; ++slot)
    EXPECT_EQ(f.panel().drills[slot].dia, panel_dias[slot]) << "slot " << slot;
}

// Diameters are compared as the 32-bit floats the drill file's text gives, exactly.
TEST(AddDrill, SharesOnlyExactlyEqualDiameters) {
  struct row {
    const char* first;
    const char* second;
    bool shared;
  };
  const row rows[] = {
      {"0.8", "0.800", true},   {"0.8", "0.8001", false}, {".5", "0.50000", true},
      {"1", "1.0", true},       {"0.8", "0.80000001", true},  // the same float
      {"0.016", "0.0161", false},
  };
  for (const row& r : rows) {
    tool_table_fixture f;
    int first = f.add(&f.board_a, 1, r.first);
    int second = f.add(&f.board_b, 7, r.second);
    EXPECT_EQ(first, 1) << r.first;
    EXPECT_EQ(second, r.shared ? 1 : 7) << r.first << " then " << r.second;
    EXPECT_EQ(f.board_b.drill_map[7], second);
  }
}

// Slot 0 stands for no tool: it is never chosen for a new diameter nor matched.
TEST(AddDrill, NeverUsesSlotZero) {
  tool_table_fixture f;
  EXPECT_EQ(f.add(&f.board_a, 0, "0.016"), 1);
  EXPECT_EQ(f.board_a.drill_map[0], 1);
  f.panel().drills[0].dia = 0.5f;
  EXPECT_EQ(f.add(&f.board_a, 3, "0.5"), 3);
  // Without a board layer only the panel table changes.
  EXPECT_EQ(f.add(nullptr, 4, "0.5"), 3);
  EXPECT_EQ(f.add(nullptr, 3, "0.7"), 2);
}

// 99 distinct diameters fill slots 1..99; a hundredth is refused with -1 and changes
// nothing, while a diameter already on the panel still finds its slot.
TEST(AddDrill, FullTableRefusesANewDiameter) {
  tool_table_fixture f;
  char text[16];
  for (int slot = 1; slot < drill_slots; ++slot) {
    std::snprintf(text, sizeof text, "0.%03d", slot);
    ASSERT_EQ(f.add(nullptr, slot, text), slot);
  }
  f.board_b.drill_map[9] = 0;
  EXPECT_EQ(f.add(&f.board_b, 9, "0.5"), -1);
  EXPECT_EQ(f.board_b.drill_map[9], 0);
  EXPECT_EQ(f.add(&f.board_b, 0, "0.5"), -1);
  EXPECT_EQ(f.panel().drills[0].dia, 0.0f);
  EXPECT_EQ(f.add(&f.board_b, 9, "0.042"), 42);
  EXPECT_EQ(f.board_b.drill_map[9], 42);
  for (int slot = 1; slot < drill_slots; ++slot) {
    std::snprintf(text, sizeof text, "0.%03d", slot);
    EXPECT_EQ(f.panel().drills[slot].dia, std::strtof(text, nullptr)) << "slot " << slot;
  }
}
