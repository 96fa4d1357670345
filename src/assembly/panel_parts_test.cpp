// A part placed as its board is: turned about the board's origin, then moved.
#include "assembly/panel_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/assembly_files.h"

// Each quarter turn moves the centre and adds 90 degrees, modulo 360.
TEST(PlacedPart, TurnsThenMoves) {
  board_part part;
  part.designator = "U1";
  part.x = 15'000'000;
  part.y = 7'500'000;
  part.rotation = 315'500'000;  // 315.5 degrees
  part.side = part_side::bottom;
  struct row {
    int turns;
    std::int64_t x, y, rotation;
  };
  const row rows[] = {{0, 15'000'000 + 100, 7'500'000 - 200, 315'500'000},
                      {1, -7'500'000 + 100, 15'000'000 - 200, 45'500'000},
                      {2, -15'000'000 + 100, -7'500'000 - 200, 135'500'000},
                      {3, 7'500'000 + 100, -15'000'000 - 200, 225'500'000}};
  for (const row& r : rows) {
    panel_part p = placed_part(part, {r.turns, 100, -200}, "U1_4");
    EXPECT_EQ(p.x, r.x) << r.turns;
    EXPECT_EQ(p.y, r.y) << r.turns;
    EXPECT_EQ(p.rotation, r.rotation) << r.turns;
    EXPECT_EQ(p.side, part_side::bottom);
    EXPECT_EQ(p.designator, "U1_4");
  }
  EXPECT_EQ(turned_rotation(-90'000'000, 0), 270'000'000);
  EXPECT_EQ(turned_rotation(-450'000'000, 1), 0);
  EXPECT_EQ(turned_rotation(360'000'000, 0), 0);
}

// Designators in the order people number parts: digit runs by value.
TEST(DesignatorOrder, NumbersByValue) {
  std::vector<std::string> names{"R10", "C1", "R2", "R1", "R02A", "U1", "R2A", "FID1"};
  std::sort(names.begin(), names.end(), designator_before);
  EXPECT_EQ(names, (std::vector<std::string>{"C1", "FID1", "R1", "R2", "R02A", "R2A", "R10", "U1"}));
}

// The numbers and fields of the assembly files.
TEST(AssemblyText, MillimetresDegreesAndFields) {
  EXPECT_EQ(millimetres_4(12'345'650), "12.3457");
  EXPECT_EQ(millimetres_4(-12'345'650), "-12.3457");
  EXPECT_EQ(millimetres_4(-49), "0.0000");
  EXPECT_EQ(millimetres_4(-50), "-0.0001");
  EXPECT_EQ(degrees_text(45'500'000), "45.5");
  EXPECT_EQ(degrees_text(0), "0");
  EXPECT_EQ(degrees_text(90'000'001), "90.000001");
  EXPECT_EQ(csv_field("10k"), "10k");
  EXPECT_EQ(csv_field("Res, 1%"), "\"Res, 1%\"");
  EXPECT_EQ(csv_field("2\" tall"), "\"2\"\" tall\"");
}
