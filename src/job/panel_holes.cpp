#include "job/panel_holes.h"

#include <array>
#include <vector>

#include "job/model.h"

panel_holes collect_panel_holes(const job& j, std::size_t limit) {
  panel_holes found;
  // Plated and unplated holes alike, each drill layer's in the panel's layer order.
  std::vector<const std::array<drill, drill_slots>*> tables;
  for (const layer& l : j.panel_board.layers) {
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
  std::int64_t dx = j.hole_offset.x, dy = j.hole_offset.y;
  for (const auto* drills : tables)
    for_each_tool(*drills, [&](int, const drill& tool) {
      // The table holds inches: millimetre drill files are converted as they are read.
      double radius = static_cast<double>(tool.dia) * 1000 / 2;
      for_each_mark(
          tool,
          [&](const hit& h) {
            found.holes.push_back({h.x + dx, h.y + dy, radius});
            return true;
          },
          [&](const hit& start, const hit& end) {
            found.slots.push_back({start.x + dx, start.y + dy, end.x + dx, end.y + dy, radius});
            return true;
          });
    });
  return found;
}
