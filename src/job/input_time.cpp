#include "job/input_time.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "base/memory_files.h"
#include "job/model.h"

namespace {

// The modification time of the file at `path`, 0 when it cannot be read.
std::time_t modified(const std::string& path) {
  // A member of a zip archive: the time the archive gives it.
  if (memory_file(path)) return memory_file_time(path);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mtime;
}

}  // namespace

std::time_t newest_input_time(const job& j) {
  std::time_t newest = modified(j.jobfile);
  // Each placed board's files once, however often it is placed.
  std::set<const board*> seen;
  for (const place& p : j.places) {
    if (!seen.insert(p.board).second) continue;
    for (const board_layer& l : p.board->layers)
      newest = std::max(newest, modified(j.layer_path(*p.board, l)));
  }
  return newest;
}

std::string utc_text(std::time_t when, const char* pattern) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[40];
  std::strftime(text, sizeof text, pattern, &utc);
  return text;
}
