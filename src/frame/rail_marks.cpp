#include "frame/rail_marks.h"

#include <array>

#include "lengths/units.h"

namespace {

// Half a rail's width: a width of whole thousandths of an inch keeps its centre on the lower
// or left of its two middle thousandths where the count is odd; any other is halved exactly (to
// the nanometre).
std::int64_t half_width(std::int64_t width) {
  std::int64_t half = width / 2;
  if (width % nm_per_mil == 0) half -= half % nm_per_mil;
  return half;
}

// A mark on rail `rail` at `distance` from its lower or left end (`from_start`) or its other
// end, centred across the rail.
rail_mark mark_on(const panel_frame& frame, int rail, bool from_start, std::int64_t distance) {
  const film_box r = mark_rails(frame)[rail];
  if (marks_on_x_rails(frame))
    return {from_start ? r.xmin + distance : r.xmax - distance, r.ymin + half_width(r.ymax - r.ymin),
            rail};
  return {r.xmin + half_width(r.xmax - r.xmin), from_start ? r.ymin + distance : r.ymax - distance,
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
