// Fuzz target: a whole run (load, extents scan, both film passes, drill merge, output files)
// over a small job directory built from the input.
//
// Input: the job file's text, then any number of files, each introduced by a line
// "@@ PATH" (PATH relative to the job directory, e.g. "alpha/top.gbr") and holding the bytes
// up to the next such line. Inputs that hold ".." are skipped, so that no output name and no
// file path leaves the scratch directory.
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "base/ordered_work.h"
#include "fuzz_support.h"
#include "run/gerber_job_file.h"
#include "job/model.h"
#include "paths/output_file.h"

namespace {

constexpr std::string_view file_mark = "@@ ";
constexpr std::size_t max_files = 12;

struct input_file {
  std::string path;
  std::string_view bytes;
};

// Splits the input; false when a file path is unusable.
bool split_input(std::string_view text, std::string_view* job_text,
                 std::vector<input_file>* files) {
  std::vector<std::size_t> marks;
  if (text.substr(0, file_mark.size()) == file_mark) marks.push_back(0);
  for (std::size_t pos = text.find(std::string("\n").append(file_mark));
       pos != std::string_view::npos;
       pos = text.find(std::string("\n").append(file_mark), pos + 1))
    marks.push_back(pos + 1);
  if (marks.size() > max_files) return false;
  *job_text = text.substr(0, marks.empty() ? text.size() : marks.front());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    std::size_t start = marks[i] + file_mark.size();
    std::size_t end = i + 1 < marks.size() ? marks[i + 1] : text.size();
    std::size_t line_end = text.find('\n', start);
    if (line_end == std::string_view::npos || line_end > end) return false;
    std::string path(text.substr(start, line_end - start));
    if (path.empty() || path.front() == '/' || path.back() == '/' ||
        path.find('\0') != std::string::npos || path.find('\\') != std::string::npos ||
        path == "job.txt")
      return false;
    files->push_back({path, text.substr(line_end + 1, end - line_end - 1)});
  }
  return true;
}

// The bytes of a regular file, or none.
std::optional<std::string> read_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The modification time of every file and directory of a job directory as it is built: the
// panel's Gerber job file dates itself by its newest input, so both runs of an input must see
// the same times however long building and running take.
constexpr std::time_t input_time = 1000000000;
// Gives the file or directory at `path` the inputs' modification time.
void set_input_time(const std::filesystem::path& path) {
  const timespec times[2] = {{input_time, 0}, {input_time, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}
// The CreationDate that the inputs' time gives.
constexpr std::string_view input_date = "\"CreationDate\": \"2001-09-09T01:46:40+00:00\"";

// Builds the job directory from the input, as it is before a run.
void build_directory(const std::filesystem::path& dir, std::string_view job_text,
                     const std::vector<input_file>& files) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  fuzz::write_file(dir / "job.txt", job_text);
  for (const input_file& f : files) {
    std::filesystem::path target = dir / f.path;
    // A later file may not stand where an earlier one made a directory, nor below a file.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec || std::filesystem::is_directory(target, ec)) continue;
    fuzz::write_file(target, f.bytes);
  }
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    set_input_time(it->path());
  }
  set_input_time(dir);
}

// Every regular file below `dir` with its bytes.
std::map<std::string, std::string> files_below(const std::filesystem::path& dir) {
  std::map<std::string, std::string> found;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file(ec)) continue;
    if (auto bytes = read_file(it->path().string()))
      found[std::filesystem::relative(it->path(), dir, ec).string()] = *bytes;
  }
  return found;
}

// The messages with the one value that differs from run to run masked: the second line of
// "do_translate: unrecognized command code" names the address of the block's text, in the
// " line=" just before " *cp=". The block's text, which comes first, may hold " line=" too,
// but never a `*`, which ends a block.
std::string comparable(const std::string& messages) {
  static const std::string mark = " line=";
  // Built in one pass: a run may print a million such messages.
  std::string masked;
  std::size_t copied = 0;
  for (std::size_t at = messages.find("\tline="); at != std::string::npos;
       at = messages.find("\tline=", at + 1)) {
    std::size_t end = messages.find(" *cp=", at);
    if (end == std::string::npos) break;
    std::size_t address = messages.rfind(mark, end);
    if (address == std::string::npos || address < at) break;
    masked.append(messages, copied, address + mark.size() - copied).append("?");
    copied = at = end;
  }
  return masked.append(messages, copied);
}

// A panel drill file in a panel format of the job's own: its header declares the format, and
// every coordinate has at most the format's digits.
bool formatted_drill_file(const std::string& text, const panel_format& f) {
  const std::string head = std::string("M48\n;FILE_FORMAT=") + char('0' + f.integers) + ":" +
                           char('0' + f.decimals) + "\n" +
                           (f.unit == length_unit::mm ? "METRIC" : "INCH") + ",TZ,";
  if (text.compare(0, head.size(), head) != 0) return false;
  std::size_t digits = 0;
  for (std::size_t at = text.find("\nG90\n"); at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      if (++digits > static_cast<std::size_t>(f.integers + f.decimals)) return false;
    } else {
      digits = 0;
      // A tool line's diameter may have more digits than a coordinate.
      if (c == 'C') at = text.find('\n', at);
    }
  }
  return true;
}

