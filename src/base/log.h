// Logging facility: every message of the tool goes through these functions.
#pragma once

#include <string>
#include <vector>

#define PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))

/// Levelled messages print when their level is at most this.
extern int log_threshold;
/// Trace lines print while this is nonzero.
extern int tracing;
/// Verbose output prints while this is nonzero.
extern int verbose;
/// The first error ends the process while this is nonzero.
extern int fatal_errors;

/// Prints an error and a newline on standard error; ends the process when errors are fatal.
/// While a `message_place` stands on the thread, the line "where: PATH:LINE" follows it.
void log_error(const char* format, ...) PRINTF_LIKE(1, 2);
/// Prints an error about a file that cannot be opened, created, locked, renamed or written as
/// `log_error` does, followed by the line "reason: TEXT", the system's text for
/// `error_number` (an errno value).
void log_system_error(int error_number, const char* format, ...) PRINTF_LIKE(2, 3);
/// Prints a warning on standard error.
void log_warning(const char* format, ...) PRINTF_LIKE(1, 2);
/// Prints a line when `level` is at most `log_threshold`, with a copy to the debug log.
void log_at_level(int level, const char* format, ...) PRINTF_LIKE(2, 3);
/// Prints a trace line while tracing is on, with a copy to the debug log.
void log_debug(const char* format, ...) PRINTF_LIKE(1, 2);
/// Prints verbose output on standard output while verbose output is on.
void log_verbose(const char* format, ...) PRINTF_LIKE(1, 2);

/// A message that a thread recorded instead of printing it.
struct log_record {
  /// Which function the message came through.
  enum kind { error, warning, line, verbose } what;
  /// The message as it would have been printed, without the line end the function adds.
  std::string text;
};

/// Records the messages of the thread that makes it, into `records`, while it lives: errors
/// neither count nor end the process until they are replayed.
class log_capture {
 public:
  /// Starts recording into `records`.
  explicit log_capture(std::vector<log_record>* records);
  /// Goes back to what the thread did before.
  ~log_capture();
  log_capture(const log_capture&) = delete;
  log_capture& operator=(const log_capture&) = delete;

 private:
  std::vector<log_record>* outer_;
};

/// Reports recorded messages in their order, as their functions would have.
void replay_log(const std::vector<log_record>& records);

/// Switches tracing on (nonzero) or off.
void set_tracing(int value);
/// Switches verbose output on (nonzero) or off.
void set_verbose(int value);
/// Makes errors end the process (nonzero) or return to their caller.
void set_fatal_errors(int value);
/// Opens the debug log that receives a copy of trace and levelled lines.
void open_debug_log(const char* file_name);

/// Number of errors reported since the process started.
int error_count();
/// What ends the process after a fatal error: it gets the exit status and does not return.
using process_end = void (*)(int status);
/// Sets what a fatal error calls to end the process; without it, a fatal error exits at once.
void set_process_end(process_end end);

/// A number that identifies a record in trace lines.
unsigned trace_id(const void* record);
