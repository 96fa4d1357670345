// panelize: merges the films and drill files of the boards a job file places.
#include "driver/commands.h"
#include "driver/log.h"

int main(int argc, char** argv) {
  set_tracing(0);
  set_verbose(0);
  set_fatal_errors(1);
  const char* job_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      if (argv[i][1] == 'd') open_debug_log("db_log.txt");
    } else {
      job_path = argv[i];
    }
  }
  if (job_path) {
    load_job(job_path);
    run_job();
  }
  end_process(0);
}
