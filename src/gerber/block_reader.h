// Reading a Gerber film block by block: the text of each statement up to its `*`.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

/// Results of `read_block`.
enum block_result {
  BLOCK_EOF = -1,    ///< end of input
  BLOCK_DATA = 1,    ///< the block lies outside any parameter
  BLOCK_PARAM = 2,   ///< the block lies inside a parameter, the closing block included
  BLOCK_OPENS = 4,   ///< a `%` opened a parameter while the block was read
  BLOCK_CLOSES = 8,  ///< the block ended its parameter
  BLOCK_STRAY = 16,  ///< text other than blanks stood before the `%` that opened a parameter
};

/// Values of `param_mode`.
enum { PARAM_OUTSIDE = 1, PARAM_INSIDE = 2 };

/// Whether the reader stands inside a parameter; one state for every film a thread reads.
extern constinit thread_local int param_mode;

/// The next byte other than CR and LF, or -1 at end of input.
int read_char(std::istream& in);
/// What `read_char` would return, left in the stream.
int peek_char(std::istream& in);
/// Which block texts a caller reads. Data blocks it does not read may be left empty, and a
/// run of them may come as one such block; every other block and flag stays the same.
enum class block_text {
  all,             ///< every block's text
  params,          ///< parameter blocks only
  params_and_g,    ///< parameter blocks and data blocks that begin with "G"
};

/// Reads one block into `text` (without `*`, `%`, CR and LF); returns the block's flags. At
/// the end of the input `text` holds what followed the last `*` or `%`.
int read_block(std::istream& in, std::string& text, block_text wanted = block_text::all);
/// How many bytes of the film (of the piece, for a film read from memory) stand before the
/// place where this thread's last `read_block` began; the block itself begins at the first
/// byte there other than CR and LF.
std::uint64_t block_start();
/// Makes `block_start` give `offset` again, for a message about a statement of several blocks.
void set_block_start(std::uint64_t offset);
/// Puts the reader outside any parameter.
void reset_param_mode();
/// The text of a block after the blanks and tabs that stand before its first word, which a
/// film may have between blocks as it has line ends.
inline const char* block_words(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}
/// The words of a data block after its blanks and its sequence number (`N` and digits, as
/// older CAD tools number their blocks), which the panel film drops.
inline const char* data_words(const char* text) {
  text = block_words(text);
  if (*text == 'N' && text[1] >= '0' && text[1] <= '9') {
    ++text;
    while (*text >= '0' && *text <= '9') ++text;
  }
  return text;
}
/// True when `text` holds nothing but blanks, tabs, form feeds and the Ctrl-Z that old DOS
/// tools end a file with.
inline bool is_blank(const std::string& text) {
  return text.find_first_not_of(std::string_view(" \t\f\v\x1a\0", 6)) == std::string::npos;
}
/// True when the flags say the block lies inside a parameter.
inline bool is_param_block(int result) { return (result & 3) == BLOCK_PARAM; }
