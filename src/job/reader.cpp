// The job file reader.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "archive/zip_archive.h"
#include "base/log.h"
#include "lengths/quarter_turn.h"
#include "base/message_place.h"
#include "base/near_word.h"
#include "base/text_input.h"
#include "job/frame_keywords.h"
#include "milling/milled_panel.h"
#include "layers/layer_finding.h"
#include "lengths/length_text.h"
#include "lengths/length_word.h"
#include "job/model.h"
#include "job/tokenizer.h"
#include "packing/panel_packing.h"
#include "rail_text/panel_text.h"

namespace {

// The lines of the job file read so far, for the messages about them.
thread_local long lines_read = 0;

// The keywords of the top level and of a board block, for the suggestions after a typo.
const std::vector<std::string> top_level_keywords = {
    "board",   "place",        "grid",          "output",     "panel_offset", "hole_offset",
    "map",     "picture",      "drill_header",  "allow_overlap", "all_layers", "panel_format",
    "frame",   "vscore",       "fiducials",     "tooling_holes", "tabs",       "mill",
    "mouse_bites", "pack",     "copies",        "text",       "clearance"};
const std::vector<std::string> board_keywords = {"layer",  "origin",          "drill_format",
                                                 "find_layers", "/board", "from",
                                                 "placement_units", "tab", "no_tab"};

// The layer lines read so far, for the check of their names once the whole job is known.
struct layer_line {
  std::string name;
  long line;
};
thread_local std::vector<layer_line> layer_lines;

// Refuses a keyword of the top level (or of a board block) that none of `known` is, with the
// nearest of them on a line of its own when there is one.
void unrecognized(bool in_board, const std::string& keyword, const std::vector<std::string>& known) {
  std::string near = near_word(keyword, known);
  const char* k = keyword.c_str();
  if (in_board && near.empty())
    log_error("add_board: unrecognized command %s", k);
  else if (in_board)
    log_error("add_board: unrecognized command %s\ndid you mean %s?", k, near.c_str());
  else if (near.empty())
    log_error("load job: unrecognized command %s", k);
  else
    log_error("load job: unrecognized command %s\ndid you mean %s?", k, near.c_str());
}

// A place or grid line's words up to a comment: a word that begins with '%' and the words
// after it are left out.
void drop_comment(std::vector<std::string>& words) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i][0] == '%') {
      words.resize(i);
      return;
    }
  }
}

// A word that cannot begin a number: a mistyped clause rather than a bad number.
bool is_clause_like(const std::string& word) { return is_letter(word[0]); }

// A line of blanks and tabs only.
bool is_blank_line(const char* p) {
  while (is_blank(*p)) ++p;
  return *p == '\0' || *p == '\n' || *p == '\r';
}

// Reads the next line of the job file and counts it.
bool next_job_line(std::istream& in, std::string& line) {
  if (!read_text_line(in, line)) return false;
  ++lines_read;
  return true;
}

// The offset pair of a "panel_offset" or "hole_offset" line, unchanged on an error.
void read_offsets(const std::vector<std::string>& words, job_unit unit, offset_pair* offsets) {
  std::int64_t x, y;
  if (read_length_word(words[1], unit, &x) && read_length_word(words[2], unit, &y))
    *offsets = {x, y};
}

// The keywords of the lines that hold lengths, which a "units" line must come before.
bool holds_lengths(const std::string& keyword) {
  static const char* const keywords[] = {"place",     "grid",          "panel_offset", "hole_offset",
                                         "frame",     "fiducials",     "tooling_holes", "tabs",
                                         "mill",      "mouse_bites",   "clearance"};
  for (const char* k : keywords)
    if (keyword == k) return true;
  return false;
}

// The word of an "origin" line; none (after the error) when it names no origin.
std::optional<board_origin> read_origin(const std::string& word) {
  if (word == "file") return board_origin::file;
  if (word == "corner") return board_origin::corner;
  log_error("add_board: bad origin %s", word.c_str());
  return std::nullopt;
}

