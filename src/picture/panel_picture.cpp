#include "picture/panel_picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/text_input.h"
#include "geometry/board_region.h"
#include "gerber/film_file.h"
#include "job/model.h"
#include "layout/panel_edge.h"
#include "layout/panel_layout.h"
#include "layout/placed_outlines.h"
#include "milling/milled_panel.h"
#include "paths/output_file.h"
#include "picture/film_shapes.h"

namespace bg = boost::geometry;

namespace {

// The colours of the pictures, each in this one place.
const char* const background_colour = "#202020";
const char* const substrate_colour = "#9c8c5a";
const char* const copper_colour = "#e3a53a";
const char* const mask_colour = "#0b6b2b";
const char* const mask_opacity = "0.72";
const char* const legend_colour = "#f5f5f5";
const char* const vscore_colour = "#e53935";

// The films of a side, by panel layer name.
struct side_layers {
  const char* copper;
  const char* mask;
  const char* legend;
};
constexpr side_layers top_side{"top", "top_mask", "top_silk"};
constexpr side_layers bottom_side{"bottom", "bottom_mask", "bottom_silk"};

// Writes numbers with at most `decimals` decimals, trailing zeros dropped.
struct number_writer {
  int decimals = 4;
  void put(std::string& out, double v) const {
    char text[64];
    int n = std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string_view s(text, static_cast<std::size_t>(n));
    if (s.find('.') != std::string_view::npos) {
      while (s.back() == '0') s.remove_suffix(1);
      if (s.back() == '.') s.remove_suffix(1);
    }
    if (s == "-0") s = "0";
    out.append(s);
  }
};

// One polarity run of a film as SVG path data, Y downward as SVG draws.
struct path_run {
  bool dark = true;
  std::string d;
};

// Collects a film's objects as path data, one run per polarity, scaled to the picture's unit.
class svg_paths : public shape_sink {
 public:
  svg_paths(number_writer n, double scale) : n_(n), scale_(scale) { runs.push_back({}); }
  void polarity(bool dark) override {
    if (runs.back().d.empty())
      runs.back().dark = dark;
    else
      runs.push_back({dark, {}});
  }
  void shape(const film_shape& s) override {
    std::string& d = runs.back().d;
    for (const shape_contour& c : s.contours) {
      if (c.edges.empty()) continue;
      d += 'M';
      point(d, c.start);
      shape_point from = c.start;
      for (const shape_edge& e : c.edges) {
        if (!e.arc) {
          d += 'L';
          point(d, e.to);
        } else {
          double r = std::hypot(from.x - e.centre.x, from.y - e.centre.y) * scale_;
          double a0 = std::atan2(from.y - e.centre.y, from.x - e.centre.x);
          double a1 = std::atan2(e.to.y - e.centre.y, e.to.x - e.centre.x);
          double sweep = e.counter_clockwise ? a1 - a0 : a0 - a1;
          while (sweep <= 1e-12) sweep += 2 * M_PI;
          d += 'A';
          n_.put(d, r);
          d += ' ';
          n_.put(d, r);
          // Y runs downward in the picture: a counter-clockwise arc of the film turns clockwise.
          d += sweep > M_PI ? " 0 1 " : " 0 0 ";
          d += e.counter_clockwise ? '0' : '1';
          d += ' ';
          point(d, e.to);
        }
        from = e.to;
      }
      d += 'Z';
    }
  }
  std::vector<path_run> runs;

