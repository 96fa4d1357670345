// Fuzz target: the drill pass over one board drill file, placed once at the origin and once
// near the range ends, then the sort and the panel drill file with a hole offset.
#include <climits>
#include <cmath>

#include "fuzz_support.h"
#include "job/model.h"
#include "paths/output_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::reset_tool_state();
  const std::filesystem::path dir = fuzz::scratch_dir() / "drill";
  fuzz::write_file(dir / "b" / "b.drl", fuzz::as_text(data, size));
  std::filesystem::create_directories(dir / "panel");

  auto j = std::make_unique<job>();
  j->jobdir = dir.string();
  j->set_output("panel");
  j->hole_offset = {50, -20};
  j->boards.emplace_back("b");
  board& b = j->boards.back();
  b.owner = j.get();
  b.add_layer("drill", "b.drl");
  const int offsets[][2] = {{0, 0}, {INT_MAX - 5000, INT_MIN + 5000}};
  for (const auto& o : offsets) {
    j->places.emplace_back(static_cast<int>(j->places.size()) + 1);
    place& p = j->places.back();
    p.owner = j.get();
    p.board = &b;
    p.xofs = o[0];
    p.yofs = o[1];
  }
  j->do_drills();
  discard_outputs();

  // The sorted table: free slots first, then diameters in ascending order; no holes in a
  // free slot, every diameter a number.
  const layer& panel = *j->panel_board.find_layer("drill");
  for (int k = 1; k < drill_slots; ++k) {
    if (panel.drills[k - 1].dia > panel.drills[k].dia) __builtin_trap();
  }
  for (const drill& d : panel.drills) {
    if (!std::isfinite(d.dia)) __builtin_trap();
    if (d.dia == 0 && !d.hits.empty()) __builtin_trap();
  }
  return 0;
}
