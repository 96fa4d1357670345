#include "film/film_pieces.h"

#include <algorithm>
#include <atomic>

#include "base/text_input.h"

namespace {

std::atomic<std::size_t> chosen_piece_bytes{0};

}  // namespace

void set_film_piece_bytes(std::size_t bytes) { chosen_piece_bytes = bytes; }

std::size_t film_piece_bytes() {
  std::size_t bytes = chosen_piece_bytes;
  return bytes ? bytes : std::size_t{1} << 19;
}

std::size_t last_cut(const std::string& text) {
  std::size_t n = text.size();
  std::size_t percents = static_cast<std::size_t>(std::count(text.begin(), text.end(), '%'));
  std::size_t percents_behind = 0;  // in [c, n)
  int next = -1;                    // the first byte of [c, n) other than CR and LF
  for (std::size_t c = n; c-- > 1;) {
    char ch = text[c];
    if (ch == '%') ++percents_behind;
    if (ch != '\r' && ch != '\n') next = static_cast<unsigned char>(ch);
    // A `%` right behind the `*` would close a parameter that the `*` ends.
    if (text[c - 1] == '*' && next >= 0 && next != '%' && (percents - percents_behind) % 2 == 0)
      return c;
  }
  return 0;
}

bool film_pieces::open(const std::string& path) {
  carry_.clear();
  at_end_ = false;
  started_ = false;
  offset_ = handed_ = 0;
  return open_input(in_, path);
}

void film_pieces::open_text(std::string text) {
  carry_ = std::move(text);
  at_end_ = true;
  started_ = false;
  offset_ = handed_ = 0;
}

bool film_pieces::read_more(std::string* text, std::size_t n) {
  if (at_end_) return false;
  std::size_t old = text->size();
  text->resize(old + n);
  std::streamsize got = in_.rdbuf()->sgetn(text->data() + old, static_cast<std::streamsize>(n));
  if (got < 0) got = 0;
  text->resize(old + static_cast<std::size_t>(got));
  if (static_cast<std::size_t>(got) < n) at_end_ = true;
  return got > 0;
}

bool film_pieces::next(std::string* piece) {
  piece->swap(carry_);
  carry_.clear();
  std::size_t want = started_ ? target_ : first_;
  const std::size_t least = started_ ? 0 : head_bytes_;
  started_ = true;
  for (;;) {
    if (piece->size() < want) read_more(piece, want - piece->size());
    if (at_end_) break;  // the rest of the film is the last piece
    std::size_t cut = last_cut(*piece);
    if (cut != 0 && cut >= least) {
      carry_.assign(*piece, cut, std::string::npos);
      piece->resize(cut);
      break;
    }
    want = piece->size() * 2;  // no block ends here: read on
  }
  if (piece->empty()) return false;
  offset_ = handed_;
  handed_ += piece->size();
  piece->push_back('*');
  return true;
}
