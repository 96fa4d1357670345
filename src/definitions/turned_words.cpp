#include "definitions/turned_words.h"

#include <algorithm>
#include <charconv>

#include "lengths/quarter_turn.h"
#include "base/text_input.h"

namespace {

// The place of a letter in the order the words are written.
int rank(char letter) {
  switch (letter) {
    case 'X': return 0;
    case 'Y': return 1;
    case 'I': return 2;
    default: return 3;
  }
}

}  // namespace

void turned_words::add(char code, std::int64_t value) {
  bool from_x = code == 'X' || code == 'I';
  bool offset = code == 'I' || code == 'J';
  turned_axis axis = turned_axis_of(from_x, turns_);
  char letter = offset ? (axis.to_x ? 'I' : 'J') : (axis.to_x ? 'X' : 'Y');
  words_.push_back({letter, axis.negated ? -value : value});
}

char* turned_words::write(char* out, std::int64_t x_shift, std::int64_t y_shift,
                          bool unsigned_offsets, const panel_format& format) {
  std::stable_sort(words_.begin(), words_.end(),
                   [](const word& a, const word& b) { return rank(a.letter) < rank(b.letter); });
  for (word& w : words_) {
    if (w.letter == 'X') w.value += x_shift;
    if (w.letter == 'Y') w.value += y_shift;
    if (unsigned_offsets && (w.letter == 'I' || w.letter == 'J') && w.value < 0) w.value = -w.value;
    if (!format.fits(w.value)) {
      words_.clear();
      return nullptr;
    }
  }
  for (const word& w : words_) {
    *out++ = w.letter;
    out = std::to_chars(out, out + 21, w.value).ptr;
  }
  words_.clear();
  return out;
}