 private:
  void point(std::string& d, shape_point p) const {
    n_.put(d, p.x * scale_);
    d += ' ';
    n_.put(d, -p.y * scale_);
  }
  number_writer n_;
  double scale_;
};

// A panel box, in the picture's unit.
struct picture_box {
  double xmin, ymin, xmax, ymax;
};

// A length of the job model (thousandths of an inch) in the picture's unit.
double model_length(std::int64_t mils, length_unit unit) {
  return unit == length_unit::mm ? static_cast<double>(mils) * 0.0254
                                 : static_cast<double>(mils) / 1000;
}

// One film or drill file drawn: its runs, or why it cannot be drawn.
struct drawn_layer {
  std::string name;
  std::vector<path_run> runs;
  std::string refusal;
};

drawn_layer draw_film(const std::string& name, const std::string& path, length_unit unit,
                      number_writer n) {
  drawn_layer out{name, {}, {}};
  film_file in;
  if (!in.open(path)) {
    out.refusal = "cannot be opened";
    return out;
  }
  // Films are drawn straight into path data when their unit is the picture's, which the
  // panel's films always are; a film of the other unit is read twice.
  svg_paths paths(n, 1.0);
  film_shape_reading r = read_film_shapes(in, paths);
  if (r.refusal.empty() && r.unit != unit) {
    film_file again;
    again.open(path);
    svg_paths other(n, r.unit == length_unit::inch ? 25.4 : 1 / 25.4);
    r = read_film_shapes(again, other);
    paths = std::move(other);
  }
  out.refusal = r.refusal;
  out.runs = std::move(paths.runs);
  return out;
}

// The holes and slots of a panel drill file as written: tool lines "TnnC<diameter>", hits
// "X<x>Y<y>" and slots "X<x>Y<y>G85X<x>Y<y>", coordinates in the panel's unit and decimals.
drawn_layer draw_drills(const std::string& name, const std::string& path, const job& j,
                        number_writer n) {
  drawn_layer out{name, {}, {}};
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) {
    out.refusal = "cannot be opened";
    return out;
  }
  svg_paths paths(n, 1.0);
  double unit = std::pow(10.0, -j.format.decimals);
  double radius = 0;
  char line[256];
  auto coordinate = [&](const char*& p, char letter, double* v) {
    if (*p != letter) return false;
    char* end = nullptr;
    long long value = std::strtoll(p + 1, &end, 10);
    if (end == p + 1) return false;
    *v = static_cast<double>(value) * unit;
    p = end;
    return true;
  };
  while (std::fgets(line, sizeof line, f)) {
    const char* p = line;
    if (p[0] == 'T' && std::strchr(p, 'C')) {
      radius = std::strtod(std::strchr(p, 'C') + 1, nullptr) / 2;
      continue;
    }
    double x0, y0, x1, y1;
    if (!coordinate(p, 'X', &x0) || !coordinate(p, 'Y', &y0)) continue;
    if (std::strncmp(p, "G85", 3) == 0) {
      p += 3;
      if (!coordinate(p, 'X', &x1) || !coordinate(p, 'Y', &y1)) {
        out.refusal = std::string("slot not understood: ") + line;
        break;
      }
      paths.shape(round_draw({x0, y0}, {x1, y1}, radius));
    } else {
      film_shape s;
      s.contours.push_back(round_draw({x0, y0}, {x0, y0}, radius).contours.front());
      paths.shape(s);
    }
  }
  std::fclose(f);
  out.runs = std::move(paths.runs);
  return out;
}

