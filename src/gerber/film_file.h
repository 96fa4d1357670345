// A Gerber film opened for reading, with its bytes available to the block reader in bulk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <istream>
#include <string>

/// Stream buffer of a film file that lets the block reader scan its bytes in place.
class film_buf : public std::streambuf {
 public:
  /// Opens the file at `path`; false when it cannot be opened or is a directory.
  bool open(const std::string& path);
  /// Reads the `size` bytes at `data` instead of a file; a `*` must stand behind them.
  void open_memory(const char* data, std::size_t size);
  /// First unread byte of the current window.
  const char* cur() const { return gptr(); }
  /// End of the current window; a `*` stands there, so scans for `*` need no bounds test.
  const char* end() const { return egptr(); }
  /// Marks the bytes before `pos` of the current window as read.
  void consume(const char* pos) { setg(eback(), const_cast<char*>(pos), egptr()); }
  /// How many bytes of the file (or of the memory) stand before `p`, a place in the window.
  std::uint64_t offset_of(const char* p) const {
    return window_start_ + static_cast<std::uint64_t>(p - eback());
  }
  /// Reads the next window once the current one is used up; false at end of input.
  bool refill() { return underflow() != traits_type::eof(); }
  /// The first `%` at or after the read position in the current window, or `end()`.
  const char* next_percent() { return next_of('%', percent_); }
  /// The first `G` at or after the read position in the current window, or `end()`.
  const char* next_g() { return next_of('G', g_); }
  /// The first line break at or after the read position in the current window, or `end()`.
  const char* next_line_break() { return std::min(next_of('\n', lf_), next_of('\r', cr_)); }

 protected:
  int_type underflow() override;
  /// Tells the read position (`tellg`); the film cannot be repositioned.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override;

 private:
  // The first `c` at or after the read position, found once per stretch of the window.
  const char* next_of(char c, const char*& cached) {
    if (!cached || cached < gptr()) {
      const void* found = std::memchr(gptr(), c, static_cast<size_t>(egptr() - gptr()));
      cached = found ? static_cast<const char*>(found) : egptr();
    }
    return cached;
  }

  std::filebuf file_;
  // How many bytes stand before the current window.
  std::uint64_t window_start_ = 0;
  // Cached answers of the `next_` functions; null once the window changes.
  const char* percent_ = nullptr;
  const char* g_ = nullptr;
  const char* lf_ = nullptr;
  const char* cr_ = nullptr;
  // One byte more than the window holds: a `*` behind the last byte read stops scans.
  char window_[(1 << 16) + 1];
};

/// A film file as an input stream.
class film_file : public std::istream {
 public:
  film_file() : std::istream(&buf_) {}
  /// Opens the film at `path`; false when it cannot be opened or is a directory.
  bool open(const std::string& path) { return buf_.open(path); }
  /// Reads the `size` bytes at `data`, a piece of a film; a `*` must stand behind them.
  void open_memory(const char* data, std::size_t size) { buf_.open_memory(data, size); }

 private:
  film_buf buf_;
};
