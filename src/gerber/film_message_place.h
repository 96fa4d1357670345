// Messages about a film's blocks: they point at the line where the block read last begins.
#pragma once

#include <cstdint>
#include <string>

#include "base/message_place.h"

/// Makes this thread's errors point, while it lives, at the line of the film at `path` (of
/// board `board`) where the block that the block reader read last begins; `base` is how many
/// bytes of the film stand before what the reader reads (a piece of the film).
class film_message_place {
 public:
  film_message_place(const std::string& path, const std::string& board, std::uint64_t base = 0);

 private:
  message_place place_;
};