// The substrate: the frame's rectangle, or each placed board's area inside its edge (its box
// where it has no closed edge).
std::string substrate_path(const job& j, length_unit unit, number_writer n, picture_box* box) {
  panel_region area;
  auto rect = [&](const film_box& b) {
    panel_rect r{static_cast<double>(b.xmin), static_cast<double>(b.ymin),
                 static_cast<double>(b.xmax), static_cast<double>(b.ymax)};
    return rect_region(r);
  };
  film_box edge = panel_edge(j);
  if (j.frame && !edge.empty()) {
    area = rect(edge);
  } else {
    panel_layout layout = lay_out_panel(j.places);
    bool outlines = std::all_of(j.places.begin(), j.places.end(), [](const place& p) {
      return !p.board->outline.empty();
    });
    placed_outlines placed;
    if (outlines) placed = place_outlines(j.places);
    if (outlines && placed.refusal.empty()) {
      for (const tab_board& b : placed.boards) area = region_union(area, board_area(b.outline));
    } else {
      for (const placed_box& b : layout.boxes)
        if (!b.box.empty()) area = region_union(area, rect(b.box));
    }
  }
  const double mil = model_length(1, unit);
  double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
  svg_paths paths(n, 1.0);
  for (const region_polygon& piece : area) {
    film_shape s;
    auto ring = [&](const auto& points) {
      shape_contour c;
      for (std::size_t k = 0; k < points.size(); ++k) {
        shape_point p{bg::get<0>(points[k]) * mil, bg::get<1>(points[k]) * mil};
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
        if (k == 0)
          c.start = p;
        else
          c.edges.push_back({p});
      }
      s.contours.push_back(c);
    };
    ring(piece.outer());
    for (const auto& inner : piece.inners()) ring(inner);
    paths.shape(s);
  }
  if (xmin <= xmax) *box = {xmin, ymin, xmax, ymax};
  std::string d;
  for (const path_run& r : paths.runs) d += r.d;
  return d;
}

// The group of one layer: its dark runs, each clear run masking what came before it.
std::string layer_group(const drawn_layer& l, const picture_box& b, number_writer n,
                        std::string& masks) {
  std::string content;
  int k = 0;
  for (const path_run& r : l.runs) {
    if (r.d.empty()) continue;
    if (r.dark) {
      content += "<path d=\"" + r.d + "\"/>\n";
      continue;
    }
    std::string id = "clear-" + l.name + "-" + std::to_string(++k);
    std::string rect;
    rect += "x=\"";
    n.put(rect, b.xmin);
    rect += "\" y=\"";
    n.put(rect, -b.ymax);
    rect += "\" width=\"";
    n.put(rect, b.xmax - b.xmin);
    rect += "\" height=\"";
    n.put(rect, b.ymax - b.ymin);
    rect += "\"";
    masks += "<mask id=\"" + id + "\" maskUnits=\"userSpaceOnUse\" " + rect + "><rect " + rect +
             " fill=\"#fff\"/><path fill=\"#000\" d=\"" + r.d + "\"/></mask>\n";
    content = "<g mask=\"url(#" + id + ")\">\n" + content + "</g>\n";
  }
  return "<g id=\"layer-" + l.name + "\">\n" + content + "</g>\n";
}

}  // namespace

