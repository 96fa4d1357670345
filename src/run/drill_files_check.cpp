#include "run/drill_files_check.h"

#include <cerrno>
#include <fstream>
#include <set>
#include <string>

#include "base/log.h"
#include "base/memory_files.h"
#include "base/text_input.h"
#include "job/model.h"

namespace {

// True when the file at `path` opens and reads to its end.
bool reads_through(const std::string& path) {
  input_stream in;
  if (!open_input(in, path)) return false;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk)) {
  }
  return in.eof() && !in.bad();
}

}  // namespace

bool drill_files_readable(const job& j) {
  std::set<const board*> tried;
  for (const place& p : j.places) {
    const board& b = *p.board;
    if (!tried.insert(&b).second) continue;
    // Every plated file, and with all_layers every unplated one, in the block's order.
    for (const board_layer& l : b.layers) {
      if (l.name != "drill" && !(j.all_layers && l.name == "npth")) continue;
      std::string path = j.layer_path(b, l);
      if (reads_through(path)) continue;
      log_system_error(errno, "drill_pass: can't open %s", path.c_str());
      return false;
    }
  }
  return true;
}
