#include "gerber/translate.h"

#include <gtest/gtest.h>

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
  };
  for (const row& r : rows)
    EXPECT_EQ(scale_decimals(r.value, r.decimals), r.expected)
        << r.value << " with " << r.decimals << " decimals";
}
