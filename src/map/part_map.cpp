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
