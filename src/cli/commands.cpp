#include "cli/commands.h"

#include "base/log.h"
#include "job/model.h"

job& process_job() {
  static job the_job;
  return the_job;
}

void load_job(const std::string& path) {
  log_debug("load_job called");
  job& j = process_job();
  j.listener = {clear_boards_ui, add_board_ui};
  j.load(path);
}

void run_job() {
  log_debug("run_job called");
  process_job().run();
}

void dump_job() {
  log_debug("dump_job called");
  process_job().dump();
}

void clear_boards_ui() { log_debug("clear_boards_ui called"); }

void add_board_ui(board&) { log_debug("add_board_ui called"); }