// The format of a board's drill file from its "drill_format" line.
void read_drill_format(const std::vector<std::string>& words, board& b) {
  if (words.size() < 3) {
    log_error("add_board: missing argument for %s", words[0].c_str());
    return;
  }
  drill_format format;
  if (const std::string* bad = read_declared_format(words, &format)) {
    log_error("add_board: bad drill format %s", bad->c_str());
    return;
  }
  b.drill_declared = format;
}

}  // namespace

bool job::open_board_archive(const board& b) const {
  std::string dir = board_directory(b);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(dir, ec)) return true;
  if (!looks_like_zip_archive(dir)) {
    log_error("add_board: %s is neither a directory nor a zip archive", dir.c_str());
    return false;
  }
  return load_zip_archive(dir);
}

void job::load(const std::string& path) {
  log_debug("job::load: filename=%s", path.c_str());
  jobfile = path;
  jobdir = job_directory(path);
  std::ifstream in;
  if (!open_input(in, path)) {
    log_system_error(errno, "load job: can't open %s", path.c_str());
    return;
  }
  read(in);
  in.close();
  log_debug("load job: jobdir=%s", jobdir.c_str());
}

void job::read(std::istream& in) {
  set_output("panel");
  if (listener.lines_start) listener.lines_start();
  lines_read = 0;
  layer_lines.clear();
  forget_length_units();
  // The messages about the lines point at them, in a job read from a file.
  std::optional<message_place> where;
  if (!jobfile.empty()) where.emplace(jobfile, "", [] { return lines_read; });
  int seq = 1;
  bool lengths_read = false;  // a line with lengths came, which a "units" line must precede
  std::string line;
  while (next_job_line(in, line)) {
    const char* text = line.c_str();
    log_debug("load job: line=%s", text);
    if (text[0] == '%') continue;  // only the very first character makes a comment
    if (is_blank_line(text)) continue;

    std::vector<std::string> words = split_words(text);
    const std::string& keyword = words[0];
    size_t args = words.size() - 1;
    auto missing = [&](size_t needed) {
      if (args >= needed) return false;
      log_error("load job: missing argument for %s", keyword.c_str());
      return true;
    };
    // "clearance off" and "clearance strict" give no length.
    const bool no_length = keyword == "clearance" && args >= 1 &&
                           (words[1] == "off" || words[1] == "strict");
    if (holds_lengths(keyword) && !no_length) lengths_read = true;
    if (keyword == "units") {
      if (missing(1)) continue;
      std::optional<job_unit> given = read_job_unit(words[1]);
      if (!given) {
        log_error("load job: bad units %s", words[1].c_str());
      } else if (unit_given) {
        log_error("load job: units given twice");
      } else if (lengths_read) {
        log_error("load job: units after a length");
      } else {
        unit = *given;
        unit_given = true;
      }
    } else if (keyword == "board") {
      if (!missing(1)) add_board(in, words[1], args >= 2 ? &words[2] : nullptr);
    } else if (keyword == "place") {
      // The fourth number, carried along only, may be left out; a rotation follows the
      // numbers. Other words after them are passed over.
      drop_comment(words);
      args = words.size() - 1;
      if (missing(3)) continue;
      static const std::string no_extra = "0";
      std::size_t turn = 0;  // the word "rotate", when given
      if (args >= 4 && words[4] == "rotate")
        turn = 4;
      else if (args >= 5 && words[5] == "rotate")
        turn = 5;
      const std::string& extra = args >= 4 && turn != 4 ? words[4] : no_extra;
      // The first word after the numbers and the rotation that the line does not take.
      std::size_t end = turn != 0 ? turn + 2 : args >= 4 && !is_clause_like(words[4]) ? 5 : 4;
      if (words.size() > end && (turn == 0 || args >= turn + 1)) {
        log_error("load job: unknown word %s after place", words[end].c_str());
        continue;
      }
      if (turn == 0) {
        add_place(seq++, words[1], words[2], words[3], extra);
      } else if (args < turn + 1) {
        log_error("load job: missing argument for %s", words[turn].c_str());
      } else {
        add_place(seq++, words[1], words[2], words[3], extra, &words[turn + 1]);
      }
    } else if (keyword == "grid") {
      drop_comment(words);
      args = words.size() - 1;
      if (!missing(3)) seq += add_grid(seq, words, std::string(text, std::strcspn(text, "\n")));
    } else if (keyword == "pack") {
      if (!missing(2)) read_pack_line(*this, words, std::string(text, std::strcspn(text, "\n")));
    } else if (keyword == "copies") {
      if (!missing(2))
        seq += add_copies(seq, words, std::string(text, std::strcspn(text, "\n")));
    } else if (keyword == "text") {
      if (!missing(1)) read_text_line(*this, words);
    } else if (keyword == "output") {
      if (!missing(1)) set_output(words[1]);
    } else if (keyword == "panel_offset") {
      if (!missing(2)) read_offsets(words, unit, &panel_offset);
    } else if (keyword == "hole_offset") {
      if (!missing(2)) read_offsets(words, unit, &hole_offset);
    } else if (keyword == "map") {
      want_map = true;
    } else if (keyword == "picture") {
      want_picture = true;
    } else if (keyword == "drill_header") {
      drill_header = true;
    } else if (keyword == "allow_overlap") {
      allow_overlap = true;
    } else if (keyword == "all_layers") {
      all_layers = true;
    } else if (keyword == "panel_format") {
      if (missing(2)) continue;
      const std::string* bad = nullptr;
      if (auto given = read_panel_format(words[1], words[2], &bad))
        format = *given;
      else
        log_error("load job: bad panel format %s", bad->c_str());
    } else if (!read_frame_line(*this, words) && !read_tab_line(tab_lines, words, unit) &&
               !read_clearance_line(clearance, words, unit)) {
      unrecognized(false, keyword, top_level_keywords);
    }
  }
  // A whole-board job says so once: these lines make sense on a panel of every layer only.
  if (whole_board_lines()) all_layers = true;
  if (all_layers) check_layer_names();
  // The messages give lengths in the unit the job writes them in.
  set_message_unit(noted_message_unit());
  // What the frame's lines need is known at the end of the file, not at one of its lines.
  where.reset();
  check_frame_lines(*this);
  check_tab_lines(*this);
  check_pack_lines(*this);
  check_text_lines(*this);
  // Tabs where the user wants them are tabs of the tabs line.
  for (const board& b : boards) {
    if (tab_lines.tabs || (b.side_tabs.tabs.empty() && b.side_tabs.free_parts.empty())) continue;
    log_error("load job: %s needs tabs", b.side_tabs.tabs.empty() ? "no_tab" : "tab");
    break;
  }
}

