// The declarations of a drill file's format: unit statements, M71 and M72, and the format
// comments, each read into the format that was declared before it.
#include "drill/format_statements.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A format in one line: "inch|mm|-" for the units (- when undeclared), "I.D" (0.0 when
// undeclared), "leading|trailing", and " decimal" when every coordinate is a value.
std::string describe(const drill_format& f) {
  std::string s = !f.unit_declared ? "-" : f.unit == length_unit::mm ? "mm" : "inch";
  s += " " + std::to_string(f.integers) + "." + std::to_string(f.decimals);
  s += f.zeros == omitted_zeros::trailing ? " trailing" : " leading";
  if (f.decimal) s += " decimal";
  return s;
}

struct row {
  const char* line;
  declaration result;
  const char* format;  // after the line, read into a fresh format
};

const char* const fresh = "- 0.0 leading";

}  // namespace

// "LZ" keeps the leading zeros, so the trailing ones are omitted; "TZ" the other way round.
TEST(UnitStatement, ReadsUnitsZerosAndDigitPatterns) {
  const row rows[] = {
      {"INCH\n", declaration::read, "inch 0.0 leading"},
      {"METRIC\n", declaration::read, "mm 0.0 leading"},
      {"INCH,LZ\n", declaration::read, "inch 0.0 trailing"},
      {"INCH,TZ\n", declaration::read, "inch 0.0 leading"},
      {"METRIC,LZ,000.000\n", declaration::read, "mm 3.3 trailing"},
      {"METRIC,TZ,0000.00\n", declaration::read, "mm 4.2 leading"},
      {"INCH,00.0000\n", declaration::read, "inch 2.4 leading"},
      {"INCH,LZ \t\n", declaration::read, "inch 0.0 trailing"},
      {"M71\n", declaration::read, "mm 0.0 leading"},
      {"M72\n", declaration::read, "inch 0.0 leading"},
      {"M72", declaration::read, "inch 0.0 leading"},
      {"INCHES\n", declaration::malformed, fresh},
      {"INCH,QZ\n", declaration::malformed, fresh},
      {"INCH,LZ,\n", declaration::malformed, fresh},
      {"METRIC,TZ,000\n", declaration::malformed, fresh},
      {"METRIC,.000\n", declaration::malformed, fresh},
      {"METRIC,000.\n", declaration::malformed, fresh},
      {"METRIC,0000000000.0\n", declaration::malformed, fresh},
      {"METRIC,TZ,LZ\n", declaration::malformed, fresh},
      {"INCH,LZ,00.0000,X\n", declaration::malformed, fresh},
      {"M71X\n", declaration::malformed, fresh},
      {"M30\n", declaration::none, fresh},
      {"ICI,OFF\n", declaration::none, fresh},
  };
  for (const row& r : rows) {
    drill_format f;
    EXPECT_EQ(read_unit_statement(r.line, &f), r.result) << r.line;
    EXPECT_EQ(describe(f), r.format) << r.line;
  }
}

// A unit statement changes what it declares and keeps digits declared before it.
TEST(UnitStatement, KeepsWhatItDoesNotDeclare) {
  drill_format f;
  ASSERT_EQ(read_format_comment(";FILE_FORMAT=2:5\n", &f), declaration::read);
  ASSERT_EQ(read_unit_statement("INCH,LZ\n", &f), declaration::read);
  EXPECT_EQ(describe(f), "inch 2.5 trailing");
  ASSERT_EQ(read_unit_statement("M71\n", &f), declaration::read);
  EXPECT_EQ(describe(f), "mm 2.5 trailing");
}

