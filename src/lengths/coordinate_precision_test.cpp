#include "lengths/coordinate_precision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A coordinate as a film or a drill file writes it.
struct written {
  std::int64_t value;
  int decimals;
  length_unit unit;
};

constexpr length_unit in = length_unit::inch;
constexpr length_unit mm = length_unit::mm;

}  // namespace

// The fewest decimals in each unit that hold every coordinate: inches exact in millimetres
// with one decimal more, millimetres in inches only where they are whole units of the digit.
TEST(CoordinatePrecision, FewestDecimalsInEachUnit) {
  struct row {
    std::vector<written> coordinates;
    int inch;
    int mm;
  };
  const row rows[] = {
      {{}, 0, 0},
      {{{0, 6, mm}}, 0, 0},
      // Whole thousandths of an inch, written with 4 decimals (EAGLE's inch 2.4): 0.0254 mm.
      {{{12340, 4, in}, {-10, 4, in}}, 3, 4},
      {{{12341, 4, in}}, 4, 5},
      // 1.2345 in is 31.3563 mm.
      {{{12345, 4, in}}, 4, 4},
      // KiCad's inch 2.6: 0.000001 in is 0.0000254 mm, beyond six millimetre decimals.
      {{{1000001, 6, in}}, 6, coordinate_precision::beyond},
      // 25.4 mm and 2.54 mm are an inch and a tenth; 0.0254 mm a thousandth.
      {{{25400000, 6, mm}, {2540, 3, mm}}, 1, 2},
      {{{254, 4, mm}}, 3, 4},
      // KiCad's millimetres 4.6: 0.019 mm is no whole number of inch digits.
      {{{19000, 6, mm}}, coordinate_precision::beyond, 3},
      {{{100312500, 6, mm}}, coordinate_precision::beyond, 4},
      // Inches 2.4 beside millimetres 3.3: 0.00254 mm and 0.001 mm.
      {{{12341, 4, in}, {1, 3, mm}}, coordinate_precision::beyond, 5},
  };
  for (const row& r : rows) {
    coordinate_precision p;
    for (const written& w : r.coordinates) p.add_coordinate(w.value, w.decimals, w.unit);
    EXPECT_EQ(p.inch_decimals(), r.inch) << r.coordinates.size();
    EXPECT_EQ(p.mm_decimals(), r.mm) << r.coordinates.size();
    // Gathered in two halves, the same.
    coordinate_precision first, second;
    for (std::size_t k = 0; k < r.coordinates.size(); ++k)
      (k % 2 ? second : first).add_coordinate(r.coordinates[k].value, r.coordinates[k].decimals,
                                              r.coordinates[k].unit);
    first.add(second);
    EXPECT_EQ(first.inch_decimals(), r.inch);
    EXPECT_EQ(first.mm_decimals(), r.mm);
  }
}

// The format chosen: none where thousandths hold every coordinate, else the coarsest exact
// one, millimetres where the sizes are in millimetres, mm 6 where nothing holds them all.
TEST(CoordinatePrecision, ChoosesTheCoarsestExactFormat) {
  struct row {
    std::vector<written> coordinates;
    bool mm_sizes;
    const char* format;  // null: the default
  };
  const row rows[] = {
      {{}, false, nullptr},
      {{{12340, 4, in}}, false, nullptr},
      // Sizes alone never leave the default: its coordinates are exact.
      {{{12340, 4, in}, {2540, 3, mm}}, true, nullptr},
      {{{12341, 4, in}}, false, "inch 4.4"},
      {{{12341, 4, in}}, true, "mm 5.5"},  // 0.00254 mm
      {{{123456, 5, in}}, false, "inch 3.5"},
      {{{1234567, 6, in}}, false, "inch 2.6"},
      {{{1, 3, mm}}, true, "mm 6.3"},
      {{{19000, 6, mm}}, true, "mm 6.3"},
      {{{100312500, 6, mm}}, true, "mm 6.4"},
      {{{100312501, 6, mm}}, true, "mm 4.6"},
      {{{12341, 4, in}, {1, 3, mm}}, false, "mm 5.5"},
      // Inches 2.6 beside millimetres: no format holds both.
      {{{1234567, 6, in}, {1, 3, mm}}, false, "mm 4.6"},
  };
  for (const row& r : rows) {
    coordinate_precision p;
    for (const written& w : r.coordinates) p.add_coordinate(w.value, w.decimals, w.unit);
    if (r.mm_sizes) p.add_size({19, 3}, mm);
    std::optional<panel_format> f = exact_panel_format(p);
    if (!r.format) {
      EXPECT_FALSE(f) << panel_format_words(*f);
      continue;
    }
    ASSERT_TRUE(f) << r.format;
    EXPECT_EQ(panel_format_words(*f), r.format);
    EXPECT_TRUE(f->given);
    EXPECT_TRUE(f->chosen);
  }
}

// The job's lengths never leave thousandths on their own (a 5 mm frame around inch boards of
// whole thousandths stays rounded as always); beside boards that leave them they ask for the
// decimals they need, where a format holds both.
TEST(CoordinatePrecision, LengthsCountOnceTheBoardsLeaveThousandths) {
  struct row {
    std::vector<written> boards;
    std::vector<std::int64_t> lengths_nm;
    const char* format;  // null: the default
  };
  const row rows[] = {
      {{{12340, 4, in}}, {5000000}, nullptr},
      {{{12340, 4, in}}, {100}, nullptr},
      // 0.001 mm: mm 6.3 alone; placed at 1234 thousandths (31.3436 mm), mm 6.4.
      {{{1, 3, mm}}, {}, "mm 6.3"},
      {{{1, 3, mm}}, {1234 * nm_per_mil}, "mm 6.4"},
      {{{1, 3, mm}}, {1235 * nm_per_mil}, "mm 6.3"},  // 31.369 mm
      // An inch board of 0.0001 in at 5 mm: mm 5.5 holds both (5 mm, 0.00254 mm).
      {{{12341, 4, in}}, {5000000}, "mm 5.5"},
      // A length of a nanometre beside inches of six decimals: no format holds both, the
      // boards' own.
      {{{1234567, 6, in}}, {1}, "inch 2.6"},
  };
  for (const row& r : rows) {
    coordinate_precision boards, lengths;
    for (const written& w : r.boards) boards.add_coordinate(w.value, w.decimals, w.unit);
    for (std::int64_t nm : r.lengths_nm) lengths.add_coordinate(nm, 6, mm);
    std::optional<panel_format> f = exact_panel_format(boards, lengths);
    if (!r.format) {
      EXPECT_FALSE(f) << panel_format_words(*f);
      continue;
    }
    ASSERT_TRUE(f) << r.format;
    EXPECT_EQ(panel_format_words(*f), r.format);
  }
}

// Sizes in millimetres push the panel to millimetres unless an inch format's nine size decimals
// hold them; sizes in inches are exact in both units.
TEST(CoordinatePrecision, SizesInMillimetresAskForMillimetres) {
  struct row {
    decimal_length size;
    length_unit unit;
    bool beyond;
  };
  const row rows[] = {{{19, 3}, mm, true}, {{254, 4}, mm, false}, {{254, 9}, mm, false},
                      {{1, 9}, mm, true},  {{0, 0}, mm, false},   {{1, 6}, in, false}};
  for (const row& r : rows) {
    coordinate_precision p;
    p.add_size(r.size, r.unit);
    EXPECT_EQ(p.mm_sizes_beyond_inches(), r.beyond) << r.size.digits << "e-" << r.size.decimals;
  }
}
