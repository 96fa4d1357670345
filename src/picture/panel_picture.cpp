#include "picture/panel_picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// Writes numbers with at most `decimals` decimals, trailing zeros dropped, never "-0".
struct number_writer {
  int decimals = 4;
  void put(std::string& out, double v) const {
    static constexpr long long powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    long long p = powers[std::clamp(decimals, 0, 7)];
    long long n = std::llround(v * static_cast<double>(p));
    if (n < 0) {
      out += '-';
      n = -n;
    }
    char digits[24];
    int k = 0;
    long long whole = n / p, part = n % p;
    do {
      digits[k++] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole);
    while (k) out += digits[--k];
    if (part) {
      out += '.';
      int d = decimals;
      while (part % 10 == 0) {
        part /= 10;
        --d;
      }
      char frac[16];
      for (int i = d - 1; i >= 0; --i) {
        frac[i] = static_cast<char>('0' + part % 10);
        part /= 10;
      }
      out.append(frac, static_cast<std::size_t>(d));
    }
  }
};

// Writes one film's objects as SVG elements, Y downward as SVG draws, scaled to the picture's
// unit: the objects that are a round aperture's path as strokes with round ends, one path for
// each width, the others as filled outlines in one path; each path is handed on whole once it
// has grown to `chunk` bytes, so that a film of any size is written as it is read.
class svg_elements : public shape_sink {
 public:
  /// Receives each element and the polarity run it belongs to.
  using sink_fn = std::function<void(std::size_t run, bool dark, const std::string& element)>;
  svg_elements(number_writer n, double scale, sink_fn emit)
      : n_(n), scale_(scale), emit_(std::move(emit)) {}
  void polarity(bool dark) override {
    finish();
    ++run_;
    dark_ = dark;
  }
  void shape(const film_shape& s) override {
    if (s.stroke && s.stroke->radius > 0) {
      stroke(*s.stroke);
      return;
    }
    for (const shape_contour& c : s.contours) {
      if (c.edges.empty()) continue;
      fill_ += 'M';
      point(fill_, c.start);
      shape_point from = c.start;
      for (const shape_edge& e : c.edges) {
        if (!e.arc) {
          fill_ += 'L';
          point(fill_, e.to);
        } else {
          arc(fill_, from, e.to, e.centre, e.counter_clockwise);
        }
        from = e.to;
      }
      fill_ += 'Z';
    }
    if (fill_.size() >= chunk) flush_fill();
  }
  /// Hands on every path still held.
  void finish() {
    flush_fill();
    for (auto& [radius, path] : strokes_) flush_stroke(radius, path);
    strokes_.clear();
  }

 private:
  static constexpr std::size_t chunk = 1 << 20;

  struct stroke_path {
    std::string d;
    shape_point last;
    bool open = false;
  };

  void stroke(const film_shape::round_path& r) {
    stroke_path& p = strokes_[r.radius];
    // A draw that starts where the last one of its width ended goes on from there; the round
    // joins make the same area as the two round ends.
    if (!p.open || p.last.x != r.from.x || p.last.y != r.from.y) {
      p.d += 'M';
      point(p.d, r.from);
    }
    if (!r.arc) {
      p.d += 'L';
      point(p.d, r.to);
    } else if (r.from.x == r.to.x && r.from.y == r.to.y) {
      shape_point half{2 * r.centre.x - r.from.x, 2 * r.centre.y - r.from.y};
      arc(p.d, r.from, half, r.centre, r.counter_clockwise);
      arc(p.d, half, r.to, r.centre, r.counter_clockwise);
    } else {
      arc(p.d, r.from, r.to, r.centre, r.counter_clockwise);
    }
    p.last = r.to;
    p.open = true;
    if (p.d.size() >= chunk) {
      flush_stroke(r.radius, p);
      p.open = false;
    }
  }

  void arc(std::string& d, shape_point from, shape_point to, shape_point c, bool ccw) const {
    double r = std::hypot(from.x - c.x, from.y - c.y) * scale_;
    double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double a1 = std::atan2(to.y - c.y, to.x - c.x);
    double sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep <= 1e-12) sweep += 2 * M_PI;
    d += 'A';
    n_.put(d, r);
    d += ' ';
    n_.put(d, r);
    // Y runs downward in the picture: a counter-clockwise arc of the film turns clockwise.
    d += sweep > M_PI ? " 0 1 " : " 0 0 ";
    d += ccw ? '0' : '1';
    d += ' ';
    point(d, to);
  }

  void point(std::string& d, shape_point p) const {
    n_.put(d, p.x * scale_);
    d += ' ';
    n_.put(d, -p.y * scale_);
  }

  void flush_fill() {
    if (fill_.empty()) return;
    emit_(run_, dark_, "<path stroke=\"none\" d=\"" + fill_ + "\"/>\n");
    fill_.clear();
  }

  void flush_stroke(double radius, stroke_path& p) {
    if (p.d.empty()) return;
    std::string w;
    n_.put(w, 2 * radius * scale_);
    emit_(run_, dark_, "<path fill=\"none\" stroke-width=\"" + w + "\" d=\"" + p.d + "\"/>\n");
    p.d.clear();
  }

  number_writer n_;
  double scale_;
  sink_fn emit_;
  std::size_t run_ = 0;
  bool dark_ = true;
  std::string fill_;
  std::map<double, stroke_path> strokes_;
};

