#include "frame/rail_marks.h"

#include <array>

namespace {

// A mark on rail `rail` at `distance` from its lower or left end (`from_start`) or its other
// end; the centre of an odd width lies on the lower or left of the two middle thousandths.
rail_mark mark_on(const panel_frame& frame, int rail, bool from_start, std::int64_t distance) {
  const film_box r = mark_rails(frame)[rail];
  if (marks_on_x_rails(frame))
    return {from_start ? r.xmin + distance : r.xmax - distance, r.ymin + (r.ymax - r.ymin) / 2,
            rail};
  return {r.xmin + (r.xmax - r.xmin) / 2, from_start ? r.ymin + distance : r.ymax - distance,
          rail};
}

}  // namespace

std::vector<rail_mark> fiducial_marks(const panel_frame& frame, std::int64_t distance) {
  return {mark_on(frame, 0, true, distance), mark_on(frame, 0, false, distance),
          mark_on(frame, 1, true, distance)};
}

std::vector<rail_mark> tooling_marks(const panel_frame& frame, std::int64_t distance) {
  return {mark_on(frame, 0, true, distance), mark_on(frame, 0, false, distance),
          mark_on(frame, 1, true, distance), mark_on(frame, 1, false, distance)};
}

bool mark_fits(const panel_frame& frame, const rail_mark& m, std::int64_t diameter) {
  const film_box r = mark_rails(frame)[m.rail];
  // In doubled units the radius is the diameter.
  return 2 * m.x - diameter >= 2 * r.xmin && 2 * m.x + diameter <= 2 * r.xmax &&
         2 * m.y - diameter >= 2 * r.ymin && 2 * m.y + diameter <= 2 * r.ymax;
}

bool marks_overlap(const rail_mark& a, std::int64_t da, const rail_mark& b, std::int64_t db) {
  double dx = static_cast<double>(a.x - b.x), dy = static_cast<double>(a.y - b.y);
  double reach = static_cast<double>(da + db) / 2;
  return dx * dx + dy * dy < reach * reach;
}
