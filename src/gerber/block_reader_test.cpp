#include "gerber/block_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct block {
  std::string text;
  int result;
  bool operator==(const block&) const = default;
};

std::ostream& operator<<(std::ostream& out, const block& b) {
  return out << "{\"" << b.text << "\", " << b.result << "}";
}

// Every block of `film` up to and including the first end of input.
std::vector<block> read_all(const std::string& film) {
  std::istringstream in(film);
  std::vector<block> blocks;
  for (int guard = 0; guard < 100; ++guard) {
    std::string text = "stale";
    int result = read_block(in, text);
    blocks.push_back({text, result});
    if (result == BLOCK_EOF) break;
  }
  return blocks;
}

}  // namespace

// Each film read from the start outside any parameter: the blocks and flags it yields.
TEST(ReadBlock, YieldsTextAndFlagsOfEveryBlock) {
  struct row {
    const char* why;
    std::string film;
    std::vector<block> blocks;
  };
  const row rows[] = {
      {"data block", "G01X100Y200D01*\n", {{"G01X100Y200D01", 1}, {"", BLOCK_EOF}}},
      {"format and units in one parameter", "%FSLAX24Y24*MOIN*%\n",
       {{"FSLAX24Y24", 6}, {"MOIN", 10}, {"", BLOCK_EOF}}},
      {"one-statement parameter", "%ADD10C,0.010*%\n", {{"ADD10C,0.010", 14}, {"", BLOCK_EOF}}},
      {"macro over several lines, closing % on its own line", "%AMBOX*\n21,1,0.05*\n%\nD10*",
       {{"AMBOX", 6}, {"21,1,0.05", 10}, {"D10", 1}, {"", BLOCK_EOF}}},
      {"closing % after CR LF and blank lines", "%ADD10C,1*\r\n\r\n\n%G04 x*",
       {{"ADD10C,1", 14}, {"G04 x", 1}, {"", BLOCK_EOF}}},
      {"one-statement parameter closed by % without *", "%ADD10C,0.010%",
       {{"ADD10C,0.010", 14}, {"", BLOCK_EOF}}},
      {"last of several statements closed by % without *", "%FSLAX24Y24*MOIN%",
       {{"FSLAX24Y24", 6}, {"MOIN", 10}, {"", BLOCK_EOF}}},
      {"blank between * and the closing %", "%ADD10C,1* %",
       {{"ADD10C,1", 6}, {" ", 10}, {"", BLOCK_EOF}}},
      {"line breaks vanish inside a block", "X100\nY200*X1\r\nY2\rD01*",
       {{"X100Y200", 1}, {"X1Y2D01", 1}, {"", BLOCK_EOF}}},
      {"blanks and tabs stay", "G04 a\tb *", {{"G04 a\tb ", 1}, {"", BLOCK_EOF}}},
      {"lone * outside", "*\n*", {{"", 1}, {"", 1}, {"", BLOCK_EOF}}},
      {"lone * inside a parameter", "%FSLAX24Y24**MOIN*%",
       {{"FSLAX24Y24", 6}, {"", 2}, {"MOIN", 10}, {"", BLOCK_EOF}}},
      {"% after a data block's * opens the next parameter", "D10*%ADD11C,1*%",
       {{"D10", 1}, {"ADD11C,1", 14}, {"", BLOCK_EOF}}},
      {"middle block of a parameter", "%AMX*1,1*2,2*%",
       {{"AMX", 6}, {"1,1", 2}, {"2,2", 10}, {"", BLOCK_EOF}}},
      {"empty parameter", "%%G04*", {{"", 14}, {"G04", 1}, {"", BLOCK_EOF}}},
      {"end of input in the middle of a block", "G01*X100Y2", {{"G01", 1}, {"X100Y2", BLOCK_EOF}}},
      {"end of input at a block start", "", {{"", BLOCK_EOF}}},
      {"only line breaks", "\r\n\n", {{"", BLOCK_EOF}}},
      {"prose before a parameter is no block", "Units: %MOIN*%",
       {{"Units: MOIN", 16 + 14}, {"", BLOCK_EOF}}},
      {"blanks before a parameter are", "G04*\n  \t%MOIN*%", {{"G04", 1}, {"  \tMOIN", 14}, {"", BLOCK_EOF}}},
  };
  for (const row& r : rows) {
    reset_param_mode();
    EXPECT_EQ(read_all(r.film), r.blocks) << r.why;
  }
}

