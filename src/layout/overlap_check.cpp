#include "layout/overlap_check.h"

#include "base/log.h"
#include "job/model.h"
#include "layout/panel_layout.h"

bool placements_apart(const job& j) {
  if (j.allow_overlap) return true;
  panel_layout layout = lay_out_panel(j.places);
  if (layout.overlaps.empty()) return true;
  const place& a = *layout.boxes[layout.overlaps.front().first].where;
  const place& b = *layout.boxes[layout.overlaps.front().second].where;
  log_error("assemble: boards %s (place %d) and %s (place %d) overlap", a.board->name.c_str(),
            a.seq, b.board->name.c_str(), b.seq);
  return false;
}
