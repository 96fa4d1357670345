#include "paths/build_path.h"

#include <filesystem>
#include <system_error>

#include "base/log.h"
#include "paths/output_file.h"

namespace fs = std::filesystem;

int build_path(const std::string& path) {
  // Drop the file name; the separator before it stays.
  std::string dirs = path;
  size_t last = dirs.rfind('/');
  if (last != std::string::npos) dirs.resize(last + 1);
  log_at_level(2, "build_path: path=%s", dirs.c_str());

  for (size_t i = 1; i < dirs.size(); ++i) {
    // A separator behind a dot belongs to "./" or "../", which always exist.
    if (dirs[i] != '/' || dirs[i - 1] == '.') continue;
    std::string prefix = dirs.substr(0, i);
    std::error_code ec;
    fs::file_status status = fs::status(prefix, ec);
    if (!ec && fs::exists(status)) continue;
    log_debug("build_path: can't stat %s", prefix.c_str());
    fs::create_directory(prefix, ec);
    if (ec) {
      log_system_error(ec.value(), "build_path: can't make dir %s", prefix.c_str());
      return -1;
    }
    note_made_directory(prefix);
  }
  return 0;
}
