// The job run: the extents scan of every board, then the panel assembly.
#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "assembly/assembly_files.h"
#include "base/log.h"
#include "base/memory_files.h"
#include "base/ordered_work.h"
#include "clearance/clearance_check.h"
#include "board_scan/extents.h"
#include "run/drill_files_check.h"
#include "frame/frame_check.h"
#include "frame/frame_films.h"
#include "geometry/outline_contours.h"
#include "milling/milled_panel.h"
#include "job/model.h"
#include "run/gerber_job_file.h"
#include "layout/overlap_check.h"
#include "run/panel_layers.h"
#include "run/panel_precision.h"
#include "map/panel_map.h"
#include "layout/board_box.h"
#include "packing/panel_packing.h"
#include "rail_text/panel_text.h"
#include "picture/panel_picture.h"
#include "paths/build_path.h"
#include "paths/output_file.h"
#include "paths/output_lock.h"
#include "run/process_end.h"
#include "run/pass_context_of.h"
#include "film/film_passes.h"
#include "panel_drill/drill_passes.h"

namespace {

// A path as the check for one file reached twice compares it: its lexical form, and the
// device and inode of what stands there (a regular file or a directory; nothing else).
struct file_identity {
  std::filesystem::path normal;
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;

  explicit file_identity(const std::string& path)
      : normal(std::filesystem::path(path).lexically_normal()) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return;
    exists = true;
    device = st.st_dev;
    inode = st.st_ino;
  }
};

// True when both paths name one file: the same path, or one existing file reached twice.
bool same_file(const file_identity& a, const file_identity& b) {
  if (a.normal == b.normal) return true;
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// The files a run can write into the output directory, the marker first; a new output joins
// here. The map, the assembly files and the pictures are written only on request, but a killed
// run may have left their temporaries.
std::vector<std::string> output_paths(const job& j) {
  std::vector<std::string> paths{j.panel_path("file.txt")};
  for (const panel_layer& l : j.panel_board.layers) paths.push_back(j.panel_path(l.file));
  if (j.all_layers) paths.push_back(j.panel_path(gerber_job_file));
  paths.push_back(j.panel_path(panel_map_file));
  paths.push_back(j.panel_path(placement_file));
  paths.push_back(j.panel_path(bom_file));
  paths.push_back(j.panel_path(top_picture_file));
  paths.push_back(j.panel_path(bottom_picture_file));
  return paths;
}

}  // namespace