// The round ends and joins of the strokes, on each layer's group: what a <use> draws inherits
// from the group it copies, not from the definitions around it.
constexpr const char* round_ends = " stroke-linecap=\"round\" stroke-linejoin=\"round\"";

// A panel box, in the picture's unit.
struct picture_box {
  double xmin, ymin, xmax, ymax;
};

// A length of the job model (thousandths of an inch) in the picture's unit.
double model_length(std::int64_t mils, length_unit unit) {
  return unit == length_unit::mm ? static_cast<double>(mils) * 0.0254
                                 : static_cast<double>(mils) / 1000;
}

// What a look over a film's bytes finds before it is drawn: whether it has clear objects, and
// the unit its first units statement gives.
struct film_survey {
  bool opened = false;
  bool clear = false;
  length_unit unit = length_unit::inch;
};

film_survey survey_film(const std::string& path) {
  film_survey s;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return s;
  s.opened = true;
  bool unit_seen = false;
  std::string window;
  std::vector<char> buf(1 << 20);
  std::size_t got;
  while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
    window.assign(window.size() > 4 ? window.substr(window.size() - 4) : window);
    window.append(buf.data(), got);
    if (!s.clear && window.find("LPC") != std::string::npos) s.clear = true;
    if (!unit_seen) {
      std::size_t in = window.find("MOIN"), mm = window.find("MOMM");
      if (in != std::string::npos || mm != std::string::npos) {
        unit_seen = true;
        s.unit = mm < in ? length_unit::mm : length_unit::inch;
      }
    }
  }
  std::fclose(f);
  return s;
}

// The bounds of the picture, for the masks of clear objects and cuts.
std::string rect_attributes(const picture_box& b, number_writer n) {
  std::string r = "x=\"";
  n.put(r, b.xmin);
  r += "\" y=\"";
  n.put(r, -b.ymax);
  r += "\" width=\"";
  n.put(r, b.xmax - b.xmin);
  r += "\" height=\"";
  n.put(r, b.ymax - b.ymin);
  return r + "\"";
}

// Writes the group of one film's layer into `out`: straight as it is read when the film has no
// clear object; else its runs held, each clear one masking what came before it, the masks
// added to `masks`. Returns why the film cannot be drawn, or nothing.
std::string write_film_layer(std::ostream& out, const std::string& name, const std::string& path,
                             length_unit unit, number_writer n, const picture_box& view,
                             std::string& masks) {
  film_survey survey = survey_film(path);
  if (!survey.opened) return "cannot be opened";
  double scale = survey.unit == unit ? 1 : survey.unit == length_unit::inch ? 25.4 : 1 / 25.4;
  film_file in;
  if (!in.open(path)) return "cannot be opened";
  out << "<g id=\"layer-" << name << "\"" << round_ends << ">\n";
  film_shape_reading r;
  if (!survey.clear) {
    svg_elements elements(n, scale, [&](std::size_t, bool, const std::string& e) { out << e; });
    r = read_film_shapes(in, elements);
    elements.finish();
  } else {
    struct run {
      bool dark = true;
      std::string elements;
    };
    std::vector<run> runs;
    svg_elements elements(n, scale, [&](std::size_t k, bool dark, const std::string& e) {
      if (runs.size() <= k) runs.resize(k + 1);
      runs[k].dark = dark;
      runs[k].elements += e;
    });
    r = read_film_shapes(in, elements);
    elements.finish();
    std::string content;
    const std::string rect = rect_attributes(view, n);
    int clear = 0;
    for (const run& k : runs) {
      if (k.elements.empty()) continue;
      if (k.dark) {
        content += k.elements;
        continue;
      }
      std::string id = "clear-" + name + "-" + std::to_string(++clear);
      masks += "<mask id=\"" + id + "\" maskUnits=\"userSpaceOnUse\" " + rect + "><rect " + rect +
               " fill=\"#fff\"/><g fill=\"#000\" stroke=\"#000\"" + round_ends + ">" + k.elements +
               "</g></mask>\n";
      content = "<g mask=\"url(#" + id + ")\">\n" + content + "</g>\n";
    }
    out << content;
  }
  out << "</g>\n";
  if (r.refusal.empty() && r.unit != survey.unit) return "its units change midway";
  return r.refusal;
}

