#include "gerber/block_reader.h"

#include <algorithm>
#include <array>
#include <typeinfo>

#include "gerber/film_file.h"

constinit thread_local int param_mode = PARAM_OUTSIDE;

namespace {

constinit thread_local std::uint64_t last_block_start = 0;

using traits = std::char_traits<char>;

inline int next_byte(std::streambuf* buf) {
  for (;;) {
    int c = buf->sbumpc();
    if (c == traits::eof()) return -1;
    if (c != '\r' && c != '\n') return c;
  }
}

// Bytes that end a run of block text: line breaks, `%` and `*`.
constexpr std::array<bool, 256> special_bytes = [] {
  std::array<bool, 256> table{};
  table['\r'] = table['\n'] = table['%'] = table['*'] = true;
  return table;
}();

// Closes the block at a `*`: the closing `%` may stand after line breaks and still ends it.
int end_block(std::istream& in, int flags) {
  if (param_mode == PARAM_INSIDE && peek_char(in) == '%') {
    in.rdbuf()->sbumpc();
    param_mode = PARAM_OUTSIDE;
    flags |= BLOCK_CLOSES;
  }
  return (flags & BLOCK_CLOSES) ? flags | BLOCK_PARAM : flags | param_mode;
}

// Handles a `%`; true when it ends the block (a parameter closed without `*`).
bool percent(int* flags) {
  if (param_mode == PARAM_INSIDE) {
    param_mode = PARAM_OUTSIDE;
    *flags |= BLOCK_CLOSES | BLOCK_PARAM;
    return true;
  }
  param_mode = PARAM_INSIDE;
  *flags |= BLOCK_OPENS;
  return false;
}

// Passes over the data blocks whose text the caller does not read, all at once: every
// block it reads holds a `%` (or, for params_and_g, a `G`), so every block that ends before
// the first such byte is one of them. False when no block ends before that byte.
bool skip_data_blocks(film_buf& buf, block_text wanted) {
  const char* p = buf.cur();
  const char* stop = buf.next_percent();
  if (wanted == block_text::params_and_g) stop = std::min(stop, buf.next_g());
  const char* star = stop;
  while (star > p && *--star != '*') {
  }
  if (star == stop || *star != '*') return false;
  buf.consume(star + 1);
  return true;
}

// Reads a data block that lies whole in the window after its leading line breaks, with no
// line break or `%` inside: the common block of a film. False for any other block.
bool read_plain_data_block(film_buf& buf, std::string& text) {
  const char* p = buf.cur();
  const char* end = buf.end();
  while (*p == '\r' || *p == '\n') ++p;  // the `*` at the window's end stops the scan
  const char* star = static_cast<const char*>(std::memchr(p, '*', static_cast<size_t>(end - p) + 1));
  if (star == end) return false;
  buf.consume(p);
  if (buf.next_percent() < star || buf.next_line_break() < star) return false;
  text.assign(p, star);
  buf.consume(star + 1);
  return true;
}

// The block reader over a film file: runs of ordinary bytes are copied in bulk.
int read_film_block(std::istream& in, film_buf& buf, std::string& text, block_text wanted) {
  last_block_start = buf.offset_of(buf.cur());
  if (param_mode == PARAM_OUTSIDE) {
    if (wanted != block_text::all && skip_data_blocks(buf, wanted)) return BLOCK_DATA;
    if (wanted == block_text::all && read_plain_data_block(buf, text)) return BLOCK_DATA;
  }
  int flags = 0;
  for (;;) {
    const char* p = buf.cur();
    const char* end = buf.end();
    if (p == end) {
      if (!buf.refill()) return BLOCK_EOF;
      continue;
    }
    const char* q = p;
    while (!special_bytes[static_cast<unsigned char>(*q)]) ++q;  // stops at the end's `*`
    if (q != p) text.append(p, q);
    if (q == end) {
      buf.consume(q);
      continue;
    }
    char c = *q;
    buf.consume(q + 1);
    if (c == '%' && param_mode == PARAM_OUTSIDE && !is_blank(text)) flags |= BLOCK_STRAY;
    if (c == '%' && percent(&flags)) return flags;
    if (c == '*') return end_block(in, flags);
  }
}

}  // namespace

int read_char(std::istream& in) {
  std::streambuf* buf = in.rdbuf();
  return buf ? next_byte(buf) : -1;
}

int peek_char(std::istream& in) {
  std::streambuf* buf = in.rdbuf();
  if (!buf) return -1;
  for (;;) {
    int c = buf->sgetc();
    if (c == traits::eof()) return -1;
    if (c != '\r' && c != '\n') return c;
    buf->sbumpc();
  }
}

int read_block(std::istream& in, std::string& text, block_text wanted) {
  text.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return BLOCK_EOF;
  if (typeid(*buf) == typeid(film_buf))
    return read_film_block(in, static_cast<film_buf&>(*buf), text, wanted);
  std::streamoff at = buf->pubseekoff(0, std::ios::cur, std::ios::in);
  last_block_start = at < 0 ? 0 : static_cast<std::uint64_t>(at);
  int flags = 0;
  for (;;) {
    int c = next_byte(buf);
    if (c < 0) return BLOCK_EOF;
    if (c == '%') {
      if (param_mode == PARAM_OUTSIDE && !is_blank(text)) flags |= BLOCK_STRAY;
      if (percent(&flags)) return flags;
      continue;
    }
    if (c == '*') return end_block(in, flags);
    text.push_back(static_cast<char>(c));
  }
}

std::uint64_t block_start() { return last_block_start; }

void set_block_start(std::uint64_t offset) { last_block_start = offset; }

void reset_param_mode() { param_mode = PARAM_OUTSIDE; }
