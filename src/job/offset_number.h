// The numbers of the job file: read as a place line reads its offsets.
#pragma once

#include <cstdint>
#include <string>

/// A number word of the job file, read as a place line reads its offsets.
struct offset_number {
  /// The value, held at `number_limit` in magnitude.
  std::int64_t value = 0;
  /// True when the word is the number and nothing else: no character before or after it.
  bool whole = false;
};

/// Reads `word` as a place line reads its offsets: a decimal integer with an optional sign, up
/// to the first other character (none read gives 0).
offset_number read_offset_number(const std::string& word);