void job::add_board(std::istream& in, const std::string& name, const std::string* source) {
  log_debug("job::add_board: boards.begin()=%x", boards.empty() ? 0 : trace_id(&boards.front()));
  std::string tag = source ? *source : "unknown";
  log_debug("boardname=%s source=%s", name.c_str(), tag.c_str());
  boards.emplace_back(name);
  board& b = boards.back();
  log_debug("\tbp=%x", trace_id(&b));
  b.owner = this;
  b.source = tag;

  std::string line;
  while (next_job_line(in, line)) {
    if (line[0] == '%') continue;
    if (is_blank_line(line.c_str())) continue;  // as at the top level
    std::vector<std::string> words = split_words(line.c_str());
    std::string keyword = words.empty() ? std::string() : words[0];
    if (keyword == "layer") {
      if (words.size() < 3)
        log_error("add_board: missing argument for %s", keyword.c_str());
      else if (kind_of_layer(words[1]) == layer_kind::film && b.find_layer(words[1]))
        log_error("add_board: layer %s given twice", words[1].c_str());
      else {
        b.add_layer(words[1], words[2]);
        layer_lines.push_back({words[1], lines_read});
      }
    } else if (keyword == "origin") {
      if (words.size() < 2)
        log_error("add_board: missing argument for %s", keyword.c_str());
      else if (auto origin = read_origin(words[1]))
        b.origin = origin;
    } else if (keyword == "drill_format") {
      read_drill_format(words, b);
    } else if (keyword == "placement_units") {
      if (words.size() < 2)
        log_error("add_board: missing argument for %s", keyword.c_str());
      else if (words[1] == "mm" || words[1] == "in" || words[1] == "mil")
        b.placement_units = placement_unit_of(words[1]);
      else
        log_error("add_board: bad placement_units %s", words[1].c_str());
    } else if (keyword == "find_layers") {
      b.find_layers = true;
    } else if (keyword == "from") {
      if (words.size() < 2)
        log_error("add_board: missing argument for %s", keyword.c_str());
      else
        b.from = words[1];
    } else if (keyword == "tab" || keyword == "no_tab") {
      if (words.size() < (keyword == "tab" ? 3u : 4u))
        log_error("add_board: missing argument for %s", keyword.c_str());
      else if (const std::string* bad = read_side_tab_words(words, unit, &b.side_tabs)) {
        if (keyword == "tab")
          log_error("add_board: bad tab %s", bad->c_str());
        else
          log_error("add_board: bad no_tab %s", bad->c_str());
      }
    } else if (keyword == "/board") {
      if (open_board_archive(b) && b.find_layers) find_board_layers(b, board_directory(b));
      if (listener.board_read) listener.board_read(b);
      return;
    } else {
      unrecognized(true, keyword, board_keywords);
    }
  }
  // A block that runs to the end of the file.
  if (open_board_archive(b) && b.find_layers) find_board_layers(b, board_directory(b));
}

