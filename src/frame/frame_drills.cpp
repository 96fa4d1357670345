#include "frame/frame_drills.h"

#include "base/log.h"
#include "base/text_input.h"
#include "job/model.h"
#include "milling/milled_panel.h"
#include "panel_drill/drill_passes.h"
#include "frame/rail_marks.h"

namespace {

// Adds unplated holes of `diameter` nanometres at `marks` (points in nanometres, with x and y)
// to `npth`. The table holds inches, the holes the panel's unit; with a panel format of its
// own, the diameter that decides the tool is in the panel's unit too. False (after the error) when the tool table is full or a hole leaves the
// panel's 32 bits (in a millimetre panel of six decimals 2147 mm at most).
template <typename marks_type>
bool add_frame_holes(job& j, panel_layer& npth, std::int64_t diameter, const marks_type& marks) {
  const panel_format& f = j.format;
  int slot = add_drill(f, npth, nullptr, 0, nm_to_inches(diameter),
                       f.given ? nm_to_length(diameter, f.unit, size_decimals) : 0);
  if (slot < 0) {
    log_error("frame: too many tools in %s", npth.file.c_str());
    return false;
  }
  for (const auto& m : marks) {
    std::int64_t x = f.from_nm(m.x);
    std::int64_t y = f.from_nm(m.y);
    if (!fits_int32(x) || !fits_int32(y)) {
      log_error("do_drills: coordinate out of range");
      return false;
    }
    npth.drills[slot].add_hole({static_cast<int>(x), static_cast<int>(y)});
  }
  return true;
}

}  // namespace

bool add_mouse_bites(job& j, panel_layer& npth, const milled_panel* milled) {
  if (!milled || !j.tab_lines.bites || npth.name != "npth") return true;
  return add_frame_holes(j, npth, j.tab_lines.bites->diameter, milled->bites);
}

bool add_tooling_holes(job& j, panel_layer& npth, const milled_panel* milled) {
  if (!add_mouse_bites(j, npth, milled)) return false;
  if (!j.frame || !j.tooling_holes || npth.name != "npth") return true;
  return add_frame_holes(j, npth, j.tooling_holes->diameter,
                         tooling_marks(*j.frame, j.tooling_holes->distance));
}
