#include "milling/milled_path_film.h"

#include <cmath>
#include <vector>

#include "lengths/units.h"

namespace {

struct film_point {
  std::int64_t x, y;
  bool operator==(const film_point&) const = default;
};

void draw(std::string& out, const contour& c, bool closed, const panel_format& format) {
  std::vector<film_point> points;
  for (const contour_point& p : c) {
    film_point q{panel_length(p.x, format), panel_length(p.y, format)};
    if (points.empty() || !(points.back() == q)) points.push_back(q);
  }
  if (closed && points.size() > 1 && points.back() == points.front()) points.pop_back();
  if (points.size() < 2) return;  // nothing the film's resolution can draw
  if (closed) points.push_back(points.front());
  for (std::size_t i = 0; i < points.size(); ++i) {
    out += "X" + std::to_string(points[i].x) + "Y" + std::to_string(points[i].y) +
           (i == 0 ? "D02*\n" : "D01*\n");
  }
}

}  // namespace

std::int64_t panel_length(double nm, const panel_format& format) {
  // Whole nanometres, the ends of the boards' straight draws and the rails' corners, take the
  // panel's exact rule, as F's corners do.
  if (nm == std::floor(nm) && std::fabs(nm) < 9e15)
    return format.from_nm(static_cast<std::int64_t>(nm));
  double per_nm = film_units_per_nm(format.unit, format.decimals);
  return std::llround(nm * per_nm);
}

std::string milled_path_draws(const milled_path& path, const panel_format& format) {
  std::string out = "G01*\n";
  for (const contour& c : path.rings) draw(out, c, true, format);
  for (const contour& c : path.open) draw(out, c, false, format);
  return out;
}
