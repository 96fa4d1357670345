#include "gerber/block_reader.h"

int param_mode = PARAM_OUTSIDE;

namespace {

using traits = std::char_traits<char>;

inline int next_byte(std::streambuf* buf) {
  for (;;) {
    int c = buf->sbumpc();
    if (c == traits::eof()) return -1;
    if (c != '\r' && c != '\n') return c;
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

int read_block(std::istream& in, std::string& text) {
  text.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return BLOCK_EOF;
  int flags = 0;
  for (;;) {
    int c = next_byte(buf);
    if (c < 0) return BLOCK_EOF;
    if (c == '%') {
      if (param_mode == PARAM_INSIDE) {
        // A parameter closed by `%` without a `*` before it ends its block here.
        param_mode = PARAM_OUTSIDE;
        return flags | BLOCK_CLOSES | BLOCK_PARAM;
      }
      param_mode = PARAM_INSIDE;
      flags |= BLOCK_OPENS;
      continue;
    }
    if (c == '*') {
      // The closing `%` may stand after line breaks; it still ends this block.
      if (param_mode == PARAM_INSIDE && peek_char(in) == '%') {
        buf->sbumpc();
        param_mode = PARAM_OUTSIDE;
        flags |= BLOCK_CLOSES;
      }
      return (flags & BLOCK_CLOSES) ? flags | BLOCK_PARAM : flags | param_mode;
    }
    text.push_back(static_cast<char>(c));
  }
}

void reset_param_mode() { param_mode = PARAM_OUTSIDE; }
