// Runs one command and records its wall time, peak resident memory and exit status.
//   peak_rss REPORT_FILE COMMAND [ARGUMENT...]
// Writes "WALL_SECONDS PEAK_RSS_KB STATUS\n" to REPORT_FILE. The command inherits standard
// input, output and error.
//
// Linux keeps the peak memory of a process across exec, so a command started straight from
// a large parent (the Python driver, after it has read a panel film) would report the
// parent's size. This launcher is small, and the command it forks starts its count afresh.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_rss REPORT_FILE COMMAND [ARGUMENT...]\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* report = std::fopen(argv[1], "w");
  if (!report) {
    std::perror(argv[1]);
    return 2;
  }
  std::fprintf(report, "%.6f %ld %d\n", wall, usage.ru_maxrss, code);
  return std::fclose(report) == 0 ? 0 : 2;
}
