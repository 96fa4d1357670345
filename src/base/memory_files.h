// Files held in memory under the paths they would have on disk: the members of a board's zip
// archive, read once when the job is loaded and looked up by every reader after it.
#pragma once

#include <cstddef>
#include <ctime>
#include <istream>
#include <memory>
#include <streambuf>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Registers `contents` as the file at `path`, modified at `modified`; before any reader runs.
void register_memory_file(const std::string& path, std::string contents, std::time_t modified);

/// The contents of the memory file at `path`, with a `*` standing behind them (which the film
/// reader's scans need); none when no such file is registered.
std::optional<std::string_view> memory_file(const std::string& path);

/// The modification time of the memory file at `path`; 0 when there is none.
std::time_t memory_file_time(const std::string& path);

/// The names of the memory files below `dir` (their paths after "dir/"), in their order;
/// empty when `dir` was registered as no archive.
std::vector<std::string> memory_directory(const std::string& dir);

/// Registers `dir` as an archive (a directory of memory files), even when it holds none.
void register_memory_directory(const std::string& dir);

/// True when `dir` was registered as an archive.
bool is_memory_directory(const std::string& dir);

/// Reads the regular file at `path` on disk, when it holds at most `most_bytes` bytes, and
/// registers it as a memory file under its path and modification time, so that the readers
/// after it open and read it no more; false (and nothing registered) when it is no such file
/// or cannot be read whole. Only while no reader runs on another thread.
bool hold_file_in_memory(const std::string& path, std::size_t most_bytes);

/// How much a reader of `path` has to read: the size of its memory file, or the largest
/// size_t when it is none (a file on disk, whose reading costs an open).
std::size_t reading_weight(const std::string& path);

/// A read-only stream over a file on disk or a memory file.
class input_stream : public std::istream {
 public:
  input_stream();
  ~input_stream() override;
  /// Opens the memory file at `path`, or else the file on disk; false when neither opens.
  bool open(const std::string& path);
  bool is_open() const { return open_; }

 private:
  std::unique_ptr<std::streambuf> buffer_;
  bool open_ = false;
};
