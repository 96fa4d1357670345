#include "map/panel_map.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "lengths/quarter_turn.h"
#include "lengths/units.h"
#include "map/frame_map.h"
#include "map/map_colours.h"
#include "map/outline_chains.h"
#include "job/model.h"
#include "milling/milled_panel.h"
#include "layout/panel_edge.h"
#include "map/panel_holes.h"
#include "packing/panel_packing.h"
#include "layout/panel_layout.h"
#include "map/part_map.h"
#include "map/svg_number.h"
#include "map/xml_text.h"
#include "paths/output_file.h"
#include "picture/panel_picture.h"

namespace {

// The longer side of the picture in pixels; the other follows the panel's proportions.
constexpr double long_side_px = 1200;
// Stroke widths in pixels of the picture, whatever the panel's size.
constexpr double edge_px = 3;
constexpr double outline_px = 1.5;


// At most this many overlapping pairs are named one by one.
constexpr std::size_t named_overlaps = listed_overlaps;

// A length in nanometres as inches with three decimals, the nearest thousandth.
std::string inches(std::int64_t nm) {
  const std::int64_t mils = nm_to_mils(nm);
  std::uint64_t magnitude =
      mils < 0 ? 0 - static_cast<std::uint64_t>(mils) : static_cast<std::uint64_t>(mils);
  char text[40];
  std::snprintf(text, sizeof text, "%s%llu.%03llu", mils < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 1000),
                static_cast<unsigned long long>(magnitude % 1000));
  return text;
}

// A length in nanometres as millimetres with `decimals` decimals, the nearest step, halves
// away from zero.
std::string millimetres_fixed(std::int64_t nm, int decimals) {
  std::int64_t steps = nm_to_length(nm, length_unit::mm, decimals);
  std::uint64_t magnitude =
      steps < 0 ? 0 - static_cast<std::uint64_t>(steps) : static_cast<std::uint64_t>(steps);
  std::uint64_t scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  char text[64];
  std::snprintf(text, sizeof text, "%s%llu.%0*llu", steps < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / scale), decimals,
                static_cast<unsigned long long>(magnitude % scale));
  return text;
}

// A length in nanometres as millimetres with two to four decimals, the nearest ten-thousandth
// (exact for whole thousandths of an inch).
std::string millimetres(std::int64_t nm) {
  std::string s = millimetres_fixed(nm, 4);
  for (int dropped = 0; dropped < 2 && s.back() == '0'; ++dropped) s.pop_back();
  return s;
}

// A size in nanometres as millimetres with two decimals, the nearest hundredth, halves away
// from zero: the panel's size in the title, rounded for display only.
std::string millimetres_to_hundredths(std::int64_t nm) { return millimetres_fixed(nm, 2); }

