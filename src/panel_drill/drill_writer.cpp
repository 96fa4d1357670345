// The panel drill writer: every placement's holes, tools ordered by diameter.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "panel_drill/panel_drill_text.h"
#include "base/format.h"
#include "base/log.h"
#include "base/memory_files.h"
#include "base/ordered_work.h"
#include "base/text_input.h"
#include "panel_drill/drill_passes.h"
#include "paths/output_file.h"

namespace {

// Orders the slots by diameter, free slots first; each hit list stays with its diameter. With
// a panel format of its own, by the diameters in the panel's unit, which decide equality.
void sort_by_diameter(std::array<drill, drill_slots>& drills, bool by_size) {
  for (int sweep = 0; sweep < drill_slots; ++sweep) {
    for (int j = 0; j + 1 < drill_slots; ++j) {
      bool after = by_size ? drills[j].size > drills[j + 1].size
                           : drills[j].dia > drills[j + 1].dia;
      if (after) std::swap(drills[j], drills[j + 1]);
    }
  }
}

// The header that declares the panel drill file's format to a reader: integers with three
// decimals, leading zeros omitted, inches.
constexpr const char* format_header = "M48\n;FILE_FORMAT=3:3\nINCH,TZ,000.000\n%\n";

// How the holes are written: the hole offset in the panel's unit, and the range of a
// coordinate: 32 bits, or the digits that a "panel_format" line gives.
struct hole_writing {
  hole_writing(const panel_format& f, std::int64_t x_offset, std::int64_t y_offset)
      : dx(f.from_nm(x_offset)), dy(f.from_nm(y_offset)), format(&f) {}

  std::int64_t dx;
  std::int64_t dy;
  const panel_format* format;

  bool fits(std::int64_t v) const { return format->fits(v); }
};

// Appends "X%dY%d" for a hole with the hole offset added; false when it leaves the range.
bool append_point(std::string& line, const hit& h, const hole_writing& w) {
  std::int64_t x = static_cast<std::int64_t>(h.x) + w.dx;
  std::int64_t y = static_cast<std::int64_t>(h.y) + w.dy;
  if (!w.fits(x) || !w.fits(y)) return false;
  line.push_back('X');
  append_number(line, x);
  line.push_back('Y');
  append_number(line, y);
  return true;
}

// Holes are written to the stream in batches of about this many bytes, not line by line.
constexpr std::size_t batch_bytes = 64 * 1024;

// Writes the tools with their holes and slots; false when a hole leaves the range.
bool write_tools(std::ostream& out, const std::array<drill, drill_slots>& drills,
                 const hole_writing& holes) {
  std::string lines;
  lines.reserve(batch_bytes + 64);
  auto flush = [&] {
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    lines.clear();
  };
  // Each line ends a hole or a slot; a full batch goes out at once.
  auto end_line = [&] {
    lines.push_back('\n');
    if (lines.size() >= batch_bytes) flush();
    return true;
  };
  bool fits = true;
  for_each_tool(drills, [&](int k, const drill& tool) {
    if (!fits) return;
    if (holes.format->given) {
      char tool_number[8];
      std::snprintf(tool_number, sizeof tool_number, "T%02dC", k);
      lines += tool_number;
      append_diameter(lines, tool.size, *holes.format);
      lines.push_back('\n');
    } else {
      write_formatted(out, "T%02dC%.3f\n", k, static_cast<double>(tool.dia));
    }
    fits = for_each_mark(
        tool, [&](const hit& h) { return append_point(lines, h, holes) && end_line(); },
        [&](const hit& start, const hit& end) {
          if (!append_point(lines, start, holes)) return false;
          lines.append("G85");
          return append_point(lines, end, holes) && end_line();
        });
    // The tool's holes go out before the next tool line.
    if (fits) flush();
  });
  return fits;
}

// What the drill pass read of one placement's drill file, on any thread.
struct placement_drills {
  // Each file of the board's layer, in the order the board block gives them, with what was
  // read of it; the reading stops at the first file that cannot be read.
  std::vector<std::pair<board_layer*, drill_reading>> files;
  // The tools each file gives the panel layer.
  std::vector<drill_plating> platings;
};

placement_drills read_placement(const run_context& run, const placed_board& p,
                                const std::string& layer_name) {
  const placed_board& b = p;
  placement_drills r;
  log_debug("drills for board %s at %d,%d (%d)", b.name.c_str(), static_cast<int>(nm_to_mils(p.xofs)),
            static_cast<int>(nm_to_mils(p.yofs)), static_cast<int>(nm_to_mils(p.extra)));
  if (!b.find_layer(layer_name) && layer_name == "drill") {
    // A board may have no unplated holes; every board has plated ones.
    log_error("no drill layer for board %s", b.name.c_str());
    return r;
  }
  for (board_layer& l : *b.layers) {
    if (l.name != layer_name) continue;
    log_debug("drill layerfile=%s", l.file.c_str());
    std::optional<drill_reading> reading = read_drill_pass(run, b, l);
    if (!reading) return r;
    // With every layer on the panel, the unplated tools of a plated drill file go to npth.
    bool split = run.all_layers && layer_name == "drill" && reading->unplated_tools;
    r.platings.push_back(split ? drill_plating::plated : drill_plating::every);
    r.files.emplace_back(&l, std::move(*reading));
  }
  if (layer_name == "npth" && run.all_layers) {
    for (board_layer& l : *b.layers) {
      if (l.name != "drill") continue;
      std::optional<drill_reading> reading = read_drill_pass(run, b, l);
      if (!reading) break;
      if (!reading->unplated_tools) continue;
      r.platings.push_back(drill_plating::unplated);
      r.files.emplace_back(&l, std::move(*reading));
    }
  }
  return r;
}

// The placements whose drill files are read by one thread at a time weigh this many bytes of
// drill files together.
constexpr std::size_t drill_reading_batch = 64 * 1024;

// What reading a placement's drill files weighs: the bytes of the files of the layer (and of
// the plated files, which the unplated layer reads too), held in memory; the largest size_t
// when one of them is on disk.
std::size_t drill_reading_weight(const placed_board& p, const std::string& layer_name) {
  if (!p.layers) return 0;
  std::size_t weight = 0;
  for (const board_layer& l : *p.layers) {
    if (l.name != layer_name && !(layer_name == "npth" && l.name == "drill")) continue;
    std::size_t w = reading_weight(p.layer_path(l));
    weight = w > static_cast<std::size_t>(-1) - weight ? static_cast<std::size_t>(-1) : weight + w;
  }
  return weight;
}

}  // namespace

