#include "gerber/macro_number.h"

#include <gtest/gtest.h>

#include <string>

// The plain numbers that image statements and macro bodies hold: sign, digits, at most one
// point, at least one digit; an exponent, a hexadecimal prefix or a blank ends the number.
TEST(PlainNumber, LengthOfTheNumberATextBeginsWith) {
  struct row {
    const char* text;
    std::size_t length;
  };
  const row rows[] = {
      {"", 0},      {"+", 0},     {".", 0},       {"-.", 0},    {"X1", 0},  {" 1", 0},
      {"1", 1},     {"-1.5", 4},  {".5", 2},      {"5.", 2},    {"+.5Y", 3}, {"1.2.3", 3},
      {"1e5", 1},   {"0X1", 1},   {"12 ", 2},     {"0.0254,", 6},
  };
  for (const row& r : rows) {
    EXPECT_EQ(plain_number_length(r.text), r.length) << r.text;
    EXPECT_EQ(is_plain_number(r.text), r.length > 0 && r.length == std::string(r.text).size())
        << r.text;
  }
}

TEST(PlainNumber, ValueOfAPlainNumberAlone) {
  double value = -1;
  EXPECT_TRUE(plain_number_value("-1.25", &value));
  EXPECT_EQ(value, -1.25);
  EXPECT_TRUE(plain_number_value("5.", &value));
  EXPECT_EQ(value, 5);
  for (const char* text : {"1e5", "0x10", " 1", "1 ", "", "$1", "inf"}) {
    value = -1;
    EXPECT_FALSE(plain_number_value(text, &value)) << text;
    EXPECT_EQ(value, -1) << text;
  }
  long count = 0;
  EXPECT_TRUE(plain_count(" 8 ", &count));
  EXPECT_EQ(count, 8);
  EXPECT_FALSE(plain_count("8.5", &count));
}
