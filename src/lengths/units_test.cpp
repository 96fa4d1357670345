#include "lengths/units.h"

#include <gtest/gtest.h>

#include <cstdint>

// Every decimals count lands on the panel's three decimals, truncating toward zero.
TEST(ScaleDecimals, BringsEveryCountToThreeDecimals) {
  struct row {
    std::int64_t value;
    int decimals;
    std::int64_t expected;
  };
  const row rows[] = {
      {12345, 0, 12345},  // no format statement: copied as read
      {5, 1, 500},        {-7, 1, -700},       {25, 2, 250},       {12345, 3, 12345},
      {12345, 4, 1234},   {-15, 4, -1},        {250, 5, 2},        {-250, 5, -2},
      {1234567, 6, 1234}, {-1234567, 6, -1234}, {123456789, 9, 123}, {999999, 9, 0},
      {42, -4, 42},       // a negative count from a malformed format statement: unscaled
      // beyond int64 once scaled: held at its limits, never wrapped into range
      {INT64_MAX / 50, 1, INT64_MAX}, {INT64_MIN / 50, 1, INT64_MIN},
      {INT64_MAX / 5, 2, INT64_MAX},
  };
  for (const row& r : rows)
    EXPECT_EQ(scale_decimals(r.value, r.decimals), r.expected)
        << r.value << " with " << r.decimals << " decimals";
}

// Millimetres to thousandths of an inch: nearest integer, halves away from zero, exact.
TEST(MmToMils, RoundsToTheNearestThousandth) {
  struct row {
    std::int64_t value;
    int decimals;
    std::int64_t expected;
  };
  const row rows[] = {
      {25400000, 6, 1000},      {-25400000, 6, -1000},   // 25.4 mm is one inch
      {100000000, 6, 3937},     {-120000000, 6, -4724},  // 100 mm and -120 mm
      {12700, 6, 1},            {-12700, 6, -1},         // half a mil: away from zero
      {12699, 6, 0},            {-12699, 6, 0},          // just under half a mil
      {38100, 6, 2},            {38099, 6, 1},           // 1.5 mils and just under
      {254, 3, 10},             {0, 6, 0},
      {254, 0, 10},             // no format statement: three decimals
      {2540, 4, 10},            {1270, 4, 5},            {127, 4, 1},             {1, 1, 4},  // 0.1 mm = 3.937 mils
      {25400000000, 9, 1000},   {12700000, 9, 1},        {12699999, 9, 0},
      // Beyond 48 bits the exact wide path gives the same rule.
      {2540000000000000, 6, 100000000000}, {-2540000000012700, 6, -100000000001},
  };
  for (const row& r : rows)
    EXPECT_EQ(mm_to_mils(r.value, r.decimals), r.expected)
        << r.value << " with " << r.decimals << " decimals";
  EXPECT_EQ(to_mils(25400000, 6, length_unit::mm), 1000);
  EXPECT_EQ(to_mils(25400000, 6, length_unit::inch), 25400);
  EXPECT_EQ(mm_to_mils(INT64_MAX, 1), INT64_MAX);
  EXPECT_EQ(mm_to_mils(INT64_MIN + 1, 1), -INT64_MAX);
}

// Sizes are the float that 25.4 divides in double: equal millimetre sizes stay equal.
TEST(MmToInches, DividesInDoubleAndKeepsAFloat) {
  EXPECT_EQ(mm_to_inches(25.4f), static_cast<float>(25.4f / 25.4));
  EXPECT_EQ(mm_to_inches(1.0f), static_cast<float>(1.0 / 25.4));
  EXPECT_EQ(mm_to_inches(0.8f), mm_to_inches(0.800f));
  EXPECT_NE(mm_to_inches(0.8f), mm_to_inches(0.8001f));
}

