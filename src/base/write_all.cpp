#include "base/write_all.h"

#include <cerrno>

bool write_all(int fd, std::string_view bytes, write_call call) {
  while (!bytes.empty()) {
    ssize_t written = call(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A call that takes nothing would otherwise be repeated forever.
    if (written == 0) return false;
    // A pipe or a terminal may take fewer bytes than offered; the rest follows at once.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