// Writes the group of a panel drill file as written: tool lines "TnnC<diameter>", hits
// "X<x>Y<y>" and slots "X<x>Y<y>G85X<x>Y<y>", coordinates in the panel's unit and decimals.
std::string write_drill_layer(std::ostream& out, const std::string& name, const std::string& path,
                              const job& j, number_writer n) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return "cannot be opened";
  out << "<g id=\"layer-" << name << "\"" << round_ends << ">\n";
  svg_elements elements(n, 1.0, [&](std::size_t, bool, const std::string& e) { out << e; });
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
  std::string refusal;
  while (refusal.empty() && std::fgets(line, sizeof line, f)) {
    const char* p = line;
    if (p[0] == 'T' && std::strchr(p, 'C')) {
      radius = std::strtod(std::strchr(p, 'C') + 1, nullptr) / 2;
      continue;
    }
    double x0, y0, x1, y1;
    if (!coordinate(p, 'X', &x0) || !coordinate(p, 'Y', &y0)) continue;
    if (std::strncmp(p, "G85", 3) == 0) {
      p += 3;
      if (!coordinate(p, 'X', &x1) || !coordinate(p, 'Y', &y1))
        refusal = std::string("slot not understood: ") + line;
      else
        elements.shape(round_draw({x0, y0}, {x1, y1}, radius));
    } else {
      elements.shape(round_draw({x0, y0}, {x0, y0}, radius));
    }
  }
  std::fclose(f);
  elements.finish();
  out << "</g>\n";
  return refusal;
}

