// The words of the job file that give an offset or a dimension.
#pragma once

#include <cstdint>
#include <string>

/// What reading a length word gave.
enum class length_word { read, bad, out_of_range };

/// Reads a length word: whole thousandths of an inch ("1000", "-250", "+5"), or a number with a
/// unit ("25.4mm", "1.5in", "-3.2mm", ".5in"; up to 9 decimals), brought to the nearest
/// thousandth of an inch. Any other word is bad; one beyond the signed 32-bit range is out of
/// range. `mils` is set only when the word is read.
length_word parse_length_word(const std::string& word, int* mils);

/// Reads a length word of the job file for a keyword's offset or dimension; false after
/// "load job: bad number" or "load job: number out of range".
bool read_length_word(const std::string& word, int* mils);
