#include "job/frame_drills.h"

#include "driver/log.h"
#include "job/model.h"
#include "job/rail_marks.h"

bool add_tooling_holes(job& j, layer& npth) {
  if (!j.frame || !j.tooling_holes || npth.name != "npth") return true;
  // The table holds inches, the holes panel thousandths of an inch.
  int slot = j.add_drill(npth, nullptr, 0, static_cast<float>(j.tooling_holes->diameter) / 1000);
  if (slot < 0) {
    log_error("frame: too many tools in %s", npth.file.c_str());
    return false;
  }
  for (const rail_mark& m : tooling_marks(*j.frame, j.tooling_holes->distance))
    npth.drills[slot].add_hole({static_cast<int>(m.x), static_cast<int>(m.y)});
  return true;
}