// "N things", with the singular for one.
std::string count_of(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One line of the legend: a swatch of the colour (a filled box, or a line) and what it stands for.
struct legend_entry {
  const char* fill;    // the box's fill, or null for a line
  const char* stroke;  // the box's edge, or the line's colour
  bool dashed;
  std::string text;
};

// The legend of what the panel holds, in the order the map draws it.
std::vector<legend_entry> legend_of(const job& j, const milled_panel* milled,
                                    const panel_layout& layout, bool outline_drawn,
                                    bool holes_drawn, std::size_t marks) {
  std::vector<legend_entry> legend;
  if (j.frame && milled)
    legend.push_back({rail_fill, nullptr, false, "rails (inside the milled path)"});
  else if (j.frame)
    legend.push_back({rail_fill, rail_stroke, false, "rails"});
  if (outline_drawn) legend.push_back({nullptr, outline_stroke, true, "box around the placements"});
  if (!pack_outline(j).empty()) legend.push_back({nullptr, pack_stroke, true, "size packed into"});
  bool boards = false;
  for (const placed_box& b : layout.boxes) boards = boards || !b.box.empty();
  if (boards) legend.push_back({board_fill, board_stroke, false, "board"});
  if (!layout.overlaps.empty())
    legend.push_back({overlap_fill, overlap_stroke, false, "boards that overlap"});
  if (milled && !milled->tabs.empty()) legend.push_back({tab_fill, nullptr, false, "tab"});
  if (milled) legend.push_back({nullptr, milled_stroke, false, "milled path"});
  if (j.frame && j.vscore) legend.push_back({nullptr, vscore_stroke, true, "V-score line"});
  if (j.frame && j.fiducials)
    legend.push_back({copper_fill, opening_fill, false, "fiducial (copper in its mask opening)"});
  if (!j.clearance_rings.empty())
    legend.push_back({nullptr, clearance_stroke, false, "clearance below its limit (ringed)"});
  if (holes_drawn && marks > 0) {
    std::string what = "hole or slot";
    if (j.frame && j.tooling_holes) what += ", tooling holes among them";
    if (milled && !milled->bites.empty()) what += ", mouse bites among them";
    legend.push_back({hole_fill, nullptr, false, what});
  }
  return legend;
}

// How a placement is named in labels and notes.
std::string placement_name(const place& p) {
  return p.board->name + " (place " + std::to_string(p.seq) + ")";
}

// A box given as double corners, for the frame of the picture.
struct frame {
  double xmin, ymin, xmax, ymax;
  void add(double x0, double y0, double x1, double y1) {
    xmin = std::min(xmin, x0);
    ymin = std::min(ymin, y0);
    xmax = std::max(xmax, x1);
    ymax = std::max(ymax, y1);
  }
};

// The longest length of 1, 2 or 5 times a power of ten thousandths not above `most`.
std::int64_t scale_bar_length(double most) {
  std::int64_t best = 1;
  for (std::int64_t decade = 1; decade <= 1000000000000; decade *= 10) {
    for (std::int64_t step : {1, 2, 5}) {
      if (static_cast<double>(step * decade) <= most) best = step * decade;
    }
  }
  return best;
}

// A slot whose ends meet is its tool's round hole: a line of no length might not show.
bool is_round(const slot_mark& m) { return m.x0 == m.x1 && m.y0 == m.y1; }

// Writes the holes as circles of their diameters and each slot as the path its tool mills: a
// line as wide as the tool with round ends.
void put_holes(std::ostream& out, const panel_holes& drilled) {
  const std::vector<slot_mark>& slots = drilled.slots;
  bool any_round = std::any_of(slots.begin(), slots.end(), is_round);
  bool any_line = !std::all_of(slots.begin(), slots.end(), is_round);
  if (!drilled.holes.empty() || any_round) {
    out << "<g fill=\"" << hole_fill << "\">\n";
    for (const hole_mark& h : drilled.holes)
      out << "<circle cx=\"" << h.x << "\" cy=\"" << h.y << "\" r=\"" << svg_number(h.radius)
          << "\"/>\n";
    for (const slot_mark& m : slots) {
      if (is_round(m))
        out << "<circle cx=\"" << m.x0 << "\" cy=\"" << m.y0 << "\" r=\"" << svg_number(m.radius)
            << "\"/>\n";
    }
    out << "</g>\n";
  }
  if (!any_line) return;
  out << "<g stroke=\"" << hole_fill << "\" stroke-linecap=\"round\">\n";
  for (const slot_mark& m : slots) {
    if (is_round(m)) continue;
    out << "<line x1=\"" << m.x0 << "\" y1=\"" << m.y0 << "\" x2=\"" << m.x1 << "\" y2=\"" << m.y1
        << "\" stroke-width=\"" << svg_number(2 * m.radius) << "\"/>\n";
  }
  out << "</g>\n";
}

// Writes one line of text at panel point (x, y); the text itself is escaped here.
void put_text(std::ostream& out, double x, double y, double size, const std::string& text,
              const char* extra = "") {
  out << "<text x=\"" << svg_number(x) << "\" y=\"" << svg_number(-y) << "\" font-size=\""
      << svg_number(size) << "\"" << extra << ">" << xml_text(text) << "</text>\n";
}

}  // namespace

