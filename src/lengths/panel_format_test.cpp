#include "lengths/panel_format.h"

#include <gtest/gtest.h>

#include <string>

// The words of a panel_format line read back into the format they were written from.
TEST(PanelFormat, ReadsItsWordsAndWritesThemBack) {
  for (const char* unit : {"inch", "mm"}) {
    for (char i = '2'; i <= '6'; ++i) {
      for (char d = '3'; d <= '6'; ++d) {
        const std::string* bad = nullptr;
        std::string digits{i, '.', d};
        auto format = read_panel_format(unit, digits, &bad);
        ASSERT_TRUE(format) << unit << " " << digits;
        EXPECT_EQ(panel_format_words(*format), std::string(unit) + " " + digits);
        EXPECT_TRUE(format->given);
      }
    }
  }
  for (const char* digits : {"1.3", "7.3", "2.2", "2.7", "23", "2.3.", "a.3", "", "2,3"}) {
    const std::string* bad = nullptr;
    std::string word = digits;
    EXPECT_FALSE(read_panel_format("mm", word, &bad)) << digits;
    EXPECT_EQ(bad, &word);
  }
}

// Offsets of the job file, in thousandths of an inch, in the panel's unit.
TEST(PanelFormat, ConvertsThousandthsToThePanelUnit) {
  panel_format mm46{length_unit::mm, 4, 6, true};
  EXPECT_EQ(mm46.from_mils(1000), 25400000);
  EXPECT_EQ(mm46.from_mils(-1), -25400);
  panel_format in26{length_unit::inch, 2, 6, true};
  EXPECT_EQ(in26.from_mils(1500), 1500000);
  EXPECT_EQ(in26.from(400000, 6, length_unit::mm), 15748);
  EXPECT_FALSE(in26.in_mils());
  // Nanometres: exact where the format holds them, else the nearest, halves away from zero;
  // whole thousandths as `from_mils` gives them in every format.
  struct row {
    panel_format format;
    std::int64_t nm;
    std::int64_t written;
  } rows[] = {
      {mm46, 55000000, 55000000},  // 55 mm, which no whole thousandth holds
      {{length_unit::mm, 4, 3, true}, 1499, 1},  // micrometres: 1.499 to the nearest
      {{length_unit::mm, 4, 3, true}, -1500, -2},  // a half, away from zero
      {{length_unit::mm, 4, 3, true}, 49500000, 49500},
      {in26, 1000, 39},  // 1 um is 39.37 millionths of an inch
      {{length_unit::inch, 3, 3, true}, 100, 0},  // 0.0001 mm on inches of three decimals
      {panel_format{}, 55000000, 2165},
      {panel_format{}, -12700, -1},
      {panel_format{}, 12699, 0},
  };
  for (const row& r : rows) EXPECT_EQ(r.format.from_nm(r.nm), r.written) << r.nm;
  for (const panel_format& f : {mm46, in26, panel_format{}, panel_format{length_unit::mm, 3, 3, true}})
    for (std::int64_t mils : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{7}, std::int64_t{1234567}, std::int64_t{-2147483648}})
      EXPECT_EQ(f.from_nm(mils * 25400), f.from_mils(mils)) << mils;
  EXPECT_TRUE(panel_format{}.in_mils());
}
