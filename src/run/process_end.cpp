#include "run/process_end.h"

#include <cstdlib>

#include "base/log.h"
#include "base/ordered_work.h"
#include "paths/output_file.h"

void end_process(int status) {
  stop_all_workers();
  discard_outputs();
  std::exit(status);
}

void end_process_on_fatal_errors() { set_process_end(end_process); }
