// Film pass 1: the apertures, macros and format of one placed board's film.
#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/memory_files.h"
#include "base/message_place.h"
#include "base/ordered_work.h"
#include "lengths/units.h"
#include "gerber/film_file.h"
#include "gerber/film_definitions.h"
#include "definitions/turned_definitions.h"
#include "gerber/film_message_place.h"
#include "film/film_passes.h"

namespace {

// What film pass 1 reads of one placement's film, on any thread.
struct pass1_reading {
  board_layer* own = nullptr;  // null: the board has no such layer
  std::string path;
  bool opened = false;
  film_definitions defs;
  int quarter_turns = 0;  // of the placement, whose D-code map the definitions fill
  std::string board_name;
};

// The D-code map of a turned placement in the board layer's own map's place while its
// definitions are taken, so that the merge fills it.
class turned_map_in_place {
 public:
  turned_map_in_place(board_layer& l, int quarter_turns) : layer_(l), turns_(quarter_turns) {
    if (turns_ != 0) std::swap(layer_.dcode_map, layer_.turned_dcode_maps[turns_ - 1]);
  }
  ~turned_map_in_place() {
    if (turns_ != 0) std::swap(layer_.dcode_map, layer_.turned_dcode_maps[turns_ - 1]);
  }
  turned_map_in_place(const turned_map_in_place&) = delete;
  turned_map_in_place& operator=(const turned_map_in_place&) = delete;

 private:
  board_layer& layer_;
  int turns_;
};

pass1_reading read_pass1(const run_context& run, const placed_board& b,
                         const std::string& layer_name, int quarter_turns = 0) {
  pass1_reading r;
  r.quarter_turns = quarter_turns;
  r.board_name = b.name;
  log_debug("film_pass1 in_board=%s", b.name.c_str());
  r.own = b.find_layer(layer_name);
  if (!r.own) {
    log_debug("no layer %s for board %s", layer_name.c_str(), b.name.c_str());
    return r;
  }
  r.path = b.layer_path(*r.own);
  log_debug("filename=%s", r.path.c_str());
  film_file in;
  if (!in.open(r.path)) {
    log_system_error(errno, "film_pass1: can't open %s", r.path.c_str());
    return r;
  }
  r.opened = true;
  film_message_place where(r.path, b.name);
  r.defs = turned_definitions(read_film_definitions(in, run.format), quarter_turns);
  return r;
}

}  // namespace

void take_film_definitions(panel_layer& panel, board_layer& source, const std::string& board_name,
                           const std::string& path, const film_definitions& defs) {
  // Inches until a units statement says otherwise.
  source.unit = length_unit::inch;
  source.head_g71_blocks = defs.head_g71_blocks;
  source.head_g71_end = defs.head_g71_end;
  for (const film_definition& d : defs.statements) {
    replay_log(d.logs);
    const char* text = d.text.c_str();
    // What the merge refuses points at the statement's line.
    message_place where(path, board_name,
                        [&] { return line_at_offset(path, d.offset); });
    switch (d.what) {
      case film_definition::nothing:
        break;
      case film_definition::standard_aperture:
        if (!add_aperture(panel, source, d.dcode, d.standard))
          log_error("film_pass1: too many apertures %s", text);
        break;
      case film_definition::macro_aperture: {
        std::string key = path + "." + d.name;
        log_debug("macro aperture %d %s", d.dcode, key.c_str());
        bool defined;
        {
          std::lock_guard<std::mutex> lock(macro_defs_mutex);
          defined = macro_defs.count(key) != 0;
        }
        if (!defined) {
          // A rectangle or obround of one size: readers part on what it draws.
          if (d.name == "R" || d.name == "O")
            log_error("unrecognized apperture definition %s", text);
          else
            log_error("film_pass1: undefined aperture macro %s", text);
          break;
        }
        if (!add_macro_aperture(panel, source, d.dcode, shape_macro, key, d.value))
          log_error("film_pass1: too many apertures %s", text);
        break;
      }
      case film_definition::macro_body: {
        std::string key = path + "." + d.name;
        log_debug("macro_name=%s", key.c_str());
        std::lock_guard<std::mutex> lock(macro_defs_mutex);
        macro_defs[key] = d.value;
        break;
      }
      case film_definition::format:
        source.x_decimals = d.x_decimals;
        source.y_decimals = d.y_decimals;
        source.trailing_zeros = d.trailing_zeros;
        source.x_digits = d.x_digits;
        source.y_digits = d.y_digits;
        break;
      case film_definition::units:
        source.unit = d.unit;
        break;
    }
  }
}

void film_pass1(const run_context& run, const placed_board& b, const std::string& layer_name) {
  std::vector<log_record> logs;
  pass1_reading r;
  {
    log_capture capture(&logs);
    r = read_pass1(run, b, layer_name);
  }
  replay_log(logs);
  if (r.opened)
    take_film_definitions(*run.find_panel_layer(layer_name), *r.own, b.name, r.path, r.defs);
}

namespace {

// The placements whose films are read by one thread at a time weigh this many bytes of film
// together.
constexpr std::size_t film_reading_batch = 64 * 1024;

}  // namespace

void film_pass1_layers(const run_context& run, const std::vector<std::string>& layers,
                       std::deque<std::vector<log_record>>& held) {
  // One reading: a placement's film of one layer, and what reading it reported.
  struct reading {
    std::size_t k = 0;  // the layer's index
    std::vector<log_record> logs;
    pass1_reading r;
  };
  struct task {
    std::size_t k;
    const placed_board* p;
  };
  std::vector<panel_layer*> panels;
  for (const std::string& name : layers) panels.push_back(run.find_panel_layer(name));
  std::size_t filled = 0;  // layers whose held list was made
  int threads = worker_threads(run.placements.size() * layers.size());
  ordered_pipeline<task, reading> pass(
      threads, 2 * static_cast<std::size_t>(threads),
      [&](task& t) {
        reading out;
        out.k = t.k;
        log_capture capture(&out.logs);
        const placed_board& p = *t.p;
        const std::string& name = layers[t.k];
        log_debug("placing board %s at %d,%d (%d) on layer %s", p.name.c_str(),
                  static_cast<int>(nm_to_mils(p.xofs)), static_cast<int>(nm_to_mils(p.yofs)),
                  static_cast<int>(nm_to_mils(p.extra)), name.c_str());
        out.r = read_pass1(run, p, name, p.move.quarter_turns);
        return out;
      },
      [&](reading& in) {
        std::optional<log_capture> capture;
        if (in.k > 0) {
          while (filled < in.k) {
            held.emplace_back();
            ++filled;
          }
          capture.emplace(&held.back());
        }
        replay_log(in.logs);
        if (!in.r.opened) return;
        turned_map_in_place map(*in.r.own, in.r.quarter_turns);
        take_film_definitions(*panels[in.k], *in.r.own, in.r.board_name, in.r.path, in.r.defs);
      },
      film_reading_batch);
  for (std::size_t k = 0; k < layers.size(); ++k) {
    for (const placed_board& p : run.placements) {
      // A film held in memory weighs its bytes; one on disk goes to a thread of its own.
      const board_layer* l = p.find_layer(layers[k]);
      pass.submit(task{k, &p}, l ? reading_weight(p.layer_path(*l)) : 0);
    }
  }
  pass.finish();
  while (filled + 1 < layers.size()) {
    held.emplace_back();
    ++filled;
  }
}
