#include "packing/pack_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/tokenizer.h"
#include "scratch_test.h"

namespace {

// Quiet logging: the tokenizer traces its lines.
class PackLines : public scratch_test {};

// The fields of a pack line read from `line`, or "bad WORD".
std::string read_line(const std::string& line) {
  pack_request pack;
  const std::vector<std::string> words = split_words(line.c_str());
  if (const std::string* bad = read_pack_words(words, job_unit::mil, &pack)) return "bad " + *bad;
  // The lengths as the job writer gives them: thousandths, or millimetres where not whole.
  auto length = [](std::int64_t nm) { return length_word_text(nm, job_unit::mil); };
  return length(pack.width) + "x" + length(pack.height) + " space " + length(pack.space) +
         (pack.may_turn ? " rotate" : "") + " words " +
         pack.width_word + "," + pack.height_word;
}

// The clauses in either order, each once, lengths with units, and the first word refused.
TEST_F(PackLines, ReadsTheWordsOrNamesTheFirstBadOne) {
  struct row {
    const char* line;
    const char* read;
  };
  const row rows[] = {
      {"pack 4000 3000", "4000x3000 space 0 words 4000,3000"},
      {"pack 100mm 4in space 2mm rotate", "100mmx4000 space 2mm rotate words 100mm,4in"},
      {"pack 10 20 rotate space 0", "10x20 space 0 rotate words 10,20"},
      {"pack 0 3000", "bad 0"},
      {"pack 4000 -1", "bad -1"},
      {"pack 4000 3000 space -5", "bad -5"},
      {"pack 4000 3000 space", "bad space"},
      {"pack 4000 3000 space 5 space 5", "bad space"},
      {"pack 4000 3000 rotate rotate", "bad rotate"},
      {"pack 4000 3000 turn", "bad turn"},
      {"pack 4000 3000 space 1.5", "bad 1.5"},
  };
  for (const row& r : rows) EXPECT_EQ(read_line(r.line), r.read) << r.line;
}

// Digits only, from 1 to the limit.
TEST_F(PackLines, ReadsACopiesCount) {
  int count = 0;
  EXPECT_TRUE(read_copies_count("5", &count));
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(read_copies_count("1000", &count));
  EXPECT_EQ(count, 1000);
  for (const char* bad : {"0", "1001", "-2", "+2", "2.0", "", "3x"})
    EXPECT_FALSE(read_copies_count(bad, &count)) << bad;
}

}  // namespace