// A millimetre size read in double that is a whole number of thousandths of an inch comes out
// as the float of that inch size, which a float read of the same text misses.
TEST(MmToInches, MeetsTheInchSizeOfTheSameLength) {
  const struct {
    double mm;
    float inch;
  } same[] = {{0.127, 0.005f}, {0.508, 0.020f}, {0.762, 0.030f}, {1.016, 0.040f},
              {1.524, 0.060f}, {3.048, 0.120f}, {3.175, 0.125f}, {25.4, 1.0f}};
  for (const auto& s : same) EXPECT_EQ(mm_to_inches(s.mm), s.inch) << s.mm;
  EXPECT_NE(mm_to_inches(1.016f), 0.040f);
}

// Thousandths of an inch as ten-thousandths of a millimetre: exact, both signs, held at the
// int64 limits far beyond any panel.
TEST(MilsToMm, IsExactInTenThousandthsOfAMillimetre) {
  EXPECT_EQ(mils_to_mm_e4(0), 0);
  EXPECT_EQ(mils_to_mm_e4(1), 254);
  EXPECT_EQ(mils_to_mm_e4(1000), 254000);
  EXPECT_EQ(mils_to_mm_e4(-3937), -999998);
  EXPECT_EQ(mils_to_mm_e4(2147483647), 545460846338);
  EXPECT_EQ(mils_to_mm_e4(INT64_MAX / 254), INT64_MAX / 254 * 254);
  EXPECT_EQ(mils_to_mm_e4(INT64_MAX / 254 + 1), INT64_MAX);
  EXPECT_EQ(mils_to_mm_e4(INT64_MIN), INT64_MIN);
}

// A length of a job word: whole millimetres are millimetres (not the films' 0-as-3 rule), inch
// decimals beyond the third round to the nearest thousandth, halves away from zero.
TEST(LengthToMils, RoundsEitherUnitToTheNearestThousandth) {
  struct row {
    std::int64_t value;
    int decimals;
    length_unit unit;
    std::int64_t mils;
  } rows[] = {
      {254, 1, length_unit::mm, 1000},       {25, 0, length_unit::mm, 984},
      {-32, 1, length_unit::mm, -126},       {127, 4, length_unit::mm, 1},
      {-127, 4, length_unit::mm, -1},        {15, 1, length_unit::inch, 1500},
      {2, 0, length_unit::inch, 2000},       {12345, 4, length_unit::inch, 1235},
      {-12345, 4, length_unit::inch, -1235}, {12344, 4, length_unit::inch, 1234},
      {5, 4, length_unit::inch, 1},          {4, 4, length_unit::inch, 0},
      {999999999, 9, length_unit::inch, 1000},
  };
  for (const row& r : rows)
    EXPECT_EQ(length_to_mils(r.value, r.decimals, r.unit), r.mils) << r.value << " " << r.decimals;
  EXPECT_EQ(length_to_mils(INT64_MAX / 10, 0, length_unit::inch), INT64_MAX);
}

