#include "map/part_map.h"

#include "map/svg_number.h"

void put_part_marks(std::ostream& out, const std::vector<panel_part>& parts, double arm,
                    double width) {
  // One path per side keeps a panel of many parts a small file.
  for (part_side side : {part_side::top, part_side::bottom}) {
    std::string d;
    for (const panel_part& p : parts) {
      // The fiducials have their marks on the rails already.
      if (p.side != side || p.fiducial) continue;
      // Nanometres to the map's thousandths of an inch.
      double x = static_cast<double>(p.x) / 25400, y = static_cast<double>(p.y) / 25400;
      d += "M" + svg_number(x - arm) + " " + svg_number(y) + "H" + svg_number(x + arm) + "M" +
           svg_number(x) + " " + svg_number(y - arm) + "V" + svg_number(y + arm);
    }
    if (d.empty()) continue;
    out << "<path d=\"" << d << "\" fill=\"none\" stroke=\""
        << (side == part_side::top ? top_part_stroke : bottom_part_stroke) << "\" stroke-width=\""
        << svg_number(width) << "\"/>\n";
  }
}
