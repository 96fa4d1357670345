// The offset and dimension words of the job file.
#include "lengths/length_word.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

// The lengths as nanometres: thousandths of an inch are 25 400 nm, millimetres 10^6 nm.
constexpr std::int64_t mil = 25400;

TEST(LengthWord, ReadsThousandthsAndNumbersWithUnits) {
  struct row {
    const char* word;
    length_word result;
    std::int64_t nm;  // when read
  } rows[] = {
      {"1000", length_word::read, 1000 * mil},
      {"-250", length_word::read, -250 * mil},
      {"+5", length_word::read, 5 * mil},
      {"007", length_word::read, 7 * mil},
      {"25.4mm", length_word::read, 1000 * mil},
      {"-3.2mm", length_word::read, -3200000},
      {"25mm", length_word::read, 25000000},
      {"49.5mm", length_word::read, 49500000},
      {"1.5in", length_word::read, 1500 * mil},
      {"2in", length_word::read, 2000 * mil},
      {".5in", length_word::read, 500 * mil},
      {"1.in", length_word::read, 1000 * mil},
      {"0.0005in", length_word::read, 12700},
      {"-0.0005in", length_word::read, -12700},
      {"0.00049in", length_word::read, 12446},
      {"0.000000001in", length_word::read, 0},  // 0.0254 nm
      {"0.00000002in", length_word::read, 1},   // 0.508 nm, the nearest
      {"0.0127mm", length_word::read, 12700},
      {"0.000000001mm", length_word::read, 0},
      {"0.0000005mm", length_word::read, 1},  // half a nanometre, away from zero
      {"2147483647", length_word::read, INT_MAX * mil},
      {"-2147483648", length_word::read, INT_MIN * mil},
      {"2147483.647in", length_word::read, INT_MAX * mil},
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
      {"2147483.6471in", length_word::out_of_range, 0},
      {"60000000mm", length_word::out_of_range, 0},
      {"99999999999999999999mm", length_word::out_of_range, 0},
  };
  for (const row& r : rows) {
    std::int64_t nm = 12345;
    EXPECT_EQ(parse_length_word(r.word, job_unit::mil, &nm), r.result) << r.word;
    EXPECT_EQ(nm, r.result == length_word::read ? r.nm : 12345) << r.word;
  }
}

// Plain numbers in the unit of a "units" line; a word with its own unit keeps it.
TEST(LengthWord, PlainNumbersInTheJobUnit) {
  struct row {
    job_unit unit;
    const char* word;
    length_word result;
    std::int64_t nm;
  } rows[] = {
      {job_unit::mm, "55", length_word::read, 55000000},
      {job_unit::mm, "2.5", length_word::read, 2500000},
      {job_unit::mm, "-.25", length_word::read, -250000},
      {job_unit::mm, "1in", length_word::read, 1000 * mil},
      {job_unit::mm, "1000", length_word::read, 1000000000},
      {job_unit::mm, "54546085mm", length_word::out_of_range, 0},  // beyond 2^31 thousandths
      {job_unit::mm, "2.5mil", length_word::bad, 0},
      {job_unit::inch, "1.5", length_word::read, 1500 * mil},
      {job_unit::inch, "2", length_word::read, 2000 * mil},
      {job_unit::inch, "25.4mm", length_word::read, 1000 * mil},
      {job_unit::mil, "2.5", length_word::bad, 0},  // thousandths stay whole
  };
  for (const row& r : rows) {
    std::int64_t nm = 12345;
    EXPECT_EQ(parse_length_word(r.word, r.unit, &nm), r.result) << r.word;
    EXPECT_EQ(nm, r.result == length_word::read ? r.nm : 12345) << r.word;
  }
}

// A length written back reads as the same nanometres: plain where the unit holds it.
TEST(LengthWord, WrittenBackExactly) {
  struct row {
    std::int64_t nm;
    job_unit unit;
    const char* text;
  } rows[] = {
      {1000 * mil, job_unit::mil, "1000"},
      {-250 * mil, job_unit::mil, "-250"},
      {0, job_unit::mil, "0"},
      {55000000, job_unit::mil, "55mm"},
      {12700, job_unit::mil, "0.0127mm"},
      {1, job_unit::mil, "0.000001mm"},
      {2500000, job_unit::mm, "2.5"},
      {-250000, job_unit::mm, "-0.25"},
      {1000 * mil, job_unit::inch, "1"},
      {12700, job_unit::inch, "0.0005"},
      {1000000, job_unit::inch, "1mm"},  // 1 mm is no whole billionth of an inch
  };
  for (const row& r : rows) {
    EXPECT_EQ(length_word_text(r.nm, r.unit), r.text) << r.nm;
    std::int64_t back = 0;
    EXPECT_EQ(parse_length_word(r.text, r.unit, &back), length_word::read) << r.text;
    EXPECT_EQ(back, r.nm) << r.text;
  }
}
