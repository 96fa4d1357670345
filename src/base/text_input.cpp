#include "base/text_input.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "base/memory_files.h"

bool open_input(std::ifstream& in, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    errno = EISDIR;  // the reason that the messages give
    return false;
  }
  in.open(path, std::ios::in | std::ios::binary);
  return in.is_open();
}

bool open_input(input_stream& in, const std::string& path) {
  if (memory_file(path)) return in.open(path);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec) || is_memory_directory(path)) {
    errno = EISDIR;  // the reason that the messages give
    return false;
  }
  if (!in.open(path) && errno == 0) errno = ENOENT;
  return in.is_open();
}

bool read_text_line(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return false;
  using traits = std::char_traits<char>;
  for (;;) {
    int c = buf->sbumpc();
    if (c == traits::eof()) return !line.empty();
    if (c == '\r' && buf->sgetc() == '\n') continue;  // CR LF is one line end
    line.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
}

namespace {

// Accumulates digits from `p`; stops growing at `number_limit`.
const char* accumulate(const char* p, std::int64_t* magnitude, int max_digits) {
  std::int64_t m = 0;
  while (max_digits != 0 && *p >= '0' && *p <= '9') {
    if (m < number_limit) m = m * 10 + (*p - '0');
    if (m > number_limit) m = number_limit;
    ++p;
    --max_digits;
  }
  *magnitude = m;
  return p;
}

}  // namespace

std::int64_t read_decimal(const char* text) {
  const char* p = text;
  while (is_space(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::int64_t m = 0;
  accumulate(p, &m, -1);
  return negative ? -m : m;
}

bool scanner::literal(const char* chars) {
  for (; *chars; ++chars, ++pos_) {
    if (*pos_ != *chars) return false;
  }
  return true;
}

bool scanner::integer(std::int64_t* value, int width) {
  const char* p = pos_;
  while (is_space(*p)) ++p;
  int left = width > 0 ? width : -1;
  bool negative = false;
  if (left != 0 && (*p == '+' || *p == '-')) {
    negative = *p++ == '-';
    --left;
  }
  if (left == 0 || *p < '0' || *p > '9') return false;
  std::int64_t m = 0;
  p = accumulate(p, &m, left);
  *value = negative ? -m : m;
  pos_ = p;
  return true;
}

bool scanner::decimal(float* value) {
  char* end = nullptr;
  float v = std::strtof(pos_, &end);
  if (end == pos_) return false;
  *value = v;
  pos_ = end;
  return true;
}

bool scanner::word(std::string* value) {
  const char* p = pos_;
  while (is_space(*p)) ++p;
  const char* start = p;
  while (*p && !is_space(*p)) ++p;
  if (p == start) return false;
  value->assign(start, p);
  pos_ = p;
  return true;
}
