#include "frame/frame_drills.h"

#include "base/log.h"
#include "base/text_input.h"
#include "job/model.h"
#include "frame/rail_marks.h"

namespace {

// Adds unplated holes of `diameter` thousandths of an inch at `marks` (points in thousandths,
// with x and y) to `npth`. The table holds inches, the holes panel thousandths of an inch; with
// a panel format of its own, the holes and the diameter that decides the tool are in the
// panel's unit. False (after the error) when the tool table is full or a hole leaves the
// panel's 32 bits (in a millimetre panel of six decimals 2147 mm at most).
template <typename marks_type>
bool add_frame_holes(job& j, layer& npth, std::int64_t diameter, const marks_type& marks) {
  const panel_format& f = j.format;
  int slot = j.add_drill(npth, nullptr, 0, static_cast<float>(diameter) / 1000,
                         f.given ? convert_length(diameter, 3, length_unit::inch, f.unit,
                                                  size_decimals)
                                 : 0);
  if (slot < 0) {
    log_error("frame: too many tools in %s", npth.file.c_str());
    return false;
  }
  for (const auto& m : marks) {
    std::int64_t x = f.given ? f.from_mils(m.x) : m.x;
    std::int64_t y = f.given ? f.from_mils(m.y) : m.y;
    if (!fits_int32(x) || !fits_int32(y)) {
      log_error("do_drills: coordinate out of range");
      return false;
    }
    npth.drills[slot].add_hole({static_cast<int>(x), static_cast<int>(y)});
  }
  return true;
}

}  // namespace

bool add_mouse_bites(job& j, layer& npth) {
  if (!j.milled || !j.tab_lines.bites || npth.name != "npth") return true;
  return add_frame_holes(j, npth, j.tab_lines.bites->diameter, j.milled->bites);
}

bool add_tooling_holes(job& j, layer& npth) {
  if (!add_mouse_bites(j, npth)) return false;
  if (!j.frame || !j.tooling_holes || npth.name != "npth") return true;
  return add_frame_holes(j, npth, j.tooling_holes->diameter,
                         tooling_marks(*j.frame, j.tooling_holes->distance));
}
