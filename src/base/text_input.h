// Reading the tool's text inputs: lines in text mode, decimal numbers, formatted scans.
#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <string>

/// Magnitude at which decimal numbers stop growing; far beyond every 32-bit result.
constexpr std::int64_t number_limit = 10'000'000'000'000'000;  // 10^16

/// Opens a file for reading; false when it cannot be opened or is a directory.
bool open_input(std::ifstream& in, const std::string& path);

class input_stream;
/// Opens a board's file for reading, a member of a zip archive held in memory or a file on
/// disk; false when it cannot be opened or is a directory.
bool open_input(input_stream& in, const std::string& path);

/// Reads one line with its line feed (text mode: CR LF reads as LF); false at end of input.
bool read_text_line(std::istream& in, std::string& line);

/// True for the decimal digits 0 to 9.
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
/// True for an ASCII letter.
inline bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// True for the bytes that the standard conversions pass over as white space.
inline bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Reads a leading decimal integer as the standard string-to-integer conversion does
/// (white space, optional sign, digits; no digits give 0), exactly up to `number_limit`.
std::int64_t read_decimal(const char* text);

/// True when `value` fits a signed 32-bit integer.
inline bool fits_int32(std::int64_t value) {
  return value >= INT32_MIN && value <= INT32_MAX;
}

/// True when the text begins with `prefix`.
inline bool starts_with(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (*text != *prefix) return false;
  }
  return true;
}

/// Scans a text one conversion at a time, as the standard formatted-input functions do.
class scanner {
 public:
  /// Starts at the beginning of `text`.
  explicit scanner(const char* text) : pos_(text) {}
  /// Matches every character of `chars` exactly.
  bool literal(const char* chars);
  /// `%d` (or `%Nd` with a width): white space, optional sign, at least one digit; exact value.
  bool integer(std::int64_t* value, int width = 0);
  /// `%f`: a 32-bit float as `strtof` reads it, after white space.
  bool decimal(float* value);
  /// `%s`: white space, then a run of other characters.
  bool word(std::string* value);
  /// The first character not yet scanned.
  const char* pos() const { return pos_; }

 private:
  const char* pos_;
};