std::string outline_path_data(const std::vector<outline_segment>& turned_segments, double dx,
                              double dy, int quarter_turns) {
  // The segments as the placement turns them; a turn keeps each arc's direction.
  std::vector<outline_segment> segments = turned_segments;
  for (outline_segment& s : segments) {
    for (auto [x, y] : {std::pair{&s.x0, &s.y0}, std::pair{&s.x1, &s.y1}, std::pair{&s.cx, &s.cy}}) {
      turn_point t = turned(*x, *y, quarter_turns);
      *x = t.x;
      *y = t.y;
    }
  }
  std::string d;
  bool pen = false;
  std::int64_t px = 0, py = 0;
  auto point = [&](std::int64_t x, std::int64_t y) {
    d += svg_number(static_cast<double>(x) + dx) + " " + svg_number(static_cast<double>(y) + dy);
  };
  for (const outline_segment& s : segments) {
    if (!pen || s.x0 != px || s.y0 != py) {
      d += "M";
      point(s.x0, s.y0);
      pen = true;
    }
    if (!s.arc) {
      d += "L";
      point(s.x1, s.y1);
    } else {
      double r = std::hypot(static_cast<double>(s.x0 - s.cx), static_cast<double>(s.y0 - s.cy));
      double a0 = std::atan2(static_cast<double>(s.y0 - s.cy), static_cast<double>(s.x0 - s.cx));
      double a1 = std::atan2(static_cast<double>(s.y1 - s.cy), static_cast<double>(s.x1 - s.cx));
      // The angle swept in the arc's own direction, a whole turn where the ends meet.
      double sweep = s.clockwise ? a0 - a1 : a1 - a0;
      while (sweep <= 0) sweep += 2 * M_PI;
      std::string flags = std::string(" 0 ") + (sweep > M_PI ? "1 " : "0 ") +
                          (s.clockwise ? "0 " : "1 ");
      std::string radius = svg_number(r) + " " + svg_number(r);
      if (s.x0 == s.x1 && s.y0 == s.y1) {
        // A whole circle: two half turns, through the point opposite the start.
        d += "A" + radius + " 0 0 " + (s.clockwise ? "0 " : "1 ");
        point(2 * s.cx - s.x0, 2 * s.cy - s.y0);
        d += "A" + radius + " 0 0 " + (s.clockwise ? "0 " : "1 ");
        point(s.x1, s.y1);
      } else {
        d += "A" + radius + flags;
        point(s.x1, s.y1);
      }
    }
    px = s.x1;
    py = s.y1;
  }
  return d;
}

