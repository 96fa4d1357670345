#include "run/panel_layers.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/memory_files.h"
#include "base/ordered_work.h"
#include "base/text_input.h"
#include "drill/commented_tools.h"
#include "frame/frame_check.h"
#include "frame/frame_films.h"
#include "layers/layer_names.h"
#include "job/model.h"

#ifndef PANELIZE_VERSION
#define PANELIZE_VERSION "0"
#endif

namespace {

// Orders layer names: the standard names in their order, other names behind them in the order
// they were met in.
void sort_layer_names(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int ra = standard_layer_rank(a), rb = standard_layer_rank(b);
    if (ra < 0 || rb < 0) return ra >= 0 && rb < 0;
    return ra < rb;
  });
}

// The names of the panel's layers: every layer of the placed boards, the standard names in
// their order, other names in the order first met; the plated drill layer always. The
// placement lists are no panel layer: they make the assembly files.
std::vector<std::string> panel_layer_names(const job& j) {
  std::vector<std::string> names{"drill"};
  auto add = [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  // A drill file whose header's comments define unplated tools gives holes to npth; each
  // placed board's file is read once, however often the board is placed, and the files side
  // by side.
  std::vector<std::string> drill_files;
  std::set<const board*> read_boards;
  for (const place& p : j.places) {
    if (!read_boards.insert(p.board).second) continue;
    for (const board_layer& l : p.board->layers) {
      if (l.name != "drill") continue;
      drill_files.push_back(j.layer_path(*p.board, l));
      break;  // the board's first drill file
    }
  }
  bool unplated = false;
  {
    ordered_pipeline<std::string, bool> reads(
        worker_threads(drill_files.size()), 2 * static_cast<std::size_t>(worker_threads(0)),
        [](std::string& path) {
          input_stream in;
          return open_input(in, path) && holds_unplated_commented_tools(in);
        },
        [&](bool& found) { unplated = unplated || found; });
    for (std::string& path : drill_files) reads.submit(std::move(path));
    reads.finish();
  }
  for (const place& p : j.places) {
    for (const board_layer& l : p.board->layers)
      if (l.kind() != layer_kind::placement) add(l.name);
  }
  if (unplated) add("npth");
  sort_layer_names(names);
  return names;
}

// The file attribute lines of a panel film.
std::vector<std::string> film_attributes(const std::string& name, int copper_layers) {
  std::vector<std::string> lines{"%TF.GenerationSoftware,panelize,panelize," +
                                 std::string(PANELIZE_VERSION) + "*%"};
  std::string function = file_function_of_layer(name, copper_layers);
  if (!function.empty()) lines.push_back("%TF.FileFunction," + function + "*%");
  lines.push_back("%TF.FilePolarity," + file_polarity_of_layer(name) + "*%");
  return lines;
}

}  // namespace

int panel_copper_layers(const job& j) {
  bool top = false, bottom = false;
  int inner = 0;
  for (const panel_layer& l : j.panel_board.layers) {
    top = top || l.name == "top";
    bottom = bottom || l.name == "bottom";
    inner = std::max(inner, inner_copper_number(l.name));
  }
  if (bottom || inner > 0) return inner + 2;
  return top ? 1 : 0;
}

bool plan_panel_layers(job& j) {
  if (!j.all_layers) return true;
  std::vector<std::string> names = panel_layer_names(j);
  for (const std::string& name : names) {
    if (is_plain_layer_name(name)) continue;
    log_error("assemble: layer %s can't name a panel file", name.c_str());
    return false;
  }
  if (!frame_boards_have_outlines(j)) return false;
  for (const place& p : j.places) {
    for (const std::string& name : names) {
      if (kind_of_layer(name) != layer_kind::film || p.board->find_layer(name)) continue;
      log_error("assemble: board %s has no layer %s", p.board->name.c_str(), name.c_str());
      return false;
    }
  }
  // The frame's own films and drill file join in their places.
  add_frame_layer_names(j, names);
  sort_layer_names(names);
  j.panel_board = panel_output(j.output_name);
  for (const std::string& name : names) j.panel_board.add_layer(name, panel_file_of_layer(name));
  int copper = panel_copper_layers(j);
  for (panel_layer& l : j.panel_board.layers) {
    if (l.kind() != layer_kind::film) continue;
    l.file_attributes = film_attributes(l.name, copper);
    l.image_statements = false;
  }
  return true;
}
