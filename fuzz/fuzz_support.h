// Shared pieces of the fuzz targets: a quiet tool state and a scratch directory per process.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "film/aperture.h"
#include "gerber/block_reader.h"
#include "job/tokenizer.h"

namespace fuzz {

/// Errors return to their caller instead of ending the process, so every error path is
/// explored; no trace and no verbose output. Process-wide merge state starts empty.
inline void reset_tool_state() {
  set_fatal_errors(0);
  set_tracing(0);
  set_verbose(0);
  macro_defs.clear();
  reset_param_mode();
}

/// A directory of this process under the system's temporary directory, created once.
inline const std::filesystem::path& scratch_dir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() /
                              ("panelize-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_dir(), ec);
    });
    return d;
  }();
  return dir;
}

/// Writes `bytes` to `path` exactly, creating the directories on the way.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// True when the grid lines of a job text ask for more copies in all than one fuzz input
/// should make: a grid line of a few bytes may stand for a million placements.
inline bool asks_for_many_copies(std::string_view text) {
  long copies = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    std::vector<std::string> words = split_words(line.c_str());
    if (words.size() >= 4 && words[0] == "grid") {
      copies += std::clamp(std::atol(words[2].c_str()), 0L, 1000L) *
                std::clamp(std::atol(words[3].c_str()), 0L, 1000L);
      if (copies > 4096) return true;
    }
    start = end + 1;
  }
  return false;
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