bool job::whole_board_lines() const {
  for (const board& b : boards) {
    if (b.find_layers) return true;
  }
  return frame || vscore || fiducials || tooling_holes || tab_lines.tabs;
}

void job::check_layer_names() const {
  const std::vector<std::string> standard = standard_layer_names();
  for (const layer_line& l : layer_lines) {
    if (standard_layer_rank(l.name) >= 0) continue;
    std::string near = near_word(l.name, standard);
    if (near.empty()) continue;
    long line = l.line;
    std::optional<message_place> at;
    if (!jobfile.empty()) at.emplace(jobfile, "", [line] { return line; });
    log_error("add_board: unknown layer %s; did you mean %s?", l.name.c_str(), near.c_str());
    return;
  }
}

board& job::placed_board(const std::string& name) {
  board* b = find_board(name);
  if (!b) {
    log_error("add_place: board %s not defined", name.c_str());
    throw pkg_exception("add_place");
  }
  return *b;
}

void job::add_place(int seq, const std::string& name, const std::string& x, const std::string& y,
                    const std::string& extra) {
  add_place(seq, name, x, y, extra, nullptr);
}

void job::add_place(int seq, const std::string& name, const std::string& x, const std::string& y,
                    const std::string& extra, const std::string* degrees) {
  log_debug("place: boardname=%s xofs=%s", name.c_str(), x.c_str());
  board* b = &placed_board(name);
  std::int64_t xv, yv, ev;
  if (!read_length_word(x, unit, &xv) || !read_length_word(y, unit, &yv) ||
      !read_length_word(extra, unit, &ev))
    return;
  std::optional<int> turns = degrees ? quarter_turns_of(*degrees) : 0;
  if (!turns) {
    log_error("load job: bad rotation %s", degrees->c_str());
    return;
  }
  places.emplace_back(seq);
  place& p = places.back();
  p.owner = this;
  p.board = b;
  p.xofs = xv;
  p.yofs = yv;
  p.extra = ev;
  p.quarter_turns = *turns;
  p.rotation_given = degrees != nullptr;
}
