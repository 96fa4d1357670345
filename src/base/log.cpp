#include "base/log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/message_place.h"
#include "base/write_all.h"

int log_threshold = 1;
int tracing = 1;
int verbose = 1;
int fatal_errors = 0;

namespace {

std::FILE* debug_log = nullptr;
int errors_reported = 0;
// What the run set to end the process after a fatal error.
process_end ending = nullptr;

[[noreturn]] void end_after_error() {
  if (ending) ending(1);
  std::exit(1);
}

std::string format_text(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size <= 0) return std::string();
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(size));
  return text;
}

// A message of one run must not share a line with one of another run writing to the same
// terminal or log: each goes out in a single write, its line end included.
void print_message(const std::string& text) { write_all(STDERR_FILENO, text); }

// Trace and levelled lines go to standard error and, when it is open, to the debug log.
void print_line(const std::string& text) {
  print_message(text + "\n");
  if (debug_log) {
    std::fprintf(debug_log, "%s\n", text.c_str());
    std::fflush(debug_log);
  }
}

// The list that this thread's messages go to instead of the screen, if any.
thread_local std::vector<log_record>* captured = nullptr;

void emit(log_record::kind kind, const std::string& text) {
  switch (kind) {
    case log_record::error:
      ++errors_reported;
      print_message(text + "\n");
      if (fatal_errors) end_after_error();
      break;
    case log_record::warning:
      print_message("Warning: " + text);
      break;
    case log_record::line:
      print_line(text);
      break;
    case log_record::verbose:
      std::fwrite(text.data(), 1, text.size(), stdout);
      break;
  }
}

// Prints a message now, or records it when this thread's messages are captured.
void report(log_record::kind kind, std::string text) {
  if (captured)
    captured->push_back({kind, std::move(text)});
  else
    emit(kind, text);
}

}  // namespace

void log_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  // The line that says where follows the message as it stands, its empty line included.
  std::string where = message_place::where_line();
  if (!where.empty()) text += "\n" + where;
  report(log_record::error, std::move(text));
}

void log_system_error(int error_number, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  text += "\nreason: ";
  // A failure that left no reason behind is still an input/output error.
  text += std::strerror(error_number != 0 ? error_number : EIO);
  report(log_record::error, std::move(text));
}

void log_warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  report(log_record::warning, std::move(text));
}

void log_at_level(int level, const char* format, ...) {
  if (level > log_threshold) return;
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  report(log_record::line, std::move(text));
}

void log_debug(const char* format, ...) {
  if (!tracing) return;
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  report(log_record::line, std::move(text));
}

void log_verbose(const char* format, ...) {
  if (!verbose) return;
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  report(log_record::verbose, std::move(text));
}

log_capture::log_capture(std::vector<log_record>* records) : outer_(captured) {
  captured = records;
}

log_capture::~log_capture() { captured = outer_; }

void replay_log(const std::vector<log_record>& records) {
  for (const log_record& r : records) report(r.what, r.text);
}

void set_tracing(int value) { tracing = value; }
void set_verbose(int value) { verbose = value; }
void set_fatal_errors(int value) { fatal_errors = value; }

void open_debug_log(const char* file_name) {
  if (debug_log) std::fclose(debug_log);
  debug_log = std::fopen(file_name, "w");
}

int error_count() { return errors_reported; }

void set_process_end(process_end end) { ending = end; }

unsigned trace_id(const void* record) {
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(record));
}
