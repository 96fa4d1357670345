#include "job/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"

namespace {

using words = std::vector<std::string>;

class Tokenizer : public testing::Test {
 protected:
  void SetUp() override {
    set_tracing(0);
    set_verbose(0);
  }
};

// The quoting and separator rules of a job-file line, one row per rule.
TEST_F(Tokenizer, SplitsLinesIntoWords) {
  struct row {
    const char* why;
    std::string line;
    words expected;
  };
  const row rows[] = {
      {"plain line", "board alpha acme\n", {"board", "alpha", "acme"}},
      {"no line feed at the end", "place a 1 2 3", {"place", "a", "1", "2", "3"}},
      {"blanks only give one empty word", "  \n", {""}},
      {"a lone line feed gives one empty word", "\n", {""}},
      {"a lone blank gives one empty word", " ", {""}},
      {"leading and trailing blanks and tabs", " \t layer  top\tx.gbr \t \n",
       {"layer", "top", "x.gbr"}},
      {"tabs alone separate", "a\tb\t\tc\n", {"a", "b", "c"}},
      {"quoted word keeps its blanks", "layer top \"my film.gbr\"\n",
       {"layer", "top", "my film.gbr"}},
      {"quoted word keeps a tab", "\"a\tb\" c\n", {"a\tb", "c"}},
      {"quote closed mid-word splits there", "\"ab\"cd", {"ab", "cd"}},
      {"quote closed mid-word, then blank", "\"ab\"cd ef\n", {"ab", "cd", "ef"}},
      {"quote inside an unquoted word is ordinary", "ab\"cd", {"ab\"cd"}},
      {"quote ending an unquoted word is ordinary", "ab\" x\n", {"ab\"", "x"}},
      {"two quotes make an empty word", "a \"\" b\n", {"a", "", "b"}},
      {"two quotes alone", "\"\"\n", {""}},
      {"unclosed quote keeps the line feed", "layer top \"open name\n",
       {"layer", "top", "open name\n"}},
      {"unclosed quote at the very end", "x \"", {"x", ""}},
      {"unclosed quote runs over blanks", "\"a b  \n", {"a b  \n"}},
      {"carriage return is a word character", "layer top t.gbr\r\n",
       {"layer", "top", "t.gbr\r"}},
      {"carriage return alone is a word", "\r\n", {"\r"}},
      {"carriage return between blanks is a word", "a \r b\n", {"a", "\r", "b"}},
      {"carriage return after a closing quote", "\"a b\"\r\n", {"a b", "\r"}},
      {"percent sign is a word character", "  % note\n", {"%", "note"}},
      {"a line feed ends the words", "a b\nc d", {"a", "b"}},
      {"other bytes are word characters", "\x1a\xff\x01 \v\f\n", {"\x1a\xff\x01", "\v\f"}},
  };
  for (const row& r : rows) EXPECT_EQ(split_words(r.line.c_str()), r.expected) << r.why;
}

TEST_F(Tokenizer, EmptyOrNullTextHasNoWords) {
  EXPECT_TRUE(split_words("").empty());
  EXPECT_TRUE(split_words(nullptr).empty());
}

// Nothing limits the number of words or their length.
TEST_F(Tokenizer, LongLinesWithManyLongWordsAreSplitWhole) {
  words expected;
  std::string line;
  for (int i = 0; i < 300; ++i) {
    std::string word(200 + i * 7, static_cast<char>('a' + i % 26));
    word += std::to_string(i);
    expected.push_back(word);
    line += word;
    line += (i % 2 ? "\t" : "   ");
  }
  std::string quoted(10000, 'q');
  quoted[5000] = ' ';
  expected.push_back(quoted);
  line += "\"" + quoted + "\"\n";
  ASSERT_GT(line.size(), 100000u);
  EXPECT_EQ(split_words(line.c_str()), expected);
}

// next_word returns where the following word begins, or null after the last one.
TEST_F(Tokenizer, NextWordReturnsTheStartOfTheFollowingWord) {
  const char* line = "  one \"t w o\"three\t\n";
  std::string word = "stale";
  const char* pos = next_word(line, word);
  EXPECT_EQ(word, "one");
  ASSERT_EQ(pos, line + 6);
  pos = next_word(pos, word);
  EXPECT_EQ(word, "t w o");
  ASSERT_EQ(pos, line + 13);
  pos = next_word(pos, word);
  EXPECT_EQ(word, "three");
  EXPECT_EQ(pos, nullptr);

  word = "stale";
  EXPECT_EQ(next_word(" \t\n", word), nullptr);
  EXPECT_EQ(word, "") << "a position without a word stores the empty text";
}

// With tracing on, every split leaves its count and first word, and the format's own
// line feed gives an empty line after it.
TEST_F(Tokenizer, TracesCountAndFirstWord) {
  set_tracing(1);
  testing::internal::CaptureStderr();
  split_words("place alpha 1 2 3\n");
  split_words("");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "nargs=5 arg0=place\n\nnargs=0 arg0=\n\n");
}

}  // namespace
