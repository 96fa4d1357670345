// A job run in a child process, as the tool runs it: errors fatal, no trace and no verbose
// output, an empty macro store, the process ended as the tool ends it.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>

#include "base/log.h"
#include "run/process_end.h"
#include "base/ordered_work.h"
#include "film/aperture.h"
#include "film/film_pieces.h"
#include "job/model.h"

/// Loads and runs "job.txt" of `dir`, in `dir`, in a child process with `threads` threads and
/// film pieces of `piece_bytes`, its standard error into `err_path`; returns its exit status,
/// or 100 and the signal that ended it.
inline int run_job_child(const std::filesystem::path& dir, const std::filesystem::path& err_path,
                         int threads, std::size_t piece_bytes) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(3);
    int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 2) < 0) _exit(3);
    set_worker_threads(threads);
    set_film_piece_bytes(piece_bytes);
    set_tracing(0);
    set_verbose(0);
    set_fatal_errors(1);
    end_process_on_fatal_errors();
    macro_defs.clear();
    job j;
    j.load("job.txt");
    j.run();
    end_process(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
