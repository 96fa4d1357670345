// panelize: merges the films and drill files of the boards a job file places.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "archive/zip_archive.h"
#include "cli/commands.h"
#include "base/log.h"
#include "run/process_end.h"
#include "cli/usage.h"
#include "job/model.h"
#include "layers/layer_finding.h"
#include "packing/panel_packing.h"
#include "run/run_summary.h"

namespace {

// Prints the help or the version when an argument asks for one; false when none does.
bool answer_help_or_version(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      print_usage(std::cout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      print_version(std::cout, PANELIZE_VERSION);
      return true;
    }
  }
  return false;
}

// Prints what find_layers makes of the directory that follows "--find-layers", and ends the
// process: 0 when the directory names whole, 1 after its refusal; false without the option.
bool answer_find_layers(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--find-layers") != 0) continue;
    if (i + 1 >= argc) {
      log_error("find_layers: missing argument for %s", argv[i]);
      return true;
    }
    std::string dir = argv[i + 1];
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir, ec)) {
      if (!looks_like_zip_archive(dir)) {
        log_error("add_board: %s is neither a directory nor a zip archive", dir.c_str());
        return true;
      }
      if (!load_zip_archive(dir)) return true;
    }
    board b(dir);
    layer_finding found = examine_board_directory(b, dir);
    for (const std::string& line : found.lines) std::cout << line << "\n";
    std::cout.flush();
    if (!std::cout) log_system_error(errno, "can't write %s", "standard output");
    if (found.refuse) found.refuse();
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  set_tracing(0);
  set_verbose(0);
  set_fatal_errors(1);
  end_process_on_fatal_errors();
  // Past a file-size limit a write fails with EFBIG, which the writer reports and after which
  // it removes its temporaries, instead of the signal ending the process midway.
  std::signal(SIGXFSZ, SIG_IGN);
  // Help and version come before everything else: nothing is opened or loaded for them.
  if (answer_help_or_version(argc, argv)) {
    std::cout.flush();
    if (!std::cout) log_system_error(errno, "can't write %s", "standard output");
    end_process(0);
  }
  if (answer_find_layers(argc, argv)) end_process(0);
  const char* job_path = nullptr;
  bool summary = false;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      if (argv[i][1] == 'd') open_debug_log("db_log.txt");
      if (std::strcmp(argv[i], "-v") == 0) summary = true;
    } else {
      job_path = argv[i];
    }
  }
  if (job_path) {
    load_job(job_path);
    run_job();
    // Errors end the process, so a run that gets here made its panel.
    if (summary && error_count() == 0) {
      // What find_layers made of each board's directory, then the place lines that the
      // packing chose (to be pasted into a job file), then the panel.
      for (const board& b : process_job().boards)
        for (const std::string& line : b.found_lines) std::cout << line << "\n";
      std::cout << packed_place_lines(process_job()) << run_summary(process_job());
      std::cout.flush();
      if (!std::cout) log_system_error(errno, "can't write %s", "standard output");
    }
  }
  end_process(0);
}
