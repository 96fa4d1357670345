#include "drill/hole_fit.h"

#include <algorithm>

namespace {

using wide = __int128;

// True when the range lies within [low - margin / 2, high + margin / 2], in doubled units so
// that an odd margin is halved exactly.
bool within(const coordinate_range& r, std::int64_t low, std::int64_t high, wide margin) {
  if (r.empty()) return true;
  return 2 * wide{r.min} >= 2 * wide{low} - margin && 2 * wide{r.max} <= 2 * wide{high} + margin;
}

}  // namespace

bool fits_board_films(const default_read_points& points, const film_box& films) {
  if (films.empty()) return true;
  wide longer = std::max(wide{films.xmax} - films.xmin, wide{films.ymax} - films.ymin);
  return within(points.x, films.xmin, films.xmax, longer) &&
         within(points.y, films.ymin, films.ymax, longer);
}

bool coordinate_fits_board_films(std::int64_t value, bool is_x, const film_box& films) {
  default_read_points point;
  (is_x ? point.x : point.y).add(value);
  return fits_board_films(point, films);
}
