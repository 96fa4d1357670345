#include "lengths/decimal_length.h"

#include <gtest/gtest.h>

// Sizes read exactly, brought to the other unit by the one conversion and written back: the
// board's own value where the units agree.
TEST(DecimalLength, ReadsConvertsAndWritesSizes) {
  const length_unit mm = length_unit::mm, inch = length_unit::inch;
  struct row {
    const char* text;
    length_unit from;
    length_unit to;
    const char* written;  // with three decimals at least
  };
  const row rows[] = {
      {"0.5", mm, mm, "0.500"},
      {"0.50000", mm, mm, "0.500"},       // one value, one text: equal sizes are shared
      {"0.00025", inch, inch, "0.00025"},  // every decimal the board gave
      {"+1.", inch, inch, "1.000"},
      {".25", mm, mm, "0.250"},
      {"0.0100", inch, mm, "0.254"},      // exact: one decimal more
      {"0.0669", inch, mm, "1.69926"},
      {"2", inch, mm, "50.800"},
      {"0.5", mm, inch, "0.019685"},      // nearest, six decimals at least
      {"1.524", mm, inch, "0.060"},
      {"0.2541", mm, inch, "0.0100039"},  // three decimals more
      {"-0.127", mm, inch, "-0.005"},
      {"0", mm, inch, "0.000"},
  };
  for (const row& r : rows) {
    std::optional<decimal_length> read = read_decimal_length(r.text);
    ASSERT_TRUE(read.has_value()) << r.text;
    EXPECT_EQ(decimal_length_text(decimal_length_in(*read, r.from, r.to), 3), r.written)
        << r.text;
  }
  EXPECT_EQ(read_decimal_length("0.5"), read_decimal_length("0.500"));
  for (const char* text : {"", ".", "1e-3", "0x1", "1.2.3", "1234567890123456", "0.0000000001"})
    EXPECT_FALSE(read_decimal_length(text).has_value()) << text;
}
