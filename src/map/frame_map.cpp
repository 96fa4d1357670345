#include "map/frame_map.h"

#include <cstdio>
#include <string>

#include "job/model.h"
#include "milling/milled_panel.h"
#include "layout/panel_layout.h"
#include "frame/rail_marks.h"
#include "map/map_colours.h"
#include "map/svg_number.h"
#include "map/tab_map.h"
#include "frame/vscore_lines.h"

void put_frame_rails(std::ostream& out, const job& j, const milled_panel* milled, double stroke) {
  if (!j.frame || j.frame->outer.empty()) return;
  if (milled) {
    // The gaps and cut-outs stay white; the tabs cross them.
    put_milled_area(out, milled->path, milled->tabs, rail_fill);
    return;
  }
  const film_box& f = j.frame->outer;
  out << "<rect x=\"" << map_length(f.xmin) << "\" y=\"" << map_length(f.ymin) << "\" width=\""
      << map_length(f.xmax - f.xmin) << "\" height=\"" << map_length(f.ymax - f.ymin) << "\" fill=\"" << rail_fill << "\" stroke=\""
      << rail_stroke << "\" stroke-width=\"" << svg_number(stroke) << "\"/>\n";
}

void put_frame_marks(std::ostream& out, const job& j, const milled_panel* milled, double stroke,
                     double dash) {
  if (!j.frame || j.frame->outer.empty()) return;
  if (milled) put_milled_path(out, milled->path, stroke);
  const film_box& f = j.frame->outer;
  if (j.vscore) {
    out << "<g stroke=\"" << vscore_stroke << "\" stroke-width=\"" << svg_number(stroke)
        << "\" stroke-dasharray=\"" << svg_number(dash) << "\">\n";
    for (const vscore_line& l : vscore_lines(*j.frame, lay_out_panel(j.places).boxes)) {
      if (l.vertical)
        out << "<line x1=\"" << map_length(l.at) << "\" y1=\"" << map_length(f.ymin) << "\" x2=\""
            << map_length(l.at) << "\" y2=\"" << map_length(f.ymax) << "\"/>\n";
      else
        out << "<line x1=\"" << map_length(f.xmin) << "\" y1=\"" << map_length(l.at) << "\" x2=\""
            << map_length(f.xmax) << "\" y2=\"" << map_length(l.at) << "\"/>\n";
    }
    out << "</g>\n";
  }
  if (j.fiducials) {
    for (const rail_mark& m : fiducial_marks(*j.frame, j.fiducials->distance)) {
      out << "<circle cx=\"" << map_length(m.x) << "\" cy=\"" << map_length(m.y) << "\" r=\""
          << map_length(j.fiducials->opening / 2.0) << "\" fill=\"" << opening_fill << "\"/>\n";
      out << "<circle cx=\"" << map_length(m.x) << "\" cy=\"" << map_length(m.y) << "\" r=\""
          << map_length(j.fiducials->diameter / 2.0) << "\" fill=\"" << copper_fill << "\"/>\n";
    }
  }
}