// A panel film in a panel format of the job's own begins with its format and units.
bool formatted_film(const std::string& text, const panel_format& f) {
  const std::string digits = std::string(1, char('0' + f.integers)) + char('0' + f.decimals);
  const std::string head = "%FSLAX" + digits + "Y" + digits + "*%\n" +
                           (f.unit == length_unit::mm ? "%MOMM*%\n" : "%MOIN*%\n");
  return text.compare(0, head.size(), head) == 0;
}

// What one run printed on standard error and left in its directory.
struct run_result {
  bool loaded = false;
  int errors = 0;
  std::string messages;
  std::map<std::string, std::string> files;
};

// Loads and runs the job of `dir` with `threads` threads, checking what every run must keep.
run_result run_job(const std::filesystem::path& dir, const std::vector<input_file>& files,
                   int threads) {
  run_result result;
  set_worker_threads(threads);
  fuzz::reset_tool_state();
  // Standard error goes to a file for the run, to be compared.
  const std::filesystem::path err_path = fuzz::scratch_dir() / "stderr";
  int saved = dup(2);
  int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 2);
  close(fd);
  auto restore = [&] {
    dup2(saved, 2);
    close(saved);
    result.messages = comparable(read_file(err_path.string()).value_or(""));
  };

  auto j = std::make_unique<job>();
  try {
    j->load((dir / "job.txt").string());
  } catch (const pkg_exception&) {
    // The load leaves a placement of an undefined board to its caller.
    restore();
    return result;
  }
  result.loaded = true;
  // The files that the run reads, as they were before it.
  std::vector<std::pair<std::string, std::optional<std::string>>> read_files;
  for (const board& b : j->boards) {
    for (const board_layer& l : b.layers) {
      std::string path = j->layer_path(b, l);
      read_files.emplace_back(path, read_file(path));
    }
  }
  const int errors_before = error_count();
  try {
    j->run();
  } catch (const pkg_exception&) {
    __builtin_trap();  // the run reports its own exceptions
  }
  result.errors = error_count() - errors_before;
  restore();
  // A run without an error leaves the whole panel: the marker and every file complete.
  if (result.errors == 0) {
    auto ends_with = [](const std::optional<std::string>& bytes, std::string_view end) {
      return bytes && bytes->size() >= end.size() &&
             bytes->compare(bytes->size() - end.size(), end.size(), end) == 0;
    };
    const std::string out = j->output_dir + "/";
    if (read_file(out + "file.txt") != "output panel " + j->output_name + "\n") __builtin_trap();
    // Every panel film and drill file of the run, complete.
    for (const panel_layer& l : j->panel_board.layers) {
      const bool film = l.file.ends_with(".gbr");
      if (!film && !l.file.ends_with(".drl")) continue;
      if (!ends_with(read_file(out + l.file), film ? "M02*\n" : "T00\nM30\n")) __builtin_trap();
      if (!film && j->format.given && !formatted_drill_file(*read_file(out + l.file), j->format))
        __builtin_trap();
      if (film && j->format.given && !formatted_film(*read_file(out + l.file), j->format))
        __builtin_trap();
    }
    // The panel's Gerber job file is dated by its inputs, never by the clock: by the one time
    // every file of the harness gets, unless a board comes from an archive, whose members
    // carry their own times.
    if (j->all_layers) {
      std::optional<std::string> job_file = read_file(out + gerber_job_file);
      const bool archived = std::any_of(j->boards.begin(), j->boards.end(),
                                        [](const board& b) { return b.from.has_value(); });
      if (!job_file || job_file->find("\"CreationDate\": \"") == std::string::npos ||
          (!archived && job_file->find(input_date) == std::string::npos))
        __builtin_trap();
    }
  }
  // The run never touches a file that it reads.
  for (const auto& [path, bytes] : read_files) {
    if (read_file(path) != bytes) __builtin_trap();
  }
  // Whatever happened, no temporary output file is left behind (an input file may have
  // such a name itself).
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->path().extension() != temporary_suffix || !it->is_regular_file(ec)) continue;
    std::string rel = std::filesystem::relative(it->path(), dir, ec).string();
    bool is_input = false;
    for (const input_file& f : files)
      is_input = is_input || std::filesystem::path(f.path).lexically_normal() == rel;
    if (!is_input) __builtin_trap();
  }
  discard_outputs();
  result.files = files_below(dir);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::as_text(data, size);
  if (text.find("..") != std::string_view::npos) return -1;
  std::string_view job_text;
  std::vector<input_file> files;
  if (!split_input(text, &job_text, &files)) return -1;
  if (fuzz::asks_for_many_copies(job_text)) return -1;

  // The same job with one thread and with several, in the same directory: the same
  // messages, the same number of errors and the same files.
  const std::filesystem::path dir = fuzz::scratch_dir() / "run";
  build_directory(dir, job_text, files);
  run_result one = run_job(dir, files, 1);
  build_directory(dir, job_text, files);
  run_result several = run_job(dir, files, 4);
  set_worker_threads(0);
  if (one.loaded != several.loaded || one.errors != several.errors ||
      one.messages != several.messages || one.files != several.files)
    __builtin_trap();
  return 0;
}