bool write_panel_pictures(const job& j) {
  const length_unit unit = j.format.unit;
  number_writer n{std::max(j.format.decimals, 4)};
  // The films and drill files of the pictures, drawn side by side.
  const char* films[] = {"top", "top_mask", "top_silk", "bottom", "bottom_mask", "bottom_silk",
                         "outline", "vscore"};
  std::vector<std::future<drawn_layer>> work;
  for (const layer& l : j.panel_board.layers) {
    std::string path = j.panel_path(l.file) + temporary_suffix;
    if (l.kind() == layer_kind::drill) {
      work.push_back(std::async(std::launch::async, [&j, name = l.name, path, n] {
        return draw_drills(name, path, j, n);
      }));
    } else if (std::find(std::begin(films), std::end(films), l.name) != std::end(films)) {
      work.push_back(std::async(std::launch::async, [name = l.name, path, unit, n] {
        return draw_film(name, path, unit, n);
      }));
    }
  }
  std::map<std::string, drawn_layer> drawn;
  std::vector<std::string> drills;
  for (std::future<drawn_layer>& w : work) {
    drawn_layer l = w.get();
    if (!l.refusal.empty()) {
      log_error("picture: the panel's %s layer cannot be drawn: %s", l.name.c_str(),
                l.refusal.c_str());
      return false;
    }
    const layer* pl = j.panel_board.find_layer(l.name);
    if (pl && pl->kind() == layer_kind::drill) drills.push_back(l.name);
    drawn.emplace(l.name, std::move(l));
  }
  picture_box box{0, 0, 1, 1};
  std::string substrate = substrate_path(j, unit, n, &box);
  // A margin around the panel, for the rails' cuts and the V-score lines beyond its edge.
  double margin = std::max(box.xmax - box.xmin, box.ymax - box.ymin) * 0.03;
  picture_box view{box.xmin - margin, box.ymin - margin, box.xmax + margin, box.ymax + margin};

  std::string defs, masks;
  defs += "<path id=\"substrate\" d=\"" + substrate + "\"/>\n";
  for (const auto& [name, l] : drawn) defs += layer_group(l, view, n, masks);
  auto use = [](const std::string& name, const char* fill, const std::string& extra = "") {
    return "<use href=\"#layer-" + name + "\" fill=\"" + fill + "\"" + extra + "/>\n";
  };
  std::string view_rect;
  {
    std::string& r = view_rect;
    r += "x=\"";
    n.put(r, view.xmin);
    r += "\" y=\"";
    n.put(r, -view.ymax);
    r += "\" width=\"";
    n.put(r, view.xmax - view.xmin);
    r += "\" height=\"";
    n.put(r, view.ymax - view.ymin);
    r += "\"";
  }
  // Holes, slots and the outline film's cuts go through every layer.
  masks += "<mask id=\"cuts\" maskUnits=\"userSpaceOnUse\" " + view_rect + "><rect " + view_rect +
           " fill=\"#fff\"/>\n";
  for (const std::string& d : drills) masks += use(d, "#000");
  if (drawn.count("outline")) masks += use("outline", "#000");
  masks += "</mask>\n";

  for (const side_layers* side : {&top_side, &bottom_side}) {
    bool bottom = side == &bottom_side;
    if (drawn.count(side->mask)) {
      masks += std::string("<mask id=\"openings-") + side->mask +
               "\" maskUnits=\"userSpaceOnUse\" " + view_rect + "><rect " + view_rect +
               " fill=\"#fff\"/>\n" + use(side->mask, "#000") + "</mask>\n";
    }
    std::string path = j.panel_path(bottom ? bottom_picture_file : top_picture_file);
    output_file file;
    if (!file.open(path)) {
      log_system_error(errno, "picture: can't create %s", path.c_str());
      return false;
    }
    std::string w, h, vb;
    number_writer whole{n.decimals};
    whole.put(w, view.xmax - view.xmin);
    whole.put(h, view.ymax - view.ymin);
    const char* u = unit == length_unit::mm ? "mm" : "in";
    // Seen from below, the panel is turned over left to right.
    whole.put(vb, bottom ? -view.xmax : view.xmin);
    vb += ' ';
    whole.put(vb, -view.ymax);
    vb += ' ' + w + ' ' + h;
    std::ostream& out = file.stream();
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << u << "\" height=\"" << h
        << u << "\" viewBox=\"" << vb << "\">\n<title>" << j.output_name << ": "
        << (bottom ? "bottom, seen from below" : "top, seen from above") << "</title>\n<defs>\n"
        << defs << masks << "</defs>\n";
    out << "<rect " << (bottom ? "transform=\"scale(-1 1)\" " : "") << view_rect << " fill=\""
        << background_colour << "\"/>\n";
    out << "<g id=\"panel\"" << (bottom ? " transform=\"scale(-1 1)\"" : "") << ">\n";
    out << "<g mask=\"url(#cuts)\">\n";
    out << "<use href=\"#substrate\" fill=\"" << substrate_colour << "\"/>\n";
    if (drawn.count(side->copper)) out << use(side->copper, copper_colour);
    if (drawn.count(side->mask))
      out << "<use href=\"#substrate\" fill=\"" << mask_colour << "\" fill-opacity=\""
          << mask_opacity << "\" mask=\"url(#openings-" << side->mask << ")\"/>\n";
    if (drawn.count(side->legend)) out << use(side->legend, legend_colour);
    out << "</g>\n";
    if (drawn.count("vscore")) out << use("vscore", vscore_colour);
    out << "</g>\n</svg>\n";
    if (!file.close()) return false;
  }
  return true;
}
