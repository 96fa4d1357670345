// The job file's packing lines: "pack WIDTH HEIGHT [space S] [rotate]" and
// "copies NAME COUNT".
#pragma once

#include "lengths/length_word.h"

#include <cstdint>
#include <string>
#include <vector>

/// Most copies of one "copies" line.
constexpr int copies_count_limit = 1000;

/// What a "pack" line asks for: the size the packed panel must fit in (with a frame, its outer
/// rectangle), the space between boards and whether they may turn.
struct pack_request {
  /// The line as the job file gives it, without its line end; the job writer writes it back.
  std::string text;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t space = 0;
  bool may_turn = false;
  /// The WIDTH and HEIGHT words, named when copies do not fit.
  std::string width_word;
  std::string height_word;
};

/// What a "copies NAME COUNT" line asks for; its copies are among the job's placements.
struct copies_line {
  std::string text;
  int count = 0;
};

/// Reads the words of a pack line (the keyword first) into `pack`; the word that is no
/// length above 0 (a size), no length of 0 or more (the space), a repeated or unknown clause
/// word or one without its length, or null when the line is read.
const std::string* read_pack_words(const std::vector<std::string>& words, job_unit unit,
                                   pack_request* pack);

/// Reads the COUNT word of a copies line: digits only, from 1 to `copies_count_limit`.
bool read_copies_count(const std::string& word, int* count);