void do_drills(const run_context& run, const std::string& layer_name) {
  const panel_format& format = run.format;
  panel_layer* panel = run.find_panel_layer(layer_name);
  // The drill files are read side by side; their tools and holes join the panel table in
  // placement order.
  int threads = worker_threads(run.placements.size());
  ordered_pipeline<const placed_board*, placement_drills> pass(
      threads, static_cast<std::size_t>(threads),
      [&](const placed_board*& p) { return read_placement(run, *p, layer_name); },
      [&](placement_drills& r) {
        for (std::size_t k = 0; k < r.files.size(); ++k)
          take_drill_reading(format, *panel, *r.files[k].first, r.files[k].second,
                             r.platings[k]);
      },
      drill_reading_batch);
  for (const placed_board& p : run.placements)
    pass.submit(&p, drill_reading_weight(p, layer_name));
  pass.finish();
  if (run.frame_holes && !run.frame_holes(*panel)) return;
  sort_by_diameter(panel->drills, format.given);

  std::string path = run.panel_path(panel->file);
  log_debug("do_drills: output filename=%s", path.c_str());
  output_file file;
  if (!file.open(path)) {
    log_system_error(errno, "do_drills: can't create %s", path.c_str());
    return;
  }
  std::ostream& out = file.stream();
  // A panel format of its own is always declared.
  if (format.given)
    out << panel_drill_header(format);
  else if (run.drill_header)
    out << format_header;
  out << "G90\n";
  hole_writing holes(format, run.hole_x_offset, run.hole_y_offset);
  if (!write_tools(out, panel->drills, holes)) {
    log_error("do_drills: coordinate out of range");
    return;
  }
  out << "T00\nM30\n";
  file.close();
}
