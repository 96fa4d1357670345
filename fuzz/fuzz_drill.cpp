// Fuzz target: the drill pass over one board drill file, then the sort and the panel drill
// file with a hole offset; once for a board placed at the origin and shifted, once for a
// placement near the range ends, and both again in a panel format that the input's length
// picks.
#include <climits>
#include <cmath>
#include <string_view>

#include "lengths/panel_format.h"
#include "lengths/units.h"
#include "fuzz_support.h"
#include "job/model.h"
#include "panel_drill/drill_passes.h"
#include "run/pass_context_of.h"
#include "paths/output_file.h"

namespace {

constexpr int shift_x = 1000;
constexpr int shift_y = -2000;

// A job of board b with its drill file b.drl, placed at each of the offsets, in `format`.
std::unique_ptr<job> make_job(const std::filesystem::path& dir,
                              std::initializer_list<std::pair<int, int>> offsets,
                              const panel_format& format = panel_format{}) {
  auto j = std::make_unique<job>();
  j->format = format;
  j->jobdir = dir.string();
  j->set_output("panel");
  j->hole_offset = {50 * nm_per_mil, -20 * nm_per_mil};
  j->boards.emplace_back("b");
  board& b = j->boards.back();
  b.owner = j.get();
  b.add_layer("drill", "b.drl");
  for (const auto& [x, y] : offsets) {
    j->places.emplace_back(static_cast<int>(j->places.size()) + 1);
    place& p = j->places.back();
    p.owner = j.get();
    p.board = &b;
    p.xofs = x * nm_per_mil;  // the place line's plain numbers are thousandths
    p.yofs = y * nm_per_mil;
  }
  return j;
}

// The panel formats the input's length chooses among: the finest of both units, the
// narrowest, and today's digits declared.
panel_format format_of(std::size_t size) {
  static const char* const words[][2] = {{"mm", "4.6"}, {"inch", "2.6"}, {"mm", "6.6"},
                                          {"inch", "5.3"}, {"mm", "2.3"}};
  const auto& w = words[size % 5];
  const std::string* bad = nullptr;
  return *read_panel_format(w[0], w[1], &bad);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::reset_tool_state();
  const std::filesystem::path dir = fuzz::scratch_dir() / "drill";
  const std::string_view text = fuzz::as_text(data, size);
  fuzz::write_file(dir / "b" / "b.drl", text);
  std::filesystem::create_directories(dir / "panel");

  auto j = make_job(dir, {{0, 0}, {shift_x, shift_y}});
  const int errors_before = error_count();
  do_drills(pass_context_of(*j));
  discard_outputs();
  const bool clean = error_count() == errors_before;

  // The sorted table: free slots first, then diameters in ascending order; no holes in a
  // free slot, every diameter a number.
  const panel_layer& panel = *j->panel_board.find_layer("drill");
  for (int k = 1; k < drill_slots; ++k) {
    if (panel.drills[k - 1].dia > panel.drills[k].dia) __builtin_trap();
  }
  std::size_t holes = 0;
  for (const drill& d : panel.drills) {
    if (!std::isfinite(d.dia)) __builtin_trap();
    if (d.dia == 0 && !d.hits.empty()) __builtin_trap();
    holes += d.hits.size();
  }

  if (clean) {
    // Without an error every line beginning with X or Y is a hole, or a slot of two entries
    // when it holds G85, a repeat line RnX..Y.. is n holes, and every G01 line is the cut of a
    // routed slot; each once for each placement, and under each tool the second placement's
    // entries are the first one's shifted by its offset.
    std::size_t entries = 0;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      line = line.substr(0, line.find('\0'));  // the pass reads a line up to a NUL
      if (!line.empty() && (line[0] == 'X' || line[0] == 'Y')) {
        entries += line.find("G85") == std::string_view::npos ? 1 : 2;
      } else if (line.size() > 1 && line[0] == 'R' && line[1] >= '0' && line[1] <= '9') {
        // A repeat: its count of holes more.
        std::size_t count = 0;
        for (std::size_t k = 1; k < line.size() && line[k] >= '0' && line[k] <= '9'; ++k)
          count = count * 10 + static_cast<std::size_t>(line[k] - '0');
        entries += count;
      } else if (line.size() > 1 && line[0] == 'G') {
        std::size_t digits = line.find_first_not_of("0123456789", 1);
        std::string_view code = line.substr(1, digits == std::string_view::npos ? digits
                                                                               : digits - 1);
        if (!code.empty() && code.find_first_not_of('0') == code.size() - 1 && code.back() == '1')
          entries += 2;
      }
      start = end + 1;
    }
    if (holes != 2 * entries) __builtin_trap();
    for (const drill& d : panel.drills) {
      const std::size_t half = d.hits.size() / 2;
      if (d.hits.size() % 2 != 0) __builtin_trap();
      for (std::size_t n = 0; n < half; ++n) {
        if (d.hits[half + n].x != d.hits[n].x + shift_x ||
            d.hits[half + n].y != d.hits[n].y + shift_y)
          __builtin_trap();
      }
      // Slots come in pairs of entries, at the same places in both halves.
      if (d.slot_starts.size() % 2 != 0) __builtin_trap();
      for (std::size_t n = 0; n < d.slot_starts.size(); ++n) {
        if (d.slot_starts[n] + 1 >= d.hits.size()) __builtin_trap();
        if (n > 0 && d.slot_starts[n] < d.slot_starts[n - 1] + 2) __builtin_trap();
      }
    }
  }