void write_panel_map(std::ostream& out, const job& j, const std::vector<panel_part>* parts,
                     const milled_panel* milled) {
  panel_layout layout = lay_out_panel(j.places);
  panel_holes drilled = collect_panel_holes(j, panel_map_hole_limit);
  std::size_t hole_count = drilled.hole_count;
  bool holes_drawn = hole_count + drilled.slot_count <= panel_map_hole_limit;

  // What the picture must show: the boxes, the holes, the offsets of boards without a box.
  frame view{INFINITY, INFINITY, -INFINITY, -INFINITY};
  const film_box outline = panel_edge(j);
  if (!outline.empty())
    view.add(map_mils(outline.xmin), map_mils(outline.ymin), map_mils(outline.xmax),
             map_mils(outline.ymax));
  // A pack line's size, which the panel must fit in.
  const film_box packed = pack_outline(j);
  if (!packed.empty())
    view.add(map_mils(packed.xmin), map_mils(packed.ymin), map_mils(packed.xmax),
             map_mils(packed.ymax));
  for (const hole_mark& h : drilled.holes)
    view.add(static_cast<double>(h.x) - h.radius, static_cast<double>(h.y) - h.radius,
             static_cast<double>(h.x) + h.radius, static_cast<double>(h.y) + h.radius);
  for (const slot_mark& m : drilled.slots) {
    auto [x0, x1] = std::minmax(m.x0, m.x1);
    auto [y0, y1] = std::minmax(m.y0, m.y1);
    view.add(static_cast<double>(x0) - m.radius, static_cast<double>(y0) - m.radius,
             static_cast<double>(x1) + m.radius, static_cast<double>(y1) + m.radius);
  }
  for (const placed_box& b : layout.boxes) {
    if (b.box.empty())
      view.add(map_mils(b.where->xofs), map_mils(b.where->yofs), map_mils(b.where->xofs),
               map_mils(b.where->yofs));
  }
  if (view.xmin > view.xmax) view = {0, 0, 0, 0};

  std::vector<std::string> notes;
  for (std::size_t k = 0; k < layout.overlaps.size() && k < named_overlaps; ++k) {
    notes.push_back("overlap: " + placement_name(*layout.boxes[layout.overlaps[k].first].where) +
                    " and " + placement_name(*layout.boxes[layout.overlaps[k].second].where));
  }
  if (layout.overlap_count > named_overlaps)
    notes.push_back("and " + count_of(layout.overlap_count - named_overlaps,
                                      "more overlapping pair", "more overlapping pairs"));
  std::size_t first_plain_note = notes.size();
  if (!packed.empty())
    notes.push_back("packed into " + inches(packed.xmax - packed.xmin) + " x " +
                    inches(packed.ymax - packed.ymin) + " in (" +
                    millimetres(packed.xmax - packed.xmin) + " x " +
                    millimetres(packed.ymax - packed.ymin) + " mm), dotted orange");
  for (const placed_box& b : layout.boxes) {
    if (b.box.empty())
      notes.push_back(placement_name(*b.where) +
                      ": no film coordinates, marked by a cross at its offsets");
  }
  if (!holes_drawn && drilled.slot_count == 0)
    notes.push_back("holes not drawn: " + count_of(hole_count, "hole", "holes") +
                    ", more than " + std::to_string(panel_map_hole_limit));
  if (!holes_drawn && drilled.slot_count > 0)
    notes.push_back("holes and slots not drawn: " + count_of(hole_count, "hole", "holes") +
                    " and " + count_of(drilled.slot_count, "slot", "slots") + ", more than " +
                    std::to_string(panel_map_hole_limit));

  const std::vector<legend_entry> legend =
      legend_of(j, milled, layout, !outline.empty() && !j.frame, holes_drawn,
                hole_count + drilled.slot_count);

  // Sizes follow the panel so that the picture looks alike at every size.
  double side = std::max({view.xmax - view.xmin, view.ymax - view.ymin, 100.0});
  // Whole thousandths keep the numbers of the file short.
  double font = std::max(1.0, std::round(side / 40));
  double margin = std::round(side / 20);
  double line = std::round(font * 1.5);
  double left = view.xmin - margin;
  double right = view.xmax + margin;
  double top = view.ymax + margin + 2 * line;
  double bottom =
      view.ymin - margin - line * static_cast<double>(2 + notes.size() + legend.size());
  double width = right - left;
  double height = top - bottom;
  double px_per_mil = long_side_px / std::max(width, height);
  long width_px = std::lround(std::max(1.0, width * px_per_mil));
  long height_px = std::lround(std::max(1.0, height * px_per_mil));
  double edge = edge_px / px_per_mil;

  std::string title = j.jobfile + ": panel " +
                      (outline.empty() ? std::string("empty")
                                       : inches(outline.xmax - outline.xmin) + " x " +
                                             inches(outline.ymax - outline.ymin) + " in (" +
                                             millimetres_to_hundredths(outline.xmax - outline.xmin) +
                                             " x " +
                                             millimetres_to_hundredths(outline.ymax - outline.ymin) +
                                             " mm)");
  std::string counts = count_of(layout.boxes.size(), "placement", "placements") + ", " +
                       count_of(hole_count, "hole", "holes") +
                       (drilled.slot_count > 0
                            ? ", " + count_of(drilled.slot_count, "slot", "slots")
                            : std::string());

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width_px << "\" height=\""
      << height_px << "\" viewBox=\"" << svg_number(left) << " " << svg_number(-top) << " "
      << svg_number(width) << " " << svg_number(height) << "\" font-family=\"sans-serif\">\n";
  out << "<title>" << xml_text(title) << "</title>\n";
  out << "<!-- Panel coordinates in thousandths of an inch. The group below turns Y upward as "
         "on the films; each text stands at x, -y outside it so that it reads upright. -->\n";
  out << "<rect x=\"" << svg_number(left) << "\" y=\"" << svg_number(-top) << "\" width=\""
      << svg_number(width) << "\" height=\"" << svg_number(height) << "\" fill=\"#ffffff\"/>\n";
  out << "<g transform=\"scale(1,-1)\">\n";
  put_frame_rails(out, j, milled, edge);
  if (!outline.empty() && !j.frame)
    out << "<rect x=\"" << map_length(outline.xmin) << "\" y=\"" << map_length(outline.ymin)
        << "\" width=\"" << map_length(outline.xmax - outline.xmin) << "\" height=\""
        << map_length(outline.ymax - outline.ymin)
        << "\" fill=\"none\" stroke=\"" << outline_stroke << "\" stroke-width=\""
        << svg_number(outline_px / px_per_mil) << "\" stroke-dasharray=\""
        << svg_number(8 / px_per_mil) << "\"/>\n";
  if (!packed.empty())
    out << "<rect x=\"" << map_length(packed.xmin) << "\" y=\"" << map_length(packed.ymin)
        << "\" width=\"" << map_length(packed.xmax - packed.xmin) << "\" height=\""
        << map_length(packed.ymax - packed.ymin)
        << "\" fill=\"none\" stroke=\"" << pack_stroke << "\" stroke-width=\""
        << svg_number(outline_px / px_per_mil) << "\" stroke-dasharray=\""
        << svg_number(2 / px_per_mil) << " " << svg_number(4 / px_per_mil) << "\"/>\n";
  // Each board's edge segments end to end, so that every contour fills, once per board.
  std::map<const board*, std::vector<outline_segment>> chained;
  for (const placed_box& b : layout.boxes) {
    const board* placed = b.where->board;
    if (!b.box.empty() && !placed->outline.empty() && !chained.count(placed))
      chained[placed] = chain_outline_segments(placed->outline);
  }
  for (const placed_box& b : layout.boxes) {
    const char* stroke = b.overlaps ? overlap_stroke : board_stroke;
    if (b.box.empty()) {
      double x = map_mils(b.where->xofs), y = map_mils(b.where->yofs), arm = font / 2;
      out << "<path d=\"M" << svg_number(x - arm) << " " << svg_number(y) << "H" << svg_number(x + arm)
          << "M" << svg_number(x) << " " << svg_number(y - arm) << "V" << svg_number(y + arm)
          << "\" stroke=\"" << stroke << "\" stroke-width=\"" << svg_number(edge) << "\"/>\n";
      continue;
    }
    if (!b.where->board->outline.empty()) {
      out << "<path d=\""
          << outline_path_data(chained[b.where->board], map_mils(b.where->x_shift()),
                               map_mils(b.where->y_shift()), b.where->quarter_turns)
          << "\" fill=\"" << (b.overlaps ? overlap_fill : board_fill) << "\""
          << (b.overlaps ? " fill-opacity=\"0.6\"" : "")
          << " fill-rule=\"evenodd\" stroke=\"" << stroke << "\" stroke-width=\""
          << svg_number(edge) << "\"/>\n";
      continue;
    }
    out << "<rect x=\"" << map_length(b.box.xmin) << "\" y=\"" << map_length(b.box.ymin)
        << "\" width=\"" << map_length(b.box.xmax - b.box.xmin) << "\" height=\""
        << map_length(b.box.ymax - b.box.ymin) << "\" fill=\""
        << (b.overlaps ? overlap_fill : board_fill) << "\""
        << (b.overlaps ? " fill-opacity=\"0.6\"" : "") << " stroke=\"" << stroke
        << "\" stroke-width=\"" << svg_number(edge) << "\"/>\n";
  }
  put_frame_marks(out, j, milled, edge, 8 / px_per_mil);
  put_holes(out, drilled);
  if (parts) put_part_marks(out, *parts, font / 4, edge);
  // Each clearance below its limit, ringed where it comes nearest: the ring as wide as the
  // limit, and large enough to be seen on the whole panel.
  for (const clearance_ring& r : j.clearance_rings) {
    double radius = std::max(map_mils(double(r.wanted)), side / 80);
    out << "<circle cx=\"" << map_length(double(r.x)) << "\" cy=\"" << map_length(double(r.y))
        << "\" r=\"" << svg_number(radius) << "\" fill=\"none\" stroke=\"" << clearance_stroke
        << "\" stroke-width=\"" << svg_number(2 * edge) << "\"/>\n";
  }
  std::int64_t bar = scale_bar_length(side / 4);
  double bar_y = view.ymin - margin - line;
  out << "<rect x=\"" << svg_number(view.xmin) << "\" y=\"" << svg_number(bar_y) << "\" width=\"" << bar
      << "\" height=\"" << svg_number(font / 3) << "\" fill=\"#000000\"/>\n";
  out << "</g>\n";

  put_text(out, view.xmin, view.ymax + margin + line, font, title);
  put_text(out, view.xmin, view.ymax + margin + line / 3, font * 0.8, counts);
  for (const placed_box& b : layout.boxes) {
    if (b.box.empty()) continue;
    const place& p = *b.where;
    // Where the box's lower-left corner lands, which is the offsets only for a board placed by
    // its corner.
    const std::int64_t x = b.box.xmin, y = b.box.ymin;
    std::vector<std::string> lines = {placement_name(p),
                                      "at " + inches(x) + ", " + inches(y) + " in",
                                      "(" + millimetres(x) + ", " + millimetres(y) + " mm)"};
    if (p.quarter_turns != 0)
      lines.push_back("turned " + std::to_string(turn_degrees(p.quarter_turns)) + " degrees");
    std::size_t longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    double w = map_mils(b.box.xmax - b.box.xmin);
    double h = map_mils(b.box.ymax - b.box.ymin);
    // Three lines, a fourth for a turned placement, centred in the box.
    double more = static_cast<double>(lines.size()) - 3;
    double size = std::min(
        {font, h / (1.5 * static_cast<double>(lines.size())), w / (0.6 * static_cast<double>(longest))});
    double cx = map_mils(b.box.xmin) + w / 2;
    double cy = map_mils(b.box.ymin) + h / 2 + size * 1.2 + more * size * 0.6;
    // A white halo keeps the label readable over holes.
    std::string style = " text-anchor=\"middle\" stroke=\"#ffffff\" stroke-width=\"" +
                        svg_number(size / 5) + "\" paint-order=\"stroke\"";
    for (const std::string& l : lines) {
      put_text(out, cx, cy, size, l, style.c_str());
      cy -= size * 1.2;
    }
  }
  put_text(out, view.xmin + static_cast<double>(bar) + font / 2, bar_y, font * 0.8,
           inches(mils_to_nm(bar)) + " in (" + millimetres(mils_to_nm(bar)) + " mm)");
  // With the pictures beside it, the map links them: the plan and the panel from one file.
  if (j.want_picture) {
    const char* pictures[][2] = {{top_picture_file, "the top, seen from above"},
                                 {bottom_picture_file, "the bottom, seen from below"}};
    for (int k = 0; k < 2; ++k) {
      out << "<a href=\"" << pictures[k][0] << "\">";
      put_text(out, view.xmax, bar_y - line * (k * 0.8), font * 0.8,
               std::string(pictures[k][0]) + ": " + pictures[k][1],
               " text-anchor=\"end\" fill=\"#1565c0\" text-decoration=\"underline\"");
      out << "</a>\n";
    }
  }
  for (std::size_t k = 0; k < notes.size(); ++k) {
    put_text(out, view.xmin, bar_y - line * static_cast<double>(k + 1), font * 0.8, notes[k],
             k < first_plain_note ? " fill=\"#d50000\"" : "");
  }
  // The legend, under the notes: a swatch of each colour and what it stands for.
  for (std::size_t k = 0; k < legend.size(); ++k) {
    const legend_entry& e = legend[k];
    double y = bar_y - line * static_cast<double>(notes.size() + k + 1);
    double w = font, h = font * 0.6, x = view.xmin;
    if (e.fill) {
      out << "<rect x=\"" << svg_number(x) << "\" y=\"" << svg_number(-y - h) << "\" width=\""
          << svg_number(w) << "\" height=\"" << svg_number(h) << "\" fill=\"" << e.fill << "\"";
      if (e.stroke)
        out << " stroke=\"" << e.stroke << "\" stroke-width=\"" << svg_number(edge) << "\"";
      out << "/>\n";
    } else {
      out << "<path d=\"M" << svg_number(x) << " " << svg_number(-y - h / 2) << "H"
          << svg_number(x + w) << "\" stroke=\"" << e.stroke << "\" stroke-width=\""
          << svg_number(edge) << "\"";
      if (e.dashed) out << " stroke-dasharray=\"" << svg_number(w / 4) << "\"";
      out << "/>\n";
    }
    put_text(out, x + w * 1.5, y, font * 0.8, e.text);
  }
  out << "</svg>\n";
}

void job::write_map(const std::vector<panel_part>* parts, const milled_panel* milled) {
  std::string path = panel_path(panel_map_file);
  log_debug("write_map: output filename=%s", path.c_str());
  output_file file;
  if (!file.open(path)) {
    log_system_error(errno, "write_map: can't create %s", path.c_str());
    return;
  }
  write_panel_map(file.stream(), *this, parts, milled);
  file.close();
}