namespace {

// Panel files made at once beside the first film: the two films and the drill file of a panel
// without all_layers all at once, and no more than a few of a whole board's films.
constexpr std::size_t side_parts_at_once = 3;

// The layer whose film, where a board has it, makes the board's box: the board's edge.
const char* const box_layer = "outline";

// One film of the extents scan, or a board that has no film to scan.
struct scan_task {
  board* b = nullptr;
  board_layer* l = nullptr;  // null: the board's trace lines only
  bool first_of_board = false;
  bool merged = false;     // a film that the panel takes, refused when it ends inside a parameter
  bool makes_box = false;  // the film whose X and Y words make the board's box
  bool drawn = false;      // the board's edge, whose segments the map draws
  std::string path;
};

// What the scan of one task found, and for which board.
struct scan_result {
  board* b = nullptr;
  bool makes_box = false;
  std::optional<film_scan> scan;
  std::vector<outline_segment> outline;
  std::vector<outline_segment> exact_outline;
};

// True when the panel may be written in a format other than thousandths of an inch: it
// then mills around the boards' edges as the films draw them, in nanometres. Without a
// "panel_format" line a whole-board panel's format is chosen after the scan.
bool exact_edges(const job& j) { return !j.format.in_mils() || (j.all_layers && !j.format.given); }

// The scan of one task, on any thread.
scan_result scan_one(const job& j, scan_task& t) {
  if (t.first_of_board) {
    log_debug("scanning: bp=%x boardname=%x", trace_id(t.b), trace_id(&t.b->name));
    log_debug("scanning board %s", t.b->name.c_str());
    log_debug("\tdirname=%s", (j.jobdir + "/" + t.b->name).c_str());
  }
  if (!t.l) return {t.b, false, std::nullopt, {}, {}};
  log_debug("scanning layer %s", t.l->name.c_str());
  log_debug("filename=%s", t.path.c_str());
  scan_result r{t.b, t.makes_box, scan_film_file(t.path, t.merged || t.makes_box, t.b->name),
                {}, {}};
  if (t.drawn && r.scan->opened) {
    r.outline = read_outline_path(t.path);
    // A panel not in thousandths mills around the edge as the film draws it.
    if (exact_edges(j)) r.exact_outline = read_outline_path(t.path, true);
  }
  // The edge's arcs count in its box with their bulge, not only by their ends.
  if (t.makes_box && t.l->name == box_layer && r.scan->opened) {
    r.scan->box.add(arcs_box(t.drawn ? r.outline : read_outline_path(t.path)));
    if (exact_edges(j))
      r.scan->exact.add(
          arcs_box(t.drawn ? r.exact_outline : read_outline_path(t.path, true)));
  }
  return r;
}

// A board file of at most this many bytes is read once for all placements of its board.
constexpr std::size_t held_file_bytes = 256 * 1024;
// And the files so read hold at most this many bytes together.
constexpr std::size_t held_files_bytes = 64 * 1024 * 1024;

// The small files of every board placed more than once are read into memory now, so that the
// passes, which read a board's files once a placement, open none of them again.
void hold_repeated_files(const job& j) {
  std::map<const board*, std::size_t> placements;
  for (const place& p : j.places) ++placements[p.board];
  std::size_t held = 0;
  for (const board& b : j.boards) {
    auto n = placements.find(&b);
    if (n == placements.end() || n->second < 2) continue;
    for (const board_layer& l : b.layers) {
      std::string path = j.layer_path(b, l);
      if (held + held_file_bytes > held_files_bytes) return;
      if (hold_file_in_memory(path, held_file_bytes)) held += reading_weight(path);
    }
  }
}

}  // namespace

void job::run() {
  log_debug("job::run called");
  // A fatal error from here on leaves no staged output behind.
  end_process_on_fatal_errors();
  log_debug("job::run: boards.begin()=%x", boards.empty() ? 0 : trace_id(&boards.front()));
  try {
    // A format that an earlier run chose is chosen anew.
    if (format.chosen) format = panel_format{};
    // What each board's films ask of the panel's format.
    std::map<const board*, coordinate_precision> precision;
    // The films are read side by side; what they give is taken in board and layer order.
    int threads = worker_threads(places.size());
    ordered_pipeline<scan_task, scan_result> scans(
        threads, 2 * static_cast<std::size_t>(threads),
        [this](scan_task& t) { return scan_one(*this, t); },
        [&precision](scan_result& r) {
          if (r.scan) r.scan->hand_on(extents, r.makes_box ? &r.b->box : nullptr,
                                        r.makes_box ? &r.b->exact_box : nullptr);
          if (r.scan) precision[r.b].add(r.scan->precision);
          if (!r.outline.empty()) r.b->outline = std::move(r.outline);
          if (!r.exact_outline.empty()) r.b->exact_outline = std::move(r.exact_outline);
        });
    for (board& b : boards) {
      b.box = film_box{};
      b.exact_box = film_box{};
      b.outline.clear();
      b.exact_outline.clear();
      b.outline_in_frame.reset();
      const board_layer* outline = b.find_layer(box_layer);
      bool first = true;
      for (board_layer& l : b.layers) {
        // The drill layers are read by the drill pass; without all_layers the unplated holes
        // are not, and their files are scanned as any other layer's, to check they are there.
        if (l.name == "drill" || (all_layers && l.kind() == layer_kind::drill)) continue;
        // The placement lists are read by the assembly files.
        if (l.kind() == layer_kind::placement) continue;
        scan_task t;
        t.b = &b;
        t.l = &l;
        t.first_of_board = first;
        bool copper = &l == b.find_layer("top") || &l == b.find_layer("bottom");
        t.merged = all_layers || copper;
        // The board's edge, where it has one, is its box; else its outer copper films are.
        t.makes_box = outline ? &l == outline : copper;
        // A frame with a gap mills the boards out along their edges; packing keeps them clear;
        // the pictures cut the substrate along them.
        t.drawn = (want_map || want_picture || frame_has_gap(*this) || pack) && &l == outline;
        t.path = layer_path(b, l);
        first = false;
        scans.submit(std::move(t));
      }
      if (first) scans.submit(scan_task{&b, nullptr, true, false, false, false, ""});
    }
    scans.finish();
    // A placed board whose box reaches beyond what 64-bit sums hold is refused before any
    // placement is worked out from it.
    if (const board* far = board_beyond_reach(places)) {
      log_error("assemble: board %s has film coordinates out of range", far->name.c_str());
      return;
    }
    // A whole-board panel without a "panel_format" line is written in the format that holds
    // every placed board's coordinates.
    choose_panel_format(*this, precision);
    // A panel in thousandths mills along the edges' thousandths, as it always did.
    if (format.in_mils())
      for (board& b : boards) b.exact_outline.clear();
    // The boxes are known now: the grids' copies take their places.
    if (!place_grid_copies()) return;
    // Then the copies of the copies lines are packed around them.
    if (!pack_copies(*this)) return;
    hold_repeated_files(*this);
    assemble();
  } catch (const pkg_exception& e) {
    discard_outputs();
    log_error("run failed: %s", e.message);
  }
}