  // Near the range ends most holes leave it: the error paths of the pass and the writer.
  auto edge = make_job(dir, {{INT_MAX - 5000, INT_MIN + 5000}});
  edge->hole_offset = {5000 * nm_per_mil, -5000 * nm_per_mil};
  do_drills(pass_context_of(*edge));
  discard_outputs();

  // In a panel format: the table is ordered by the diameters in the panel's unit, every
  // tool has one; where neither run has an error, the same holes, and the second
  // placement's the first one's shifted by its offset in the panel's unit.
  const panel_format format = format_of(size);
  auto formatted = make_job(dir, {{0, 0}, {shift_x, shift_y}}, format);
  const int formatted_before = error_count();
  do_drills(pass_context_of(*formatted));
  discard_outputs();
  const bool formatted_clean = error_count() == formatted_before;
  const panel_layer& fine = *formatted->panel_board.find_layer("drill");
  std::size_t fine_holes = 0;
  for (int k = 1; k < drill_slots; ++k) {
    if (fine.drills[k - 1].size > fine.drills[k].size) __builtin_trap();
  }
  for (const drill& d : fine.drills) {
    if ((d.dia != 0) != (d.size > 0)) __builtin_trap();
    if (d.size == 0 && !d.hits.empty()) __builtin_trap();
    fine_holes += d.hits.size();
  }
  if (clean && formatted_clean) {
    if (fine_holes != holes) __builtin_trap();
    const std::int64_t dx = format.from_mils(shift_x), dy = format.from_mils(shift_y);
    for (const drill& d : fine.drills) {
      const std::size_t half = d.hits.size() / 2;
      if (d.hits.size() % 2 != 0) __builtin_trap();
      for (std::size_t n = 0; n < half; ++n) {
        if (d.hits[half + n].x != d.hits[n].x + dx || d.hits[half + n].y != d.hits[n].y + dy)
          __builtin_trap();
      }
    }
  }
  auto fine_edge = make_job(dir, {{INT_MAX - 5000, INT_MIN + 5000}}, format);
  fine_edge->hole_offset = {5000 * nm_per_mil, -5000 * nm_per_mil};
  do_drills(pass_context_of(*fine_edge));
  discard_outputs();
  return 0;
}