// The comments of today's CAD tools: FILE_FORMAT gives digits only, FORMAT gives digits,
// units and zeros, or decimal coordinates; other comments declare nothing.
TEST(FormatComment, ReadsFileFormatAndFormatComments) {
  const row rows[] = {
      {";FILE_FORMAT=2:5\n", declaration::read, "- 2.5 leading"},
      {"; FILE_FORMAT=3:3\n", declaration::read, "- 3.3 leading"},
      {"; FORMAT={2:4/ absolute / inch / suppress leading zeros}\n", declaration::read,
       "inch 2.4 leading"},
      {";FORMAT={3:3/ absolute / metric / suppress trailing zeros}\n", declaration::read,
       "mm 3.3 trailing"},
      {"; FORMAT={2:4/ absolute / inch / keep zeros}\n", declaration::read, "inch 2.4 leading"},
      {"; FORMAT={-:-/ absolute / metric / decimal}\n", declaration::read,
       "mm 0.0 leading decimal"},
      {"; FORMAT={-:-/ absolute / inch / suppress leading zeros}\n", declaration::read,
       "inch 0.0 leading decimal"},
      {"; FORMAT={2:4/ incremental / inch / suppress leading zeros}\n", declaration::malformed,
       fresh},
      {"; FORMAT={2:4/ absolute / yards / suppress leading zeros}\n", declaration::malformed,
       fresh},
      {"; FORMAT={2:4/ absolute / inch / keep some zeros}\n", declaration::malformed, fresh},
      {"; FORMAT={2.4/ absolute / inch / keep zeros}\n", declaration::malformed, fresh},
      {"; FORMAT={2:4/ absolute / inch}\n", declaration::malformed, fresh},
      {"; FORMAT={2:4/ absolute / inch / keep zeros\n", declaration::malformed, fresh},
      {";FILE_FORMAT=2.5\n", declaration::malformed, fresh},
      {";FILE_FORMAT=0:5\n", declaration::malformed, fresh},
      {";FILE_FORMAT=2:5 mm\n", declaration::malformed, fresh},
      {"; DRILL file written by hand\n", declaration::none, fresh},
      {";TYPE=PLATED\n", declaration::none, fresh},
      {"; the FORMAT={2:4} of the other file\n", declaration::none, fresh},
  };
  for (const row& r : rows) {
    drill_format f;
    EXPECT_EQ(read_format_comment(r.line, &f), r.result) << r.line;
    EXPECT_EQ(describe(f), r.format) << r.line;
  }
}

// The job's "drill_format" words: digits as I.D or I:D, units, and the zeros omitted.
TEST(DeclaredFormat, ReadsTheJobWordsAndWritesThemBack) {
  struct job_row {
    std::vector<std::string> words;
    const char* bad;     // the word reported, or null
    const char* format;  // describe() when read
    const char* written; // declared_format_words() when read
  };
  const job_row rows[] = {
      {{"drill_format", "2.4", "inch"}, nullptr, "inch 2.4 leading", "2.4 inch leading"},
      {{"drill_format", "3:3", "mm", "trailing"}, nullptr, "mm 3.3 trailing", "3.3 mm trailing"},
      {{"drill_format", "2.5", "inch", "leading", "extra"}, nullptr, "inch 2.5 leading",
       "2.5 inch leading"},
      {{"drill_format", "2,4", "inch"}, "2,4", nullptr, nullptr},
      {{"drill_format", "2.4x", "inch"}, "2.4x", nullptr, nullptr},
      {{"drill_format", "2.0", "inch"}, "2.0", nullptr, nullptr},
      {{"drill_format", "24", "inch"}, "24", nullptr, nullptr},
      {{"drill_format", "2.4", "INCH"}, "INCH", nullptr, nullptr},
      {{"drill_format", "2.4", "metric"}, "metric", nullptr, nullptr},
      {{"drill_format", "2.4", "inch", "both"}, "both", nullptr, nullptr},
  };
  for (const job_row& r : rows) {
    drill_format f;
    const std::string* bad = read_declared_format(r.words, &f);
    if (r.bad) {
      ASSERT_NE(bad, nullptr) << r.words[1];
      EXPECT_EQ(*bad, r.bad);
      EXPECT_EQ(describe(f), fresh) << r.words[1];
      continue;
    }
    EXPECT_EQ(bad, nullptr) << r.words[1];
    EXPECT_EQ(describe(f), r.format) << r.words[1];
    EXPECT_EQ(declared_format_words(f), r.written) << r.words[1];
  }
}