// The substrate: the frame's rectangle, less the milled gaps of a frame with a gap; without a
// frame each placed board's area inside its edge (its box where it has no closed edge).
std::string substrate_path(const job& j, length_unit unit, number_writer n, picture_box* box) {
  panel_region area;
  auto rect = [&](const film_box& b) {
    panel_rect r{static_cast<double>(b.xmin), static_cast<double>(b.ymin),
                 static_cast<double>(b.xmax), static_cast<double>(b.ymax)};
    return rect_region(r);
  };
  film_box edge = panel_edge(j);
  placed_outlines placed;
  if (j.milled) placed = place_outlines(j.places);
  if (j.milled && placed.refusal.empty()) {
    // A frame with a gap: what the milled path leaves, the rails, the boards and the tabs
    // across the gaps (not over a board's cut-outs).
    panel_region cutouts;
    for (const tab_rail& r : j.milled->rails) area = region_union(area, rect(r.box));
    for (const tab_board& b : placed.boards) {
      area = region_union(area, board_area(b.outline));
      cutouts = region_union(cutouts, board_cutouts(b.outline));
    }
    for (const panel_tab& t : j.milled->tabs)
      area = region_union(area, region_difference(rect_region(t.rect()), cutouts));
  } else if (j.frame && !edge.empty()) {
    area = rect(edge);
  } else {
    panel_layout layout = lay_out_panel(j.places);
    bool outlines = std::all_of(j.places.begin(), j.places.end(), [](const place& p) {
      return !p.board->outline.empty();
    });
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
  std::string d;
  for (const region_polygon& piece : area) {
    auto ring = [&](const auto& points) {
      for (std::size_t k = 0; k < points.size(); ++k) {
        shape_point p{bg::get<0>(points[k]) * mil, bg::get<1>(points[k]) * mil};
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
        d += k == 0 ? 'M' : 'L';
        n.put(d, p.x);
        d += ' ';
        n.put(d, -p.y);
      }
      d += 'Z';
    };
    ring(piece.outer());
    for (const auto& inner : piece.inners()) ring(inner);
  }
  if (xmin <= xmax) *box = {xmin, ymin, xmax, ymax};
  return d;
}

// The films of a side, by panel layer name.
struct side_layers {
  const char* copper;
  const char* mask;
  const char* legend;
};
constexpr side_layers top_side{"top", "top_mask", "top_silk"};
constexpr side_layers bottom_side{"bottom", "bottom_mask", "bottom_silk"};

// One picture written, or the first reason it could not be.
struct side_result {
  std::string layer;
  std::string refusal;
  int error = 0;  // errno of an output that cannot be created
  std::string path;
};

side_result write_side(const job& j, const side_layers& side, bool bottom,
                       const std::string& substrate, const picture_box& view, number_writer n) {
  const length_unit unit = j.format.unit;
  side_result result;
  result.path = j.panel_path(bottom ? bottom_picture_file : top_picture_file);
  output_file file;
  if (!file.open(result.path)) {
    result.error = errno ? errno : EIO;
    return result;
  }
  std::string w, h, vb;
  n.put(w, view.xmax - view.xmin);
  n.put(h, view.ymax - view.ymin);
  const char* u = unit == length_unit::mm ? "mm" : "in";
  // Seen from below, the panel is turned over left to right.
  n.put(vb, bottom ? -view.xmax : view.xmin);
  vb += ' ';
  n.put(vb, -view.ymax);
  vb += ' ' + w + ' ' + h;
  std::ostream& out = file.stream();
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << u << "\" height=\"" << h
      << u << "\" viewBox=\"" << vb << "\">\n<title>" << j.output_name << ": "
      << (bottom ? "bottom, seen from below" : "top, seen from above") << "</title>\n"
      << "<defs>\n";
  out << "<path id=\"substrate\" d=\"" << substrate << "\"/>\n";

  // The layers this side shows, in the panel's layer order.
  std::string masks;
  std::vector<std::string> shown, drills;
  const char* films[] = {side.copper, side.mask, side.legend, "outline", "vscore"};
  for (const layer& l : j.panel_board.layers) {
    std::string path = j.panel_path(l.file) + temporary_suffix;
    std::string refusal;
    if (l.kind() == layer_kind::drill) {
      refusal = write_drill_layer(out, l.name, path, j, n);
      drills.push_back(l.name);
    } else if (std::find(std::begin(films), std::end(films), l.name) != std::end(films)) {
      refusal = write_film_layer(out, l.name, path, unit, n, view, masks);
    } else {
      continue;
    }
    if (!refusal.empty()) {
      result.layer = l.name;
      result.refusal = refusal;
      return result;
    }
    shown.push_back(l.name);
  }
  auto has = [&](const char* name) {
    return std::find(shown.begin(), shown.end(), name) != shown.end();
  };
  auto use = [](const std::string& name, const char* colour, const std::string& extra = "") {
    return "<use href=\"#layer-" + name + "\" fill=\"" + colour + "\" stroke=\"" + colour + "\"" +
           extra + "/>\n";
  };
  const std::string rect = rect_attributes(view, n);
  // Holes, slots and the outline film's cuts go through every layer.
  masks += "<mask id=\"cuts\" maskUnits=\"userSpaceOnUse\" " + rect + "><rect " + rect +
           " fill=\"#fff\"/>\n";
  for (const std::string& d : drills) masks += use(d, "#000");
  if (has("outline")) masks += use("outline", "#000");
  masks += "</mask>\n";
  if (has(side.mask)) {
    masks += std::string("<mask id=\"openings\" maskUnits=\"userSpaceOnUse\" ") + rect + "><rect " +
             rect + " fill=\"#fff\"/>\n" + use(side.mask, "#000") + "</mask>\n";
  }
  out << masks << "</defs>\n";
  out << "<rect " << (bottom ? "transform=\"scale(-1 1)\" " : "") << rect << " fill=\""
      << background_colour << "\"/>\n";
  out << "<g id=\"panel\"" << (bottom ? " transform=\"scale(-1 1)\"" : "") << ">\n";
  out << "<g mask=\"url(#cuts)\">\n";
  out << "<use href=\"#substrate\" fill=\"" << substrate_colour << "\"/>\n";
  if (has(side.copper)) out << use(side.copper, copper_colour);
  if (has(side.mask))
    out << "<use href=\"#substrate\" fill=\"" << mask_colour << "\" fill-opacity=\""
        << mask_opacity << "\" mask=\"url(#openings)\"/>\n";
  if (has(side.legend)) out << use(side.legend, legend_colour);
  out << "</g>\n";
  if (has("vscore")) out << use("vscore", vscore_colour);
  out << "</g>\n</svg>\n";
  if (!file.close()) result.error = -1;
  return result;
}

}  // namespace

bool write_panel_pictures(const job& j) {
  number_writer n{j.format.decimals};
  picture_box box{0, 0, 1, 1};
  const std::string substrate = substrate_path(j, j.format.unit, n, &box);
  // A margin around the panel, for the rails' cuts and the V-score lines beyond its edge.
  double margin = std::max(box.xmax - box.xmin, box.ymax - box.ymin) * 0.03;
  const picture_box view{box.xmin - margin, box.ymin - margin, box.xmax + margin,
                         box.ymax + margin};
  // The two sides are written side by side; each reads its own films and the shared ones.
  std::future<side_result> below = std::async(std::launch::async, [&] {
    return write_side(j, bottom_side, true, substrate, view, n);
  });
  side_result above = write_side(j, top_side, false, substrate, view, n);
  side_result results[] = {above, below.get()};
  for (const side_result& r : results) {
    if (r.error > 0) {
      log_system_error(r.error, "picture: can't create %s", r.path.c_str());
      return false;
    }
    if (r.error < 0) return false;  // output_file has said why
    if (!r.refusal.empty()) {
      log_error("picture: the panel's %s layer cannot be drawn: %s", r.layer.c_str(),
                r.refusal.c_str());
      return false;
    }
  }
  return true;
}
