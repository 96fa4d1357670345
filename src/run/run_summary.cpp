#include "run/run_summary.h"

#include <cstdint>
#include <cstdlib>

#include "lengths/units.h"
#include "job/model.h"
#include "layout/panel_edge.h"

namespace {

// `value` / 10^decimals with exactly `decimals` digits after the point.
std::string fixed(std::int64_t value, int decimals) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string text = value < 0 ? "-" : "";
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  std::string fraction = std::to_string(magnitude % static_cast<std::uint64_t>(scale));
  text += std::to_string(magnitude / static_cast<std::uint64_t>(scale));
  if (decimals > 0) text += "." + std::string(decimals - fraction.size(), '0') + fraction;
  return text;
}

// A length in nanometres as millimetres with two decimals, halves away from zero.
std::string millimetres(std::int64_t nm) { return fixed(nm_to_length(nm, length_unit::mm, 2), 2); }

// A length in nanometres as inches with three decimals, halves away from zero.
std::string inches(std::int64_t nm) { return fixed(nm_to_mils(nm), 3); }

// ", N parts" for a panel with a placement file; empty for one without.
std::string parts_text(const job& j) {
  if (!j.part_count) return "";
  return ", " + std::to_string(*j.part_count) + (*j.part_count == 1 ? " part" : " parts");
}

// ", written in mm 4.6, which holds the boards' coordinates" for a whole-board panel whose
// format the run chose; empty for every other panel.
std::string format_text(const job& j) {
  if (!j.format.chosen) return "";
  return ", written in " + panel_format_words(j.format) + ", which holds the boards' coordinates";
}

}  // namespace

std::string run_summary(const job& j) {
  film_box outline = panel_edge(j);
  std::int64_t width = outline.empty() ? 0 : outline.xmax - outline.xmin;
  std::int64_t height = outline.empty() ? 0 : outline.ymax - outline.ymin;
  std::string films, drills;
  std::size_t holes = 0;
  for (const panel_layer& l : j.panel_board.layers) {
    if (l.kind() == layer_kind::film) {
      films += " " + l.file;
      continue;
    }
    drills += " " + l.file;
    for (const drill& d : l.drills) holes += d.hits.size() - d.slot_starts.size();
  }
  return j.output_dir + ": panel " + inches(width) + " x " + inches(height) + " in (" +
         millimetres(width) + " x " + millimetres(height) + " mm), " +
         std::to_string(j.places.size()) + (j.places.size() == 1 ? " placement" : " placements") +
         ", films" + films + ", drill files" + drills + ", " + std::to_string(holes) +
         (holes == 1 ? " hole" : " holes") + parts_text(j) + format_text(j) + "\n";
}
