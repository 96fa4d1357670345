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
  EXPECT_TRUE(panel_format{}.in_mils());
}
