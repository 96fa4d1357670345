// Coordinate numbers of drill files in each declared format, brought to thousandths of an inch.
#include "drill/drill_number.h"

#include <gtest/gtest.h>

#include <string>

#include "drill/format_statements.h"

namespace {

// A format from the declarations a file would write, one per line.
drill_format declared(const std::string& lines) {
  drill_format f;
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    std::string line = lines.substr(start, end - start + 1);
    start = end + 1;
    if (line[0] == ';')
      EXPECT_EQ(read_format_comment(line.c_str(), &f), declaration::read) << line;
    else
      EXPECT_EQ(read_unit_statement(line.c_str(), &f), declaration::read) << line;
  }
  return f;
}

struct row {
  const char* declarations;
  const char* number;
  bool readable;
  long long mils;
};

}  // namespace

// Inch values are brought to three decimals by truncation toward zero, millimetre values to
// the nearest thousandth of an inch, halves away from zero; a point makes a value in the
// file's units; undeclared inch digits are thousandths as written.
TEST(DrillNumber, ToThousandthsOfAnInch) {
  const row rows[] = {
      // no unit statement: integers as they stand, a point cannot be placed
      {"", "120", true, 120},
      {"", "-0000100", true, -100},
      {"", "1.5", false, 0},
      {"INCH,LZ\n", "120", true, 120},  // undeclared inch digits ignore the zeros
      // a decimal point, or a file that says decimal
      {"INCH\n", "1.5", true, 1500},
      {"INCH\n", "2.", true, 2000},
      {"INCH\n", ".5", true, 500},
      {"INCH\n", "-0.0015", true, -1},
      {"INCH\n", "-0.0005", true, 0},
      {"INCH\n", "0.0009999999999", true, 0},
      {"; FORMAT={-:-/ absolute / inch / decimal}\n", "1", true, 1000},
      {"; FORMAT={-:-/ absolute / metric / decimal}\n", "1", true, 39},
      {"METRIC\n", "10.16", true, 400},
      {"METRIC\n", "-5.08", true, -200},
      {"METRIC\n", "0.0127", true, 1},
      {"METRIC\n", "-0.0127", true, -1},
      {"METRIC\n", "0.01269999999999", true, 0},   // digits after the ninth cannot
      {"METRIC\n", "0.01270000000001", true, 1},   // move a half
      // declared digits, leading zeros omitted: right-aligned
      {"INCH,TZ,00.0000\n", "5000", true, 500},
      {"INCH,TZ,00.0000\n", "12345", true, 1234},
      {"INCH,TZ,00.0000\n", "-12345", true, -1234},
      {"INCH,TZ,00.0000\n", "123456789", true, 12345678},
      {";FILE_FORMAT=2:5\n", "125000", true, 1250},
      {"INCH,TZ,0.0\n", "15", true, 1500},
      // declared digits, trailing zeros omitted: left-aligned to all the digits
      {"INCH,LZ,00.0000\n", "05", true, 5000},
      {"INCH,LZ,00.0000\n", "005", true, 500},
      {"INCH,LZ,00.0000\n", "012345", true, 1234},
      {"INCH,LZ,00.0000\n", "-0025", true, -250},
      {"INCH,LZ,00.0000\n", "0123456", false, 0},
      {";FILE_FORMAT=2:5\nINCH,LZ\n", "0125", true, 1250},
      // millimetres without declared digits: 3.3
      {"METRIC\n", "12700", true, 500},
      {"METRIC\n", "635", true, 25},
      {"M71\n", "-635", true, -25},
      {"METRIC\n", "19", true, 1},
      {"METRIC\n", "12", true, 0},
      {"METRIC,LZ\n", "01", true, 394},
      {"METRIC,LZ\n", "0101", true, 398},
      {"METRIC,TZ,000.0000\n", "127", true, 1},
      {"METRIC,TZ,000.0000\n", "-381", true, -2},
      // too many digits to hold
      {"", "12345678901234567", true, 12345678901234567},
      {"", "123456789012345678", false, 0},
      {"", "00000000000000000000000012", true, 12},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.declarations) + r.number);
    drill_format f = declared(r.declarations);
    written_number n;
    ASSERT_NE(read_written_number(r.number, &n), nullptr);
    std::int64_t mils = 0;
    EXPECT_EQ(number_to_mils(n, f, &mils), r.readable);
    if (r.readable) {
      EXPECT_EQ(mils, r.mils);
    }
  }
}

// Where a number ends, and texts that hold none.
TEST(DrillNumber, ReadsSignDigitsAndPoint) {
  struct text_row {
    const char* text;
    int length;  // characters read; -1 when no number
    bool point;
  };
  const text_row rows[] = {
      {"120Y5", 3, false}, {" -7Y", 3, false}, {"+1.25X", 5, true}, {".5\n", 2, true},
      {"3.\n", 2, true},   {"1.5.3", 3, true}, {"", -1, false},     {"-", -1, false},
      {".", -1, false},    {"+.Y", -1, false}, {"Y1", -1, false},
  };
  for (const text_row& r : rows) {
    written_number n;
    const char* end = read_written_number(r.text, &n);
    if (r.length < 0) {
      EXPECT_EQ(end, nullptr) << r.text;
      continue;
    }
    ASSERT_NE(end, nullptr) << r.text;
    EXPECT_EQ(end - r.text, r.length) << r.text;
    EXPECT_EQ(n.point, r.point) << r.text;
  }
}

// Only integers read by the undeclared default are left for the fit to the board's films.
TEST(DrillNumber, ReadByDefault) {
  written_number integer, with_point;
  read_written_number("100", &integer);
  read_written_number("1.0", &with_point);
  EXPECT_TRUE(read_by_default(integer, declared("")));
  EXPECT_TRUE(read_by_default(integer, declared("INCH,LZ\n")));
  EXPECT_TRUE(read_by_default(integer, declared("METRIC\n")));
  EXPECT_FALSE(read_by_default(with_point, declared("INCH\n")));
  EXPECT_FALSE(read_by_default(integer, declared("INCH,00.0000\n")));
  EXPECT_FALSE(read_by_default(integer, declared(";FILE_FORMAT=2:4\n")));
  EXPECT_FALSE(read_by_default(integer, declared("; FORMAT={-:-/ absolute / metric / decimal}\n")));
}
