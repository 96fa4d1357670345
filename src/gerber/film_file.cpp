#include "gerber/film_file.h"

#include "base/memory_files.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <filesystem>
#include <system_error>

bool film_buf::open(const std::string& path) {
  // A member of a board's zip archive, held in memory with a '*' behind it.
  if (std::optional<std::string_view> bytes = memory_file(path)) {
    file_.close();
    open_memory(bytes->data(), bytes->size());
    return true;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    errno = EISDIR;  // the reason that the messages give
    return false;
  }
  setg(window_, window_, window_);
  window_[0] = '*';
  window_start_ = 0;
  percent_ = g_ = lf_ = cr_ = nullptr;
  return file_.open(path, std::ios::in | std::ios::binary) != nullptr;
}

void film_buf::open_memory(const char* data, std::size_t size) {
  char* begin = const_cast<char*>(data);  // the reader never writes through it
  setg(begin, begin, begin + size);
  window_start_ = 0;
  percent_ = g_ = lf_ = cr_ = nullptr;
}

film_buf::pos_type film_buf::seekoff(off_type off, std::ios_base::seekdir dir,
                                     std::ios_base::openmode which) {
  if (off != 0 || dir != std::ios_base::cur || !(which & std::ios_base::in))
    return pos_type(off_type(-1));
  return pos_type(static_cast<off_type>(offset_of(gptr())));
}

film_buf::int_type film_buf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  percent_ = g_ = lf_ = cr_ = nullptr;
  window_start_ += static_cast<std::uint64_t>(egptr() - eback());
  std::streamsize n = file_.is_open() ? file_.sgetn(window_, sizeof window_ - 1) : 0;
  if (n <= 0) {
    setg(window_, window_, window_);
    window_[0] = '*';
    return traits_type::eof();
  }
  setg(window_, window_, window_ + n);
  window_[n] = '*';
  return traits_type::to_int_type(*gptr());
}
