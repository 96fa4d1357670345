#include "map/tab_map.h"

#include <cstdio>

#include "map/map_colours.h"
#include "map/svg_number.h"

namespace {

void add_subpath(std::string& d, const contour& c, bool closed) {
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (!d.empty()) d += ' ';
    d += (i == 0 ? "M" : "L") + map_length(c[i].x) + " " + map_length(c[i].y);
  }
  if (closed && !c.empty()) d += " Z";
}

std::string rings_data(const milled_path& path) {
  std::string d;
  for (const contour& c : path.rings) add_subpath(d, c, true);
  return d;
}

}  // namespace

std::string milled_path_data(const milled_path& path) {
  std::string d = rings_data(path);
  for (const contour& c : path.open) add_subpath(d, c, false);
  return d;
}

void put_milled_area(std::ostream& out, const milled_path& path,
                     const std::vector<panel_tab>& tabs, const char* fill) {
  out << "<path d=\"" << rings_data(path) << "\" fill=\"" << fill
      << "\" fill-rule=\"evenodd\"/>\n";
  out << "<g fill=\"" << tab_fill << "\">\n";
  for (const panel_tab& t : tabs) {
    panel_rect r = t.rect();
    out << "<rect x=\"" << map_length(r.xmin) << "\" y=\"" << map_length(r.ymin) << "\" width=\""
        << map_length(r.xmax - r.xmin) << "\" height=\"" << map_length(r.ymax - r.ymin) << "\"/>\n";
  }
  out << "</g>\n";
}

void put_milled_path(std::ostream& out, const milled_path& path, double stroke) {
  out << "<path d=\"" << milled_path_data(path) << "\" fill=\"none\" stroke=\"" << milled_stroke
      << "\" stroke-width=\"" << svg_number(stroke) << "\"/>\n";
}
