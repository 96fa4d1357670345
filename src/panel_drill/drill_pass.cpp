// The drill pass: one placed board's drill file merged into the panel tool table, every hole
// brought to thousandths of an inch and every diameter to inches.
#include "base/memory_files.h"
#include <cerrno>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "drill/drill_reading.h"
#include "base/log.h"
#include "base/message_place.h"
#include "base/text_input.h"
#include "panel_drill/drill_passes.h"

void take_drill_reading(const panel_format& format, panel_layer& panel, board_layer& source,
                        const drill_reading& reading, drill_plating plating) {
  int current = 0;  // no tool selected
  bool skipping = false;  // the selected tool is of the other plating
  std::set<int> other_plating;
  std::map<int, int>& tool_map =
      plating == drill_plating::unplated ? source.unplated_drill_map : source.drill_map;
  for (const drill_step& s : reading.steps) {
    // The file's messages are the plated pass's to report.
    if (plating != drill_plating::unplated) replay_log(s.logs);
    const char* text = s.text.c_str();
    // What the merge refuses points at the tool line.
    message_place where(reading.path, reading.board, [&s] { return s.line; });
    switch (s.what) {
      case drill_step::nothing:
        break;
      case drill_step::define:
        // Merged with the plated holes, unplated ones would be plated.
        if (s.unplated && plating == drill_plating::every && panel.name == "drill") {
          log_error("drill_pass: %s holds unplated tools; use all_layers", reading.path.c_str());
          return;
        }
        if (s.unplated != (plating == drill_plating::unplated) && plating != drill_plating::every) {
          other_plating.insert(s.number);
          skipping = true;
          break;
        }
        other_plating.erase(s.number);
        skipping = false;
        current = add_drill(format, panel, nullptr, s.number, s.dia, s.size);
        if (current >= 0) tool_map[s.number] = current;
        break;
      case drill_step::select:
        skipping = other_plating.contains(s.number);
        if (skipping) break;
        if (auto mapped = tool_map.find(s.number); mapped != tool_map.end() && mapped->second != 0) {
          current = mapped->second;
          break;
        }
        log_error("drill_pass: undefined drill %d", s.number);
        current = add_drill(
            format, panel, nullptr, s.number, 0.016f,
            format.given ? convert_length(16, 3, length_unit::inch, format.unit, size_decimals)
                         : 0);
        if (current >= 0) tool_map[s.number] = current;
        break;
      case drill_step::holes: {
        if (skipping) break;
        drill& d = panel.drills[current];
        std::size_t base = d.hits.size();
        d.hits.insert(d.hits.end(), s.run.hits.begin(), s.run.hits.end());
        for (std::size_t start : s.run.slot_starts) d.slot_starts.push_back(base + start);
        break;
      }
    }
    if (current < 0) {
      log_error("drill_pass: too many drill sizes %s", text);
      return;
    }
  }
}

std::optional<drill_reading> read_drill_pass(const run_context& run, const placed_board& b,
                                             const board_layer& source) {
  log_debug("drill_pass in_board=%s", b.name.c_str());
  std::string path = b.layer_path(source);
  log_debug("filename=%s", path.c_str());
  input_stream in;
  if (!open_input(in, path)) {
    log_system_error(errno, "drill_pass: can't open %s", path.c_str());
    return std::nullopt;
  }
  return read_drill_file(in, {b.name, b.box, b.drill_declared, run.format, b.move}, path);
}

void drill_pass(const run_context& run, const placed_board& b, const std::string& layer_name) {
  // Every file of the layer, in the order given, joins the one panel table.
  if (!b.layers) return;
  for (board_layer& source : *b.layers) {
    if (source.name != layer_name) continue;
    auto reading = read_drill_pass(run, b, source);
    if (!reading) return;
    take_drill_reading(run.format, *run.find_panel_layer(layer_name), source, *reading);
  }
}
