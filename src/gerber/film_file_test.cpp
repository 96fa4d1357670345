#include "gerber/film_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gerber/block_reader.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

struct block {
  std::string text;
  int result;
  bool operator==(const block&) const = default;
};

std::ostream& operator<<(std::ostream& out, const block& b) {
  return out << "{\"" << b.text << "\", " << b.result << "}";
}

// Keeps the text of a block the caller reads; a run of data blocks it does not read (which
// a film file may report as one) becomes one "-" entry.
void add(std::vector<block>& blocks, block b, bool read) {
  if (read) {
    blocks.push_back(b);
  } else if (blocks.empty() || blocks.back().text != "-") {
    blocks.push_back({"-", BLOCK_DATA});
  }
}

// Every block of the stream up to its end, read with `wanted`.
std::vector<block> read_all(std::istream& in, block_text wanted) {
  reset_param_mode();
  std::vector<block> blocks;
  std::string text;
  int result;
  do {
    result = read_block(in, text, wanted);
    bool data = result != BLOCK_EOF && !is_param_block(result);
    bool read = wanted == block_text::all || !data ||
                (wanted == block_text::params_and_g && text.starts_with("G"));
    EXPECT_TRUE(read || result == BLOCK_DATA) << result;
    add(blocks, {text, result}, read);
  } while (result != BLOCK_EOF);
  return blocks;
}

// The same blocks as a string stream would give, for the text the caller reads.
std::vector<block> expected_blocks(const std::string& film, block_text wanted) {
  std::istringstream in(film);
  std::vector<block> blocks;
  for (const block& b : read_all(in, block_text::all)) {
    bool data = b.result != BLOCK_EOF && !is_param_block(b.result);
    bool read = wanted == block_text::all || !data ||
                (wanted == block_text::params_and_g && b.text.starts_with("G"));
    add(blocks, b, read);
  }
  return blocks;
}

// A film of random blocks: coordinates, G codes, parameters over several lines, lone `%`,
// CR LF and lone CR between and inside blocks, blanks and NUL bytes; long enough to cross
// many read windows.
std::string random_film(unsigned seed, size_t size) {
  std::mt19937 rng(seed);
  const std::vector<std::string> pieces = {
      "X12345Y-678D01*", "\r\n", "\n", "\r", "G01X1Y2D02*", "G54D10*", "%FSLAX24Y24*MOIN*%",
      "%AMBOX*\n21,1,0.05,0.05,0,0,0*\n%", "%ADD10C,0.010*%", "%", "*", "%LPD*%", "D11*",
      "G04 a comment*", std::string("X1\0Y2D03*", 9), "  *", "%LPC*\r\n%", "Y99D03*",
      "X100\r\nY200D01*", "G01X5\nY6D02*", "X7\rY8D03*", "%ADD11R,\n0.06X0.04*%"};
  std::string film;
  while (film.size() < size) {
    const std::string& piece = pieces[rng() % pieces.size()];
    if (rng() % 50 == 0) film.append(70000 + rng() % 1000, 'X');  // a block longer than a window
    film += piece;
  }
  return film;
}

class FilmFile : public scratch_test {};

}  // namespace

// Films read from a file give exactly the blocks and flags of the same bytes read from a
// string stream, whichever texts the caller reads, across many window boundaries; only runs
// of data blocks that the caller does not read may come merged.
TEST_F(FilmFile, GivesTheBlocksOfAStringStream) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::string film = random_film(seed, 400000);
    std::string path = write_file("f" + std::to_string(seed) + ".gbr", film);
    for (block_text wanted : {block_text::all, block_text::params, block_text::params_and_g}) {
      film_file in;
      ASSERT_TRUE(in.open(path));
      std::vector<block> got = read_all(in, wanted);
      std::vector<block> want = expected_blocks(film, wanted);
      ASSERT_EQ(got.size(), want.size()) << "seed " << seed << " mode " << int(wanted);
      for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "seed " << seed << " mode " << int(wanted) << " block " << i;
    }
  }
}

// A parameter closed on the line after its last `*`, right at a window boundary, still
// closes that block.
TEST_F(FilmFile, ClosingPercentBehindAWindowBoundary) {
  std::string film(65535 - 5, 'G');
  film = "%" + film + "A*\r\n%D10*";  // the `*` is the window's last byte, "\r\n%" the next
  std::string path = write_file("edge.gbr", film);
  film_file in;
  ASSERT_TRUE(in.open(path));
  std::vector<block> got = read_all(in, block_text::params);
  std::vector<block> want = expected_blocks(film, block_text::params);
  EXPECT_EQ(got, want);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0].result, BLOCK_OPENS | BLOCK_CLOSES | BLOCK_PARAM);
}

TEST_F(FilmFile, RefusesMissingFilesAndDirectories) {
  film_file missing;
  EXPECT_FALSE(missing.open((dir_ / "nothing.gbr").string()));
  film_file directory;
  EXPECT_FALSE(directory.open(dir_.string()));
  film_file empty;
  ASSERT_TRUE(empty.open(write_file("empty.gbr", "")));
  std::string text = "stale";
  EXPECT_EQ(read_block(empty, text), BLOCK_EOF);
  EXPECT_EQ(text, "");
}
