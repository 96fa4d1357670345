#include "run/panel_precision.h"

#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/memory_files.h"
#include "base/ordered_work.h"
#include "base/text_input.h"
#include "drill/drill_number.h"
#include "drill/drill_statement.h"
#include "drill/format_statements.h"
#include "job/model.h"

namespace {

// Notes every X and Y word of a line of holes, slots or route moves.
void add_words(const char* text, const drill_format& format, coordinate_precision* p) {
  for (const char* c = text; *c; ++c) {
    if (*c != 'X' && *c != 'Y') continue;
    written_number n;
    exact_length length;
    const char* end = read_written_number(c + 1, &n);
    if (!end || !number_length(n, format, &length)) continue;
    p->add_coordinate(length.value, length.decimals, length.unit);
    c = end - 1;
  }
}

}  // namespace

coordinate_precision drill_file_precision(const std::string& path,
                                          const std::optional<drill_format>& declared) {
  coordinate_precision p;
  input_stream in;
  if (!open_input(in, path)) return p;
  // Nothing of this reading is reported: the drill pass reads the file again and says what
  // is wrong with it.
  drill_format format = declared.value_or(drill_format{});
  std::string line;
  while (read_text_line(in, line)) {
    const char* text = line.c_str();
    drill_format next = format;
    switch (classify_drill_line(text)) {
      case drill_statement::units:
        if (!declared && read_unit_statement(text, &next) == declaration::read) format = next;
        break;
      case drill_statement::comment:
        if (!declared && read_format_comment(text, &next) == declaration::read) format = next;
        break;
      case drill_statement::hit:
      case drill_statement::repeat:
      case drill_statement::route_move:
      case drill_statement::route_cut:
        add_words(text, format, &p);
        break;
      default:
        break;
    }
  }
  return p;
}

void choose_panel_format(job& j, const std::map<const board*, coordinate_precision>& films) {
  if (!j.all_layers || j.format.given) return;
  coordinate_precision all;
  // The drill files, read side by side.
  struct drill_task {
    std::string path;
    const board* b = nullptr;
  };
  std::vector<drill_task> drills;
  std::set<const board*> placed;
  for (const place& pl : j.places) {
    if (!pl.board || !placed.insert(pl.board).second) continue;
    const board& b = *pl.board;
    if (auto f = films.find(&b); f != films.end()) all.add(f->second);
    for (const board_layer& l : b.layers)
      if (l.kind() == layer_kind::drill) drills.push_back({j.layer_path(b, l), &b});
  }
  int threads = worker_threads(drills.size());
  ordered_pipeline<drill_task, coordinate_precision> reading(
      threads, 2 * static_cast<std::size_t>(threads),
      [](drill_task& t) { return drill_file_precision(t.path, t.b->drill_declared); },
      [&all](coordinate_precision& p) { all.add(p); });
  for (drill_task& t : drills) reading.submit(std::move(t));
  reading.finish();
  // The job's lengths that move the boards' coordinates, in nanometres, count too once the
  // boards leave thousandths: a millimetre board placed at whole thousandths of an inch gets
  // the decimals both need.
  coordinate_precision lengths;
  auto length = [&lengths](std::int64_t nm) { lengths.add_coordinate(nm, 6, length_unit::mm); };
  for (const place& pl : j.places) {
    length(pl.xofs);
    length(pl.yofs);
  }
  for (const grid_line& g : j.grids) {
    length(g.space_x);
    length(g.space_y);
    length(g.at_x);
    length(g.at_y);
  }
  if (j.pack) length(j.pack->space);
  length(j.panel_offset.x);
  length(j.panel_offset.y);
  length(j.hole_offset.x);
  length(j.hole_offset.y);
  if (j.frame) {
    length(j.frame->width);
    length(j.frame->gap);
  }
  if (std::optional<panel_format> f = exact_panel_format(all, lengths)) {
    j.format = *f;
    log_debug("panel format %s chosen to hold the boards' coordinates",
              panel_format_words(j.format).c_str());
  }
}
