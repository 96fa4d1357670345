// Shared pieces of the fuzz targets: a quiet tool state and a scratch directory per process.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "driver/log.h"
#include "gerber/aperture.h"
#include "gerber/block_reader.h"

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

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
