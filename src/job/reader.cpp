// The job file reader.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include "base/log.h"
#include "lengths/quarter_turn.h"
#include "base/message_place.h"
#include "base/text_input.h"
#include "job/frame_keywords.h"
#include "milling/milled_panel.h"
#include "layers/layer_finding.h"
#include "lengths/length_word.h"
#include "job/model.h"
#include "job/tokenizer.h"
#include "packing/panel_packing.h"
#include "rail_text/panel_text.h"

namespace {

// The lines of the job file read so far, for the messages about them.
thread_local long lines_read = 0;

// Reads the next line of the job file and counts it.
bool next_job_line(std::istream& in, std::string& line) {
  if (!read_text_line(in, line)) return false;
  ++lines_read;
  return true;
}

// The offset pair of a "panel_offset" or "hole_offset" line, unchanged on an error.
void read_offsets(const std::vector<std::string>& words, offset_pair* offsets) {
  int x, y;
  if (read_length_word(words[1], &x) && read_length_word(words[2], &y)) *offsets = {x, y};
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
  // The messages about the lines point at them, in a job read from a file.
  std::optional<message_place> where;
  if (!jobfile.empty()) where.emplace(jobfile, "", [] { return lines_read; });
  int seq = 1;
  std::string line;
  while (next_job_line(in, line)) {
    const char* text = line.c_str();
    log_debug("load job: line=%s", text);
    if (text[0] == '%') continue;  // only the very first character makes a comment
    const char* p = text;
    while (is_blank(*p)) ++p;
    if (*p == '\0' || *p == '\n' || *p == '\r') continue;

    std::vector<std::string> words = split_words(text);
    const std::string& keyword = words[0];
    size_t args = words.size() - 1;
    auto missing = [&](size_t needed) {
      if (args >= needed) return false;
      log_error("load job: missing argument for %s", keyword.c_str());
      return true;
    };
    if (keyword == "board") {
      if (!missing(1)) add_board(in, words[1], args >= 2 ? &words[2] : nullptr);
    } else if (keyword == "place") {
      // The fourth number, carried along only, may be left out; a rotation follows the
      // numbers. Other words after them are passed over.
      if (missing(3)) continue;
      static const std::string no_extra = "0";
      std::size_t turn = 0;  // the word "rotate", when given
      if (args >= 4 && words[4] == "rotate")
        turn = 4;
      else if (args >= 5 && words[5] == "rotate")
        turn = 5;
      const std::string& extra = args >= 4 && turn != 4 ? words[4] : no_extra;
      if (turn == 0) {
        add_place(seq++, words[1], words[2], words[3], extra);
      } else if (args < turn + 1) {
        log_error("load job: missing argument for %s", words[turn].c_str());
      } else {
        add_place(seq++, words[1], words[2], words[3], extra, &words[turn + 1]);
      }
    } else if (keyword == "grid") {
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
      if (!missing(2)) read_offsets(words, &panel_offset);
    } else if (keyword == "hole_offset") {
      if (!missing(2)) read_offsets(words, &hole_offset);
    } else if (keyword == "map") {
      want_map = true;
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
    } else if (!read_frame_line(*this, words) && !read_tab_line(tab_lines, words)) {
      log_error("load job: unrecognized command %s\n", keyword.c_str());
    }
  }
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
    // No blank-line rule inside a block: a blank line gives the empty keyword.
    std::vector<std::string> words = split_words(line.c_str());
    std::string keyword = words.empty() ? std::string() : words[0];
    if (keyword == "layer") {
      if (words.size() < 3)
        log_error("add_board: missing argument for %s", keyword.c_str());
      else if (kind_of_layer(words[1]) == layer_kind::film && b.find_layer(words[1]))
        log_error("add_board: layer %s given twice", words[1].c_str());
      else
        b.add_layer(words[1], words[2]);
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
    } else if (keyword == "tab" || keyword == "no_tab") {
      if (words.size() < (keyword == "tab" ? 3u : 4u))
        log_error("add_board: missing argument for %s", keyword.c_str());
      else if (const std::string* bad = read_side_tab_words(words, &b.side_tabs)) {
        if (keyword == "tab")
          log_error("add_board: bad tab %s", bad->c_str());
        else
          log_error("add_board: bad no_tab %s", bad->c_str());
      }
    } else if (keyword == "/board") {
      if (b.find_layers) find_board_layers(b, jobdir + "/" + b.name);
      if (listener.board_read) listener.board_read(b);
      return;
    } else {
      log_error("add_board: unrecognized command %s\n", keyword.c_str());
    }
  }
  // A block that runs to the end of the file.
  if (b.find_layers) find_board_layers(b, jobdir + "/" + b.name);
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
  int xv, yv, ev;
  if (!read_length_word(x, &xv) || !read_length_word(y, &yv) || !read_length_word(extra, &ev))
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
