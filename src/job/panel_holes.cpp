#include "job/panel_holes.h"

#include <algorithm>
#include <array>

#include "job/model.h"

namespace {

// The tools the panel drill file writes: every slot of the table but 0, with a diameter.
template <typename Visit>
void for_each_tool(const std::array<drill, drill_slots>& drills, Visit visit) {
  for (int k = 1; k < drill_slots; ++k) {
    if (drills[k].dia != 0) visit(drills[k]);
  }
}

}  // namespace

panel_holes collect_panel_holes(const job& j, std::size_t limit) {
  panel_holes found;
  auto drill_layer = std::find_if(j.panel_board.layers.begin(), j.panel_board.layers.end(),
                                  [](const layer& l) { return l.name == "drill"; });
  if (drill_layer == j.panel_board.layers.end()) return found;
  const std::array<drill, drill_slots>& drills = drill_layer->drills;
  for_each_tool(drills, [&](const drill& tool) {
    found.slot_count += tool.slot_starts.size();
    found.hole_count += tool.hits.size() - 2 * tool.slot_starts.size();
  });
  if (found.hole_count + found.slot_count > limit) return found;
  found.holes.reserve(found.hole_count);
  found.slots.reserve(found.slot_count);
  std::int64_t dx = j.hole_offset.x, dy = j.hole_offset.y;
  for_each_tool(drills, [&](const drill& tool) {
    // The table holds inches: millimetre drill files are converted as they are read.
    double radius = static_cast<double>(tool.dia) * 1000 / 2;
    auto next_slot = tool.slot_starts.begin();
    for (std::size_t i = 0; i < tool.hits.size(); ++i) {
      const hit& h = tool.hits[i];
      if (next_slot != tool.slot_starts.end() && *next_slot == i) {
        const hit& end = tool.hits[++i];
        found.slots.push_back({h.x + dx, h.y + dy, end.x + dx, end.y + dy, radius});
        ++next_slot;
      } else {
        found.holes.push_back({h.x + dx, h.y + dy, radius});
      }
    }
  });
  return found;
}
