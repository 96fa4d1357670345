#include "panel_drill/tool_table.h"

#include "base/log.h"
#include "panel_drill/drill_passes.h"

int add_drill(const panel_format& format, panel_layer& panel, board_layer* source, int index,
              float dia, std::int64_t size) {
  log_debug("add_drill: index=%d dia=%.3f", index, static_cast<double>(dia));
  int first_free = 0;
  for (int i = 1; i < drill_slots; ++i) {
    drill& slot = panel.drills[i];
    bool equal = format.given ? slot.dia != 0 && slot.size == size : slot.dia == dia;
    if (equal) {
      if (source) source->drill_map[index] = i;
      return i;
    }
    if (slot.dia == 0 && first_free == 0) first_free = i;
  }
  // Slot 0 stands for no tool, so a board's own number is kept only within 1..99.
  int chosen = first_free;
  if (index >= 1 && index < drill_slots && panel.drills[index].dia == 0) chosen = index;
  if (chosen == 0) return -1;
  log_debug("adding drill dia=%.3f at %d", static_cast<double>(dia), chosen);
  panel.drills[chosen].dia = dia;
  panel.drills[chosen].size = format.given ? size : 0;
  if (source) source->drill_map[index] = chosen;
  return chosen;
}
