#include "map/panel_holes.h"

#include <array>
#include <vector>

#include "job/model.h"

panel_holes collect_panel_holes(const job& j, std::size_t limit) {
  panel_holes found;
  // Plated and unplated holes alike, each drill layer's in the panel's layer order.
  std::vector<const std::array<drill, drill_slots>*> tables;
  for (const panel_layer& l : j.panel_board.layers) {
    if (l.kind() == layer_kind::drill) tables.push_back(&l.drills);
  }
  for (const auto* drills : tables) {
    for_each_tool(*drills, [&](int, const drill& tool) {
      found.slot_count += tool.slot_starts.size();
      found.hole_count += tool.hits.size() - 2 * tool.slot_starts.size();
    });
  }
  if (found.hole_count + found.slot_count > limit) return found;
  found.holes.reserve(found.hole_count);
  found.slots.reserve(found.slot_count);
  std::int64_t dx = nm_to_mils(j.hole_offset.x), dy = nm_to_mils(j.hole_offset.y);
  // The table holds the panel's unit; the map draws thousandths of an inch.
  const panel_format& f = j.format;
  auto mils = [&f](std::int64_t v) {
    return f.in_mils() ? v : convert_length(v, f.decimals, f.unit, length_unit::inch, 3);
  };
  for (const auto* drills : tables)
    for_each_tool(*drills, [&](int, const drill& tool) {
      // The table holds inches: millimetre drill files are converted as they are read.
      double radius = static_cast<double>(tool.dia) * 1000 / 2;
      for_each_mark(
          tool,
          [&](const hit& h) {
            found.holes.push_back({mils(h.x) + dx, mils(h.y) + dy, radius});
            return true;
          },
          [&](const hit& start, const hit& end) {
            found.slots.push_back({mils(start.x) + dx, mils(start.y) + dy, mils(end.x) + dx,
                                   mils(end.y) + dy, radius});
            return true;
          });
    });
  return found;
}
