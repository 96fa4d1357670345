// The offset and dimension words of the job file.
#include "lengths/length_word.h"

#include <gtest/gtest.h>

#include <climits>

TEST(LengthWord, ReadsThousandthsAndNumbersWithUnits) {
  struct row {
    const char* word;
    length_word result;
    int mils;  // when read
  } rows[] = {
      {"1000", length_word::read, 1000},
      {"-250", length_word::read, -250},
      {"+5", length_word::read, 5},
      {"007", length_word::read, 7},
      {"25.4mm", length_word::read, 1000},
      {"-3.2mm", length_word::read, -126},
      {"25mm", length_word::read, 984},
      {"1.5in", length_word::read, 1500},
      {"2in", length_word::read, 2000},
      {".5in", length_word::read, 500},
      {"1.in", length_word::read, 1000},
      {"0.0005in", length_word::read, 1},
      {"-0.0005in", length_word::read, -1},
      {"0.00049in", length_word::read, 0},
      {"0.0127mm", length_word::read, 1},
      {"2147483647", length_word::read, INT_MAX},
      {"-2147483648", length_word::read, INT_MIN},
      {"2147483.647in", length_word::read, INT_MAX},
      // inches typed without a unit, letters for digits, a comma for a point
      {"0.5", length_word::bad, 0},
      {"12.9", length_word::bad, 0},
      {"7O0", length_word::bad, 0},
      {"1,5mm", length_word::bad, 0},
      {"", length_word::bad, 0},
      {"-", length_word::bad, 0},
      {"mm", length_word::bad, 0},
      {".mm", length_word::bad, 0},
      {"1.5", length_word::bad, 0},
      {"1.5MM", length_word::bad, 0},
      {"1.5 mm", length_word::bad, 0},
      {"1.5inch", length_word::bad, 0},
      {"1e3", length_word::bad, 0},
      {"0x10", length_word::bad, 0},
      {"--5", length_word::bad, 0},
      {"5-", length_word::bad, 0},
      {"1.0000000001in", length_word::bad, 0},
      {"2147483648", length_word::out_of_range, 0},
      {"-2147483649", length_word::out_of_range, 0},
      {"99999999999999999999", length_word::out_of_range, 0},
      {"2147483.648in", length_word::out_of_range, 0},
      {"60000000mm", length_word::out_of_range, 0},
      {"99999999999999999999mm", length_word::out_of_range, 0},
  };
  for (const row& r : rows) {
    int mils = 12345;
    EXPECT_EQ(parse_length_word(r.word, &mils), r.result) << r.word;
    EXPECT_EQ(mils, r.result == length_word::read ? r.mils : 12345) << r.word;
  }
}
