// Files held in memory under the paths they would have on disk: the members of a board's zip
// archive, read once when the job is loaded and looked up by every reader after it.
#pragma once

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