TEST(ReadBlock, KeepsReportingEndOfInput) {
  reset_param_mode();
  std::istringstream in("G04*");
  std::string text;
  EXPECT_EQ(read_block(in, text), BLOCK_DATA);
  for (int i = 0; i < 3; ++i) {
    text = "stale";
    EXPECT_EQ(read_block(in, text), BLOCK_EOF);
    EXPECT_EQ(text, "");
  }
}

// Blocks of any length come back whole, inside and outside parameters.
TEST(ReadBlock, ReadsLongBlocksWhole) {
  for (size_t length : {511u, 512u, 1023u, 1024u, 1025u, 5000u, 70000u}) {
    std::string body;
    for (size_t i = 0; i < length; ++i) body.push_back(static_cast<char>('0' + i % 10));
    reset_param_mode();
    EXPECT_EQ(read_all("G04" + body + "*D10*"),
              (std::vector<block>{{"G04" + body, 1}, {"D10", 1}, {"", BLOCK_EOF}}))
        << length;
    reset_param_mode();
    EXPECT_EQ(read_all("%AMM*1," + body + "*%D10*"),
              (std::vector<block>{{"AMM", 6}, {"1," + body, 10}, {"D10", 1}, {"", BLOCK_EOF}}))
        << length;
  }
}

// The parameter mode belongs to the process: a film that ends inside a parameter leaves the
// next film's first block inside one, until the mode is reset.
TEST(ReadBlock, ShareTheParameterModeAcrossFilms) {
  reset_param_mode();
  EXPECT_EQ(read_all("G04 first film*%ADD10C,1"),
            (std::vector<block>{{"G04 first film", 1}, {"ADD10C,1", BLOCK_EOF}}));
  EXPECT_EQ(param_mode, PARAM_INSIDE);

  const std::string second = "G01X1Y2D01*D10*";
  EXPECT_EQ(read_all(second),
            (std::vector<block>{{"G01X1Y2D01", 2}, {"D10", 2}, {"", BLOCK_EOF}}));
  EXPECT_EQ(param_mode, PARAM_INSIDE);

  reset_param_mode();
  EXPECT_EQ(param_mode, PARAM_OUTSIDE);
  EXPECT_EQ(read_all(second),
            (std::vector<block>{{"G01X1Y2D01", 1}, {"D10", 1}, {"", BLOCK_EOF}}));
}

// A stray closing % in a film read inside a parameter closes it; the next film starts outside.
TEST(ReadBlock, ClosingPercentOfAnotherFilmEndsTheParameter) {
  reset_param_mode();
  read_all("%FSLAX24Y24*");
  ASSERT_EQ(param_mode, PARAM_INSIDE);
  EXPECT_EQ(read_all("MOIN*%D10*"),
            (std::vector<block>{{"MOIN", 10}, {"D10", 1}, {"", BLOCK_EOF}}));
  EXPECT_EQ(param_mode, PARAM_OUTSIDE);
}

TEST(ReadChar, SkipsLineBreaksAndReturnsBytesAsUnsigned) {
  struct row {
    std::string input;
    std::vector<int> chars;  // what successive read_char calls return, ending at -1
  };
  const row rows[] = {
      {"", {-1}},
      {"\r\n\r\n", {-1}},
      {"A\r\nB\n\nC\r", {'A', 'B', 'C', -1}},
      {"\xff\x80\x01", {255, 128, 1, -1}},
      {std::string("a\0b", 3), {'a', 0, 'b', -1}},
  };
  for (const row& r : rows) {
    std::istringstream in(r.input);
    std::vector<int> got;
    for (size_t i = 0; i < r.chars.size(); ++i) got.push_back(read_char(in));
    EXPECT_EQ(got, r.chars) << r.input;
  }
}

// peek_char looks over line breaks and leaves the byte it found for the next read.
TEST(PeekChar, LeavesTheNextByteInTheStream) {
  std::istringstream in("\r\n\n%\nX\xfe");
  EXPECT_EQ(peek_char(in), '%');
  EXPECT_EQ(peek_char(in), '%');
  EXPECT_EQ(read_char(in), '%');
  EXPECT_EQ(peek_char(in), 'X');
  EXPECT_EQ(read_char(in), 'X');
  EXPECT_EQ(peek_char(in), 0xfe);
  EXPECT_EQ(read_char(in), 0xfe);
  EXPECT_EQ(peek_char(in), -1);
  EXPECT_EQ(read_char(in), -1);
  EXPECT_EQ(peek_char(in), -1);
}