void job::assemble() {
  log_debug("job::assemble called");
  const int errors_before = error_count();
  if (!plan_panel_layers(*this)) return;
  const std::vector<std::string> outputs = output_paths(*this);
  const std::string& marker = outputs.front();
  // A panel file put in place over a layer file, or its temporary written over one or
  // removed as stale, would destroy a board's own data.
  std::vector<std::string> written;
  const bool assembly = wants_assembly_files(*this);
  auto requested = [&](const std::string& out, const char* file) {
    return out.ends_with(std::string("/") + file);
  };
  for (const std::string& out : outputs) {
    if (!want_map && requested(out, panel_map_file)) continue;
    if (!assembly && (requested(out, placement_file) || requested(out, bom_file))) continue;
    if (!want_picture && (requested(out, top_picture_file) || requested(out, bottom_picture_file)))
      continue;
    written.push_back(out);
  }
  for (const std::string& out : outputs) written.push_back(out + temporary_suffix);
  // Each path is looked at once, however many boards and layers it is compared with.
  std::vector<std::vector<file_identity>> layer_files;
  std::vector<file_identity> board_dirs;
  for (const board& b : boards) {
    layer_files.emplace_back();
    for (const board_layer& l : b.layers) layer_files.back().emplace_back(layer_path(b, l));
    board_dirs.emplace_back(board_directory(b));
  }
  for (const std::string& out : written) {
    const file_identity output(out);
    for (std::size_t k = 0; k < boards.size(); ++k) {
      for (const file_identity& file : layer_files[k]) {
        if (!same_file(output, file)) continue;
        log_error("assemble: output %s is a layer file of board %s", out.c_str(),
                  boards[k].name.c_str());
        return;
      }
    }
  }
  // A board's directory is the board's: a panel file there would replace its files, or
  // join the files that find_layers reads as the board's layers on the next run.
  for (const std::string& out : written) {
    const std::string dir = out.substr(0, out.find_last_of('/'));
    const file_identity output_dir(dir);
    for (std::size_t k = 0; k < boards.size(); ++k) {
      const board& b = boards[k];
      if (!same_file(output_dir, board_dirs[k])) continue;
      log_error("assemble: output %s lies in the directory of board %s", out.c_str(), b.name.c_str());
      return;
    }
  }
  // In a frame with a gap: the tabs, the milled path and the mouse bites that the frame check
  // lays out, which the panel files, the map and the pictures draw.
  std::optional<milled_panel> milled_layout;
  if (!shift_boards() || !placements_apart(*this) || !frame_panel(*this, milled_layout) ||
      !set_rail_texts(*this))
    return;
  const milled_panel* milled = milled_layout ? &*milled_layout : nullptr;
  // A missing drill file is found before the output directory is made, as a missing film is.
  if (!drill_files_readable(*this)) return;
  // So are the parts of the placement files, read and checked against the boards' films.
  bool parts_read = true;
  std::optional<part_plan> plan = plan_panel_parts(*this, &parts_read);
  if (!parts_read) return;
  // Placed beside the films, for the assembly files and the map.
  std::optional<std::vector<panel_part>> parts;
  // Runs into one output directory take turns from here until their files are in place or
  // removed; the holder first clears the temporaries of a run that was killed midway. A run
  // refused after it made the directory removes it again: then it is made anew.
  output_lock lock;
  for (bool held = false; !held;) {
    if (build_path(marker) != 0) {
      // build_path has said why.
      log_error("Can't create %s", marker.c_str());
      return;
    }
    switch (lock.acquire(output_dir)) {
      case output_lock::failed:
        return;
      case output_lock::no_directory:
        log_system_error(errno, "Can't create %s", marker.c_str());
        return;
      case output_lock::removed:
        break;
      case output_lock::locked:
        held = true;
        break;
    }
  }
  remove_stale_temporaries(outputs);
  output_file out;
  if (!out.open(marker)) {
    log_system_error(errno, "Can't create %s", marker.c_str());
    return;
  }
  out.stream() << "output panel " << output_name << "\n";
  if (!out.close()) {
    discard_outputs();
    return;
  }

  // Every film's definitions are collected first, in the panel's layer order as the macro
  // store wants them; then the panel films and drill files, which do not depend on each
  // other, are made side by side. What each step reports comes in the panel's layer order,
  // the films before the drill files.
  {
    const run_context passes = pass_context_of(*this, milled);
    int threads = worker_threads(places.size());
    std::vector<std::string> films, drill_layers;
    for (const panel_layer& l : panel_board.layers)
      (l.kind() == layer_kind::film ? films : drill_layers).push_back(l.name);
    // Every placement's film of every layer is read side by side; what the films after the
    // first report is held until their panel films are joined.
    std::deque<std::vector<log_record>> definitions;
    film_pass1_layers(passes, films, definitions);
    // A full table is reported here; the panel is then not made.
    add_frame_apertures(*this);
    // The first film is made on this thread, the others and the drill files beside it, a few
    // at a time so that the pieces waiting in memory stay bounded; a part starts when the one
    // that many places before it has been joined, and the parts are joined in order.
    std::vector<std::function<void()>> tasks;
    for (std::size_t k = 1; k < films.size(); ++k)
      tasks.push_back([&passes, name = films[k]] { film_pass2(passes, name); });
    for (const std::string& name : drill_layers)
      tasks.push_back([&passes, name] { do_drills(passes, name); });
    // The assembly files need nothing of the films: they are made beside them too, and like
    // every staged output they are removed when the run ends with an error.
    if (plan) {
      tasks.push_back([this, &plan, &parts] {
        write_assembly_files(*this, *plan);
        if (want_map) parts = place_panel_parts(*this, *plan);
      });
    }
    std::deque<side_part> parts;
    auto start = [&](std::size_t k) {
      if (k < tasks.size()) parts.emplace_back(threads, std::move(tasks[k]));
    };
    for (std::size_t k = 0; k < side_parts_at_once; ++k) start(k);
    if (!films.empty()) film_pass2(passes, films[0]);
    for (std::size_t k = 0; k < tasks.size(); ++k) {
      if (k < definitions.size()) replay_log(definitions[k]);
      parts[k].join();
      start(k + side_parts_at_once);
    }
  }
  // The checks a board house makes are made on the complete panel's own films, before anything
  // is put in place: warnings, or with "clearance strict" a refusal that discards every output.
  if (error_count() == errors_before && !check_clearances(*this, milled)) {
    discard_outputs();
    return;
  }
  // The job file describes a complete panel only.
  if (all_layers && error_count() == errors_before) write_gerber_job_file(*this);
  // The map pictures a complete panel only.
  if (want_map && error_count() == errors_before) write_map(parts ? &*parts : nullptr, milled);
  // The pictures are drawn from the films and drill files of a complete panel only.
  if (want_picture && error_count() == errors_before) write_panel_pictures(*this, milled);

  // The previous panel is replaced only by a complete new one.
  if (error_count() == errors_before)
    commit_outputs(outputs);
  else
    discard_outputs();
}
