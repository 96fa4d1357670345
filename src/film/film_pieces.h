// A film read in pieces that can be translated apart: each piece ends behind a `*` that
// closes a block outside any parameter, so that the block reader reads it as it reads the
// whole film.
#pragma once

#include "base/memory_files.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

/// Sets the size that film pass 2 cuts films into; 0 (the start value) means half a megabyte.
void set_film_piece_bytes(std::size_t bytes);
/// The size that film pass 2 cuts films into.
std::size_t film_piece_bytes();

/// Reads a film file piece by piece.
class film_pieces {
 public:
  /// Pieces of about `target` bytes, longer only where no block ends; the first piece of a
  /// film is shorter, since the modes that the boards before it left may make it be
  /// translated again on the thread that writes the panel.
  explicit film_pieces(std::size_t target = film_piece_bytes())
      : target_(target < 1 ? 1 : target), first_(std::min<std::size_t>(target_, 4096)) {}
  /// Makes the first piece as long as the others, and at least `head_bytes` long: for a film
  /// whose head, which its first piece must hold, may run long.
  void long_first_piece(std::size_t head_bytes = 0) {
    first_ = std::max(target_, head_bytes);
    head_bytes_ = head_bytes;
  }
  /// Opens the film at `path`; false when it cannot be opened or is a directory.
  bool open(const std::string& path);
  /// Reads the film `text` instead of a file: one piece.
  void open_text(std::string text);
  /// The next piece, with a `*` behind its bytes that is not part of it; false at the end.
  bool next(std::string* piece);
  /// How many bytes of the film stand before the piece that `next` gave last.
  std::uint64_t offset() const { return offset_; }

 private:
  // Appends up to `n` more bytes of the film to `text`; false when none are left.
  bool read_more(std::string* text, std::size_t n);

  std::size_t target_;
  std::size_t first_;
  std::size_t head_bytes_ = 0;  // the first piece ends at or behind this many bytes
  bool started_ = false;
  input_stream in_;
  std::string carry_;  // bytes read behind the last cut
  bool at_end_ = false;
  std::uint64_t offset_ = 0;
  std::uint64_t handed_ = 0;  // bytes of the pieces given so far
};

/// Where a piece of `text` may end: the largest position behind a `*`, outside any parameter
/// (an even number of `%` before it), where the next byte other than CR and LF is there and
/// is not a `%`; 0 when there is none.
std::size_t last_cut(const std::string& text);