// The conversion to a panel format: one unit rescaled (truncating where the panel has fewer
// decimals), the other converted exactly to the panel's nearest unit, halves away from zero.
TEST(ConvertLength, BringsCoordinatesToThePanelFormat) {
  constexpr length_unit in = length_unit::inch, mm = length_unit::mm;
  struct row {
    std::int64_t value;
    int decimals;
    length_unit from, to;
    int to_decimals;
    std::int64_t expected;
  };
  const row rows[] = {
      // inches to finer inches: exact, no longer cut to thousandths
      {12345, 4, in, in, 6, 1234500}, {-15, 4, in, in, 6, -1500}, {1234567, 6, in, in, 6, 1234567},
      {1234567, 6, in, in, 4, 12345},  // to fewer decimals: truncated as the panel's rescaling
      {12345, 0, in, in, 6, 12345000},  // no format statement: three decimals
      // millimetres to millimetres
      {4000000, 6, mm, mm, 6, 4000000}, {400, 2, mm, mm, 6, 4000000}, {-1234567, 6, mm, mm, 4, -12345},
      // millimetres to inches: 0.4 mm is 0.015748.. in
      {400000, 6, mm, in, 6, 15748}, {-400000, 6, mm, in, 6, -15748}, {127, 4, mm, in, 6, 500},
      {127, 5, mm, in, 5, 5},  // 0.00127 mm = 0.00005 in: exact
      {254, 6, mm, in, 5, 1}, {127, 6, mm, in, 5, 1}, {-127, 6, mm, in, 5, -1},  // halves away
      {126, 6, mm, in, 5, 0},
      // inches to millimetres: 1 in is 25.4 mm
      {10000, 4, in, mm, 6, 25400000}, {1, 3, in, mm, 4, 254}, {1, 3, in, mm, 3, 25},
      {5, 4, in, mm, 4, 127}, {-5, 4, in, mm, 3, -13}, {15, 5, in, mm, 3, 4},  // 3.81 um
      {2540000, 6, mm, in, 3, 100},  // three inch decimals: the panel's own rule
      // beyond int64: held at its limits
      {INT64_MAX / 10, 3, in, in, 6, INT64_MAX}, {INT64_MIN / 10, 3, in, in, 6, INT64_MIN},
      {INT64_MAX / 10, 3, in, mm, 6, INT64_MAX}, {-(INT64_MAX / 10), 3, in, mm, 6, -INT64_MAX},
      {INT64_MAX, 9, mm, in, 6, INT64_MAX / 25400}, {INT64_MAX, 1, mm, in, 6, INT64_MAX},
  };
  for (const row& r : rows)
    EXPECT_EQ(convert_length(r.value, r.decimals, r.from, r.to, r.to_decimals), r.expected)
        << r.value << " with " << r.decimals << " decimals to " << r.to_decimals;
  // Thousandths of an inch are the film's own rules.
  for (std::int64_t v : {std::int64_t{1270}, std::int64_t{-38099}, std::int64_t{987654321}}) {
    EXPECT_EQ(convert_length(v, 4, mm, in, 3), mm_to_mils(v, 4));
    EXPECT_EQ(convert_length(v, 5, in, in, 3), scale_decimals(v, 5));
  }
}

// Lengths of placement lists to nanometres: exact where the unit allows, the nearest
// nanometre otherwise, halves away from zero; held at the limits beyond int64.
TEST(LengthToNm, ExactInBothUnits) {
  struct row {
    std::int64_t value;
    int decimals;
    length_unit unit;
    std::int64_t expected;
  };
  const row rows[] = {
      {254, 1, length_unit::mm, 25400000},      {-5, 0, length_unit::mm, -5000000},
      {1234567, 6, length_unit::mm, 1234567},   {15, 7, length_unit::mm, 2},   // 1.5 nm
      {-15, 7, length_unit::mm, -2},            {14, 7, length_unit::mm, 1},
      {1, 0, length_unit::inch, 25400000},      {39370, 5, length_unit::inch, 9999980},
      {-125, 3, length_unit::inch, -3175000},   {1, 8, length_unit::inch, 0},   // 0.254 nm
      {INT64_MAX, 0, length_unit::inch, INT64_MAX}, {INT64_MIN, 0, length_unit::mm, INT64_MIN},
  };
  for (const row& r : rows)
    EXPECT_EQ(length_to_nm(r.value, r.decimals, r.unit), r.expected)
        << r.value << " with " << r.decimals << " decimals";
  EXPECT_EQ(mils_to_nm(-1000), -25400000);
  EXPECT_EQ(mils_to_nm(INT64_MAX / 1000), INT64_MAX);
}

