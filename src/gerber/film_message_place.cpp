#include "gerber/film_message_place.h"

#include "gerber/block_reader.h"

film_message_place::film_message_place(const std::string& path, const std::string& board,
                                       std::uint64_t base)
    : place_(path, board, [path, base] { return line_at_offset(path, base + block_start()); }) {}
