// The coordinate words of a block of a turned placement: each X, Y, I and J word turned onto
// its new axis, written in the order X, Y, I, J where the block's run of them stood.
#pragma once

#include <cstdint>
#include <vector>

#include "lengths/panel_format.h"

/// The coordinate words of one run of them in a block, turned.
class turned_words {
 public:
  /// Words turned by `quarter_turns` (0 to 3).
  explicit turned_words(int quarter_turns) : turns_(quarter_turns) {}
  /// True for the letters of the coordinate words.
  static bool is_coordinate(char code) {
    return code == 'X' || code == 'Y' || code == 'I' || code == 'J';
  }
  /// Takes a word of letter `code` (X, Y, I or J) of the board, its value in panel units.
  void add(char code, std::int64_t value);
  /// True while no word waits to be written.
  bool empty() const { return words_.empty(); }
  /// Writes the waiting words at `out`, X and Y moved by the shift, I and J without a sign in
  /// single-quadrant mode (`unsigned_offsets`), where a reader finds the centre from their
  /// sizes alone; forgets them. Returns the end of what it wrote, or null (having written
  /// nothing) when a value leaves the range that `format` can write. At most 22 bytes a word.
  char* write(char* out, std::int64_t x_shift, std::int64_t y_shift, bool unsigned_offsets,
              const panel_format& format);

 private:
  struct word {
    char letter;
    std::int64_t value;
  };
  int turns_;
  std::vector<word> words_;
};