// Nanometres from each unit and back by each format's rule: exact where the unit holds the
// length, else the nearest, halves away from zero; the int64 ends held.
TEST(Units, NanometresBothWays) {
  struct row {
    std::int64_t value;
    int decimals;
    length_unit unit;
    std::int64_t nm;
  } in[] = {
      {1, 3, length_unit::inch, 25400},
      {-1, 3, length_unit::inch, -25400},
      {15, 4, length_unit::inch, 38100},
      {1, 6, length_unit::inch, 25},   // 25.4 nm
      {3, 6, length_unit::inch, 76},   // 76.2 nm
      {5, 7, length_unit::inch, 13},   // 12.7 nm, the half away from zero
      {-5, 7, length_unit::inch, -13},
      {55, 0, length_unit::mm, 55000000},
      {495, 1, length_unit::mm, 49500000},
      {1, 6, length_unit::mm, 1},
      {5, 7, length_unit::mm, 1},
      {4, 7, length_unit::mm, 0},
      {INT64_MAX, 0, length_unit::mm, INT64_MAX},
      {INT64_MIN + 1, 3, length_unit::inch, INT64_MIN},
  };
  for (const row& r : in)
    EXPECT_EQ(length_to_nm(r.value, r.decimals, r.unit), r.nm) << r.value << " " << r.decimals;
  struct out_row {
    std::int64_t nm;
    length_unit unit;
    int decimals;
    std::int64_t value;
  } out[] = {
      {25400, length_unit::inch, 3, 1},
      {12700, length_unit::inch, 3, 1},
      {12699, length_unit::inch, 3, 0},
      {-12700, length_unit::inch, 3, -1},
      {1000000, length_unit::inch, 6, 39370},  // 39370.08
      {55000000, length_unit::mm, 6, 55000000},
      {55000000, length_unit::mm, 3, 55000},
      {500, length_unit::mm, 3, 1},
      {499, length_unit::mm, 3, 0},
      {INT64_MAX, length_unit::inch, 9, INT64_MAX},  // far beyond: held
  };
  for (const out_row& r : out)
    EXPECT_EQ(nm_to_length(r.nm, r.unit, r.decimals), r.value) << r.nm << " " << r.decimals;
  // Every whole thousandth comes back from nanometres as itself.
  for (std::int64_t mils : {0LL, 1LL, -1LL, 2147483647LL, -2147483648LL})
    EXPECT_EQ(nm_to_mils(mils_to_nm(mils)), mils);
}

// A film's count of decimals as every reader of its coordinates takes it: no format statement
// (0) or a count no format statement can give reads as three decimals.
TEST(ReadDecimals, CountsZeroAndStrayCountsAsThree) {
  const int rows[][2] = {{0, 3}, {-4, 3}, {10, 3}, {1, 1}, {3, 3}, {4, 4}, {6, 6}, {9, 9}};
  for (const auto& r : rows) EXPECT_EQ(read_decimals(r[0]), r[1]) << r[0];
  // The rescaling reads the counts so: a film of no format reads as one of three decimals.
  EXPECT_EQ(to_mils(12345, 0, length_unit::mm), to_mils(12345, 3, length_unit::mm));
  EXPECT_EQ(to_mils(12345, 12, length_unit::inch), to_mils(12345, 3, length_unit::inch));
}

// The floating-point factors between the units: one inch of either unit's film digits.
TEST(FilmUnitsPerNm, OneInchInEitherUnitsDigits) {
  EXPECT_DOUBLE_EQ(film_units_per_nm(length_unit::inch, 4) * 25400000, 10000);
  EXPECT_DOUBLE_EQ(film_units_per_nm(length_unit::mm, 6) * 25400000, 25400000);
  EXPECT_DOUBLE_EQ(film_units_per_nm(length_unit::mm, 3) * 1000000, 1000);
  EXPECT_EQ(unit_factor(length_unit::inch, length_unit::inch), 1);
  EXPECT_DOUBLE_EQ(unit_factor(length_unit::inch, length_unit::mm) * 2, 50.8);
  EXPECT_DOUBLE_EQ(unit_factor(length_unit::mm, length_unit::inch) * 50.8, 2);
  EXPECT_DOUBLE_EQ(nm_in_mils(2.5 * 25400), 2.5);
  EXPECT_DOUBLE_EQ(nm_in_inches(25400000), 1);
  EXPECT_DOUBLE_EQ(nm_in_mm(1500000), 1.5);
  EXPECT_DOUBLE_EQ(inches_in_mm(mm_in_inches(7.62)), 7.62);
  EXPECT_DOUBLE_EQ(mils_in_mm(100), 2.54);
}
