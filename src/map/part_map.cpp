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
      double x = map_mils(static_cast<double>(p.x)), y = map_mils(static_cast<double>(p.y));
      for (const std::string& piece :
           {std::string("M"), svg_number(x - arm), std::string(" "), svg_number(y),
            std::string("H"), svg_number(x + arm), std::string("M"), svg_number(x),
            std::string(" "), svg_number(y - arm), std::string("V"), svg_number(y + arm)})
        d += piece;
    }
    if (d.empty()) continue;
    out << "<path d=\"" << d << "\" fill=\"none\" stroke=\""
        << (side == part_side::top ? top_part_stroke : bottom_part_stroke) << "\" stroke-width=\""
        << svg_number(width) << "\"/>\n";
  }
}
