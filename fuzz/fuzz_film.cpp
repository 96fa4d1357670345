// Fuzz target: the block reader, the extents scan, film pass 1 and the coordinate
// translation over one board film, placed once at the origin and once near the range ends.
#include <climits>
#include <cmath>
#include <sstream>

#include "driver/text_input.h"
#include "fuzz_support.h"
#include "gerber/extents.h"
#include "job/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::reset_tool_state();
  const std::filesystem::path dir = fuzz::scratch_dir() / "film";
  fuzz::write_file(dir / "b" / "top.gbr", fuzz::as_text(data, size));

  auto j = std::make_unique<job>();
  j->jobdir = dir.string();
  j->set_output("panel");
  j->boards.emplace_back("b");
  board& b = j->boards.back();
  b.owner = j.get();
  b.add_layer("top", "top.gbr");
  const int offsets[][2] = {{0, 0}, {INT_MAX - 5000, INT_MIN + 5000}};
  for (const auto& o : offsets) {
    j->places.emplace_back(static_cast<int>(j->places.size()) + 1);
    place& p = j->places.back();
    p.owner = j.get();
    p.board = &b;
    p.xofs = o[0];
    p.yofs = o[1];
  }

  const std::string path = j->layer_path(b, b.layers.front());
  scan_extents(path);
  for (const place& p : j->places) {
    (void)p;
    j->film_pass1(b, "top");
  }
  polarity_state polarity;
  std::ostringstream out;
  for (const place& p : j->places) {
    std::ifstream in;
    if (!open_input(in, path)) __builtin_trap();
    j->do_translate(out, in, b.layers.front(), p, polarity);
  }
  // Every panel D-code that the film's map names is a defined slot of the panel table, and
  // every size that the panel film would write is a number.
  const layer& panel = *j->panel_board.find_layer("top");
  for (const aperture& a : panel.apertures) {
    if (!std::isfinite(a.x_size) || !std::isfinite(a.y_size)) __builtin_trap();
  }
  for (int code : b.layers.front().dcode_map) {
    if (code != 0 && (code < first_panel_dcode || code >= aperture_slots ||
                      panel.apertures[code].shape == shape_free))
      __builtin_trap();
  }
  return 0;
}
