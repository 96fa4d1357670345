#include "gerber/film_message_place.h"

#include <memory>

#include "gerber/block_reader.h"

film_message_place::film_message_place(const std::string& path, const std::string& board,
                                       std::uint64_t base)
    : place_(path, board, [base, lines = std::make_shared<line_finder>(path)] {
        return lines->line_at(base + block_start());
      }) {}
