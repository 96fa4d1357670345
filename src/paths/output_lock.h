// The lock that makes the runs writing into one output directory take turns.
#pragma once

#include <sys/file.h>

#include <string>

/// The call that locks an open directory, with the contract of flock(2).
using lock_call = int (*)(int fd, int operation);

/// An exclusive advisory lock on an output directory, held from acquire() until destruction.
class output_lock {
 public:
  /// What acquire() came to.
  enum result { locked, no_directory, removed, failed };

  output_lock() = default;
  output_lock(const output_lock&) = delete;
  output_lock& operator=(const output_lock&) = delete;
  /// Removes the temporaries not yet put in place, then lets the next run in.
  ~output_lock();

  /// Waits until no other run holds `dir`, then holds it; called once. `no_directory` when
  /// `dir` is not a directory, so that nothing can be written there; `failed`, reported as
  /// "can't lock output directory %s", when the directory cannot be opened or locked;
  /// `removed` when the run that held it removed it (a refused run that had made it), so that
  /// the caller makes it again and waits anew.
  result acquire(const std::string& dir, lock_call call = ::flock);

 private:
  int fd_ = -1;
};
