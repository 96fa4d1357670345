#include "job/frame_drills.h"

#include "driver/log.h"
#include "driver/text_input.h"
#include "job/model.h"
#include "job/rail_marks.h"

bool add_mouse_bites(job& j, layer& npth) {
  if (!j.milled || !j.tab_lines.bites || npth.name != "npth") return true;
  // As the tooling holes: the table holds inches, the holes panel thousandths of an inch, or
  // with a panel format of its own the holes and the deciding diameter in the panel's unit.
  const panel_format& f = j.format;
  const std::int64_t mils = j.tab_lines.bites->diameter;
  int slot = j.add_drill(npth, nullptr, 0, static_cast<float>(mils) / 1000,
                         f.given ? convert_length(mils, 3, length_unit::inch, f.unit,
                                                  size_decimals)
                                 : 0);
  if (slot < 0) {
    log_error("frame: too many tools in %s", npth.file.c_str());
    return false;
  }
  for (const bite_hole& h : j.milled->bites) {
    std::int64_t x = f.given ? f.from_mils(h.x) : h.x;
    std::int64_t y = f.given ? f.from_mils(h.y) : h.y;
    if (!fits_int32(x) || !fits_int32(y)) {
      log_error("do_drills: coordinate out of range");
      return false;
    }
    npth.drills[slot].add_hole({static_cast<int>(x), static_cast<int>(y)});
  }
  return true;
}

bool add_tooling_holes(job& j, layer& npth) {
  if (!add_mouse_bites(j, npth)) return false;
  if (!j.frame || !j.tooling_holes || npth.name != "npth") return true;
  // The table holds inches, the holes panel thousandths of an inch; with a panel format of its
  // own, the holes and the diameter that decides the tool are in the panel's unit.
  const panel_format& f = j.format;
  const int mils = j.tooling_holes->diameter;
  int slot = j.add_drill(npth, nullptr, 0, static_cast<float>(mils) / 1000,
                         f.given ? convert_length(mils, 3, length_unit::inch, f.unit,
                                                  size_decimals)
                                 : 0);
  if (slot < 0) {
    log_error("frame: too many tools in %s", npth.file.c_str());
    return false;
  }
  for (const rail_mark& m : tooling_marks(*j.frame, j.tooling_holes->distance)) {
    std::int64_t x = f.given ? f.from_mils(m.x) : m.x;
    std::int64_t y = f.given ? f.from_mils(m.y) : m.y;
    // The panel's holes are 32 bits, in a millimetre panel of six decimals 2147 mm at most.
    if (!fits_int32(x) || !fits_int32(y)) {
      log_error("do_drills: coordinate out of range");
      return false;
    }
    npth.drills[slot].add_hole({static_cast<int>(x), static_cast<int>(y)});
  }
  return true;
}
