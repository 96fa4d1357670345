#include "paths/output_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/log.h"
#include "paths/output_file.h"

output_lock::~output_lock() {
  if (fd_ < 0) return;
  // A temporary outliving the lock could be taken for a stale one by the next run, or be
  // renamed or removed by this one while the next run writes it.
  discard_outputs();
  close(fd_);
}

output_lock::result output_lock::acquire(const std::string& dir, lock_call call) {
  // The directory itself is locked, so that no file of its own appears for the lock.
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return no_directory;
    log_system_error(errno, "can't lock output directory %s", dir.c_str());
    return failed;
  }
  // Waiting lasts as long as the run that holds the directory; a file system without locks
  // answers at once, and that is an error rather than a run without the lock.
  while (call(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    close(fd);
    log_system_error(error, "can't lock output directory %s", dir.c_str());
    return failed;
  }
  // A run that made the directory and was refused has removed it again while this one waited.
  struct stat held, named;
  if (fstat(fd, &held) != 0 || stat(dir.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    close(fd);
    return removed;
  }
  fd_ = fd;
  return locked;
}
