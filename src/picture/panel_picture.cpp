#include "picture/panel_picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/ordered_work.h"
#include "base/text_input.h"
#include "geometry/board_region.h"
#include "gerber/film_file.h"
#include "job/model.h"
#include "layout/panel_edge.h"
#include "lengths/units.h"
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

// A coordinate of the picture: a whole number of the panel format's last digit (a
// thousandth of an inch in the default 5.3 format), Y downward as SVG draws.
using picture_unit = long long;

// The whole number nearest to `v`, halves away from zero.
inline picture_unit nearest(double v) {
  return v >= 0 ? static_cast<picture_unit>(v + 0.5) : -static_cast<picture_unit>(0.5 - v);
}

// The finest step a picture draws on, in decimals of the panel's unit: 0.0001 in (2.54 um)
// and 0.001 mm (1 um), a tenth of a pixel at 1000 dpi or less. A finer panel format would only
// make the pictures longer (each number one or two digits more, no fewer moves dropped).
constexpr int finest_inch_decimals = 4;
constexpr int finest_mm_decimals = 3;

// The grid the pictures are drawn on: steps of the panel's unit, as fine as the panel
// format's last digit but no finer than the finest step above. Every coordinate, width and
// radius is first taken to the nearest step of the panel's format (where a coordinate of the
// panel's files lies already), then to the nearest step of the grid, halves away from zero:
// one value always lands on one step, so edges two objects share stay shared.
struct picture_grid {
  /// Decimals of the grid's step in the panel's unit.
  int decimals = 3;
  /// Steps of the panel's format in one step of the grid: 1, 10, 100...
  picture_unit format_steps = 1;
  /// `n` steps of the panel's format on the grid.
  picture_unit of_format_steps(picture_unit n) const {
    if (format_steps == 1) return n;
    const picture_unit half = format_steps / 2;
    return n >= 0 ? (n + half) / format_steps : -((half - n) / format_steps);
  }
};

picture_grid grid_of(const panel_format& f) {
  picture_grid g;
  g.decimals = std::min(f.decimals, f.unit == length_unit::mm ? finest_mm_decimals
                                                               : finest_inch_decimals);
  for (int k = g.decimals; k < f.decimals; ++k) g.format_steps *= 10;
  return g;
}

// The data of one SVG path in whole units and relative commands, each number as short as it
// can be written: no separator before a minus sign, a command letter not repeated.
class path_data {
 public:
  const std::string& text() const { return d_; }
  bool empty() const { return d_.empty(); }
  std::size_t size() const { return d_.size(); }
  void clear() {
    d_.clear();
    started_ = false;
    last_ = 0;
  }
  /// True when the pen is at (x, y).
  bool at(picture_unit x, picture_unit y) const { return started_ && x == cx_ && y == cy_; }
  void move(picture_unit x, picture_unit y) {
    if (!started_) {
      command('M');
      number(x);
      number(y);
      last_ = 'L';  // pairs after M draw lines from there
      started_ = true;
    } else {
      command('m');
      number(x - cx_);
      number(y - cy_);
      last_ = 'l';
    }
    cx_ = sx_ = x;
    cy_ = sy_ = y;
  }
  void line(picture_unit x, picture_unit y) {
    picture_unit dx = x - cx_, dy = y - cy_;
    if (dx == 0 && dy == 0) return;
    if (dy == 0) {
      command('h');
      number(dx);
    } else if (dx == 0) {
      command('v');
      number(dy);
    } else {
      command('l');
      number(dx);
      number(dy);
    }
    cx_ = x;
    cy_ = y;
  }
  /// A line of no length, which a round cap draws as a dot.
  void dot() {
    command('h');
    number(0);
  }
  void arc(picture_unit r, bool large, bool clockwise, picture_unit x, picture_unit y) {
    command('a');
    number(r);
    number(r);
    number(0);
    number(large ? 1 : 0);
    number(clockwise ? 1 : 0);
    number(x - cx_);
    number(y - cy_);
    cx_ = x;
    cy_ = y;
  }
  void close() {
    command('z');
    cx_ = sx_;
    cy_ = sy_;
  }

 private:
  void command(char c) {
    if (c != last_ || c == 'z') d_ += c;
    last_ = c;
  }
  void number(picture_unit v) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned long long n = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
    do {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n);
    if (v < 0) {
      *--p = '-';
    } else if (!d_.empty() && d_.back() >= '0' && d_.back() <= '9') {
      *--p = ' ';
    }
    d_.append(p, static_cast<std::size_t>(end - p));
  }

  std::string d_;
  picture_unit cx_ = 0, cy_ = 0, sx_ = 0, sy_ = 0;
  bool started_ = false;
  char last_ = 0;
};

// Writes one film's objects as SVG elements in whole units of the picture: round apertures'
// paths as strokes with round ends, one path for each width; obround draws as their
// parallelograms filled and stroked as wide as the obround's ends; the others as filled
// outlines in one path. Each path is handed on whole once it has grown to `chunk` bytes, so
// that a film of any size is written as it is read.
class svg_elements : public shape_sink {
 public:
  /// Receives each element and the polarity run it belongs to.
  using sink_fn = std::function<void(std::size_t run, bool dark, const std::string& element)>;
  /// `units` is how many steps of the panel's format make one unit of the film; `grid` the
  /// picture's.
  svg_elements(double units, const picture_grid& grid, sink_fn emit)
      : k_(units), grid_(grid), emit_(std::move(emit)) {}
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
    outlines(s, {0, 0});
  }
  void flash(const film_shape& aperture, shape_point at) override {
    if (aperture.stroke && aperture.stroke->radius > 0) {
      film_shape::round_path r = *aperture.stroke;
      for (shape_point* p : {&r.from, &r.to, &r.centre}) {
        p->x += at.x;
        p->y += at.y;
      }
      stroke(r);
      return;
    }
    outlines(aperture, at);
  }
  void stroke(const film_shape::round_path& r) override {
    stroke_path& p = strokes_[width(r.radius)];
    picture_unit x0 = x(r.from.x), y0 = y(r.from.y), x1 = x(r.to.x), y1 = y(r.to.y);
    // A draw that starts where the last one of its width ended goes on from there; the round
    // joins make the same area as the two round ends.
    if (!p.open || !p.d.at(x0, y0)) p.d.move(x0, y0);
    if (!r.arc) {
      if (x0 == x1 && y0 == y1)
        p.d.dot();
      else
        p.d.line(x1, y1);
    } else if (r.from.x == r.to.x && r.from.y == r.to.y) {
      shape_point half{2 * r.centre.x - r.from.x, 2 * r.centre.y - r.from.y};
      arc(p.d, r.from, half, r.centre, r.counter_clockwise);
      arc(p.d, half, r.to, r.centre, r.counter_clockwise);
    } else {
      arc(p.d, r.from, r.to, r.centre, r.counter_clockwise);
    }
    p.open = true;
    if (p.d.size() >= chunk) {
      flush_stroke(width(r.radius), p, "fill=\"none\" ");
      p.open = false;
    }
  }
  void rounded(const std::vector<shape_point>& corners, double radius) override {
    if (corners.empty()) return;
    stroke_path& p = rounded_[width(radius)];
    p.d.move(x(corners[0].x), y(corners[0].y));
    for (std::size_t k = 1; k < corners.size(); ++k) p.d.line(x(corners[k].x), y(corners[k].y));
    if (corners.size() == 1) p.d.dot();
    p.d.close();
    if (p.d.size() >= chunk) flush_stroke(width(radius), p, "");
  }
  /// Hands on every path still held.
  void finish() {
    flush_fill();
    for (auto& [w, path] : strokes_) flush_stroke(w, path, "fill=\"none\" ");
    for (auto& [w, path] : rounded_) flush_stroke(w, path, "");
    strokes_.clear();
    rounded_.clear();
  }

 private:
  static constexpr std::size_t chunk = 1 << 17;

  struct stroke_path {
    path_data d;
    bool open = false;
  };

  picture_unit x(double v) const { return grid_.of_format_steps(nearest(v * k_)); }
  picture_unit y(double v) const { return -grid_.of_format_steps(nearest(v * k_)); }
  picture_unit width(double radius) const {
    return grid_.of_format_steps(nearest(2 * radius * k_));
  }

  // A contour of straight edges only, started after its first slanted edge, so that the
  // close stands for that edge: a rectangle's draw has two slanted edges among four level ones.
  bool straight_outline(const shape_contour& c, shape_point at) {
    corners_.clear();
    corners_.push_back({x(c.start.x + at.x), y(c.start.y + at.y)});
    for (const shape_edge& e : c.edges) {
      if (e.arc) return false;
      corners_.push_back({x(e.to.x + at.x), y(e.to.y + at.y)});
    }
    if (corners_.back() != corners_.front()) corners_.push_back(corners_.front());
    std::size_t n = corners_.size() - 1, first = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (corners_[k].first != corners_[k + 1].first && corners_[k].second != corners_[k + 1].second) {
        first = k + 1;
        break;
      }
    }
    fill_.move(corners_[first % n].first, corners_[first % n].second);
    for (std::size_t k = 1; k < n; ++k) {
      const auto& p = corners_[(first + k) % n];
      fill_.line(p.first, p.second);
    }
    fill_.close();
    return true;
  }

  void outlines(const film_shape& s, shape_point at) {
    for (const shape_contour& c : s.contours) {
      if (c.edges.empty()) continue;
      if (straight_outline(c, at)) continue;
      picture_unit sx = x(c.start.x + at.x), sy = y(c.start.y + at.y);
      fill_.move(sx, sy);
      shape_point from{c.start.x + at.x, c.start.y + at.y};
      for (std::size_t k = 0; k < c.edges.size(); ++k) {
        const shape_edge& e = c.edges[k];
        shape_point to{e.to.x + at.x, e.to.y + at.y};
        if (!e.arc) {
          picture_unit ex = x(to.x), ey = y(to.y);
          // The last edge back to the start is the close.
          if (k + 1 < c.edges.size() || ex != sx || ey != sy) fill_.line(ex, ey);
        } else {
          arc(fill_, from, to, {e.centre.x + at.x, e.centre.y + at.y}, e.counter_clockwise);
        }
        from = to;
      }
      fill_.close();
    }
    if (fill_.size() >= chunk) flush_fill();
  }

  void arc(path_data& d, shape_point from, shape_point to, shape_point c, bool ccw) const {
    double a0 = std::atan2(from.y - c.y, from.x - c.x);
    double a1 = std::atan2(to.y - c.y, to.x - c.x);
    double sweep = ccw ? a1 - a0 : a0 - a1;
    while (sweep <= 1e-12) sweep += 2 * M_PI;
    // Y runs downward in the picture: a counter-clockwise arc of the film turns clockwise.
    d.arc(grid_.of_format_steps(std::llround(std::hypot(from.x - c.x, from.y - c.y) * k_)),
          sweep > M_PI, !ccw, x(to.x), y(to.y));
  }

  void flush_fill() {
    if (fill_.empty()) return;
    emit_(run_, dark_, "<path stroke=\"none\" d=\"" + fill_.text() + "\"/>\n");
    fill_.clear();
  }

  void flush_stroke(picture_unit w, stroke_path& p, const char* fill) {
    if (p.d.empty()) return;
    emit_(run_, dark_,
          "<path " + std::string(fill) + "stroke-width=\"" + std::to_string(w) + "\" d=\"" +
              p.d.text() + "\"/>\n");
    p.d.clear();
    p.open = false;
  }

  double k_;
  picture_grid grid_;
  sink_fn emit_;
  std::size_t run_ = 0;
  bool dark_ = true;
  path_data fill_;
  std::vector<std::pair<picture_unit, picture_unit>> corners_;
  std::map<picture_unit, stroke_path> strokes_, rounded_;
};

// The round ends and joins of the strokes, on each layer's group: what a <use> draws inherits
// from the group it copies, not from the definitions around it.
constexpr const char* round_ends = " stroke-linecap=\"round\" stroke-linejoin=\"round\"";

// A panel box, in the picture's units.
struct picture_box {
  picture_unit xmin, ymin, xmax, ymax;
};

// A length of the job model (thousandths of an inch) in the picture's unit.
double model_length(std::int64_t mils, length_unit unit) {
  return unit == length_unit::mm ? mils_in_mm(static_cast<double>(mils))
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
std::string rect_attributes(const picture_box& b) {
  return "x=\"" + std::to_string(b.xmin) + "\" y=\"" + std::to_string(-b.ymax) + "\" width=\"" +
         std::to_string(b.xmax - b.xmin) + "\" height=\"" + std::to_string(b.ymax - b.ymin) +
         "\"";
}

// A layer's part of the pictures, drawn into a file of its own that no name shows, until the
// pictures that show it copy it.
struct layer_picture {
  std::string name;
  std::string refusal;
  int error = 0;  // errno of a file that cannot be made or written
  std::FILE* file = nullptr;
  ~layer_picture() {
    if (file) std::fclose(file);
  }
  layer_picture() = default;
  layer_picture(layer_picture&& o) noexcept
      : name(std::move(o.name)), refusal(std::move(o.refusal)), error(o.error), file(o.file) {
    o.file = nullptr;
  }
  layer_picture& operator=(layer_picture&&) = delete;
  layer_picture(const layer_picture&) = delete;
  /// Writes `text`; a failure is kept in `error`.
  void put(const std::string& text) {
    if (error == 0 && text.size() && std::fwrite(text.data(), 1, text.size(), file) != text.size())
      error = errno ? errno : EIO;
  }
};

// An unnamed file in `dir` (on the output's disk), else in the system's temporary directory.
std::FILE* unnamed_file(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) {
    if (std::FILE* f = ::fdopen(fd, "w+b")) return f;
    ::close(fd);
  }
  return std::tmpfile();
}

// Writes the group of one film's layer: straight as it is read when the film has no clear
// object; else its runs held, each clear one masking what came before it, the masks written
// before the group. Sets why the film cannot be drawn.
void draw_film_layer(layer_picture& out, const std::string& path, const panel_format& format,
                     const picture_box& view) {
  const length_unit unit = format.unit;
  const picture_grid grid = grid_of(format);
  film_survey survey = survey_film(path);
  film_file in;
  if (!survey.opened || !in.open(path)) {
    out.refusal = "cannot be opened";
    return;
  }
  double scale = unit_factor(survey.unit, unit);
  const double units = scale * std::pow(10.0, format.decimals);
  // The grid's step in the film's unit, where it is coarser than the format's last digit.
  const double step = grid.format_steps > 1 ? static_cast<double>(grid.format_steps) / units : 0;
  const std::string group = "<g id=\"layer-" + out.name + "\"" + round_ends + ">\n";
  film_shape_reading r;
  if (!survey.clear) {
    out.put(group);
    svg_elements elements(units, grid,
                          [&](std::size_t, bool, const std::string& e) { out.put(e); });
    r = read_film_shapes(in, elements, most_film_points, step);
    elements.finish();
  } else {
    struct run {
      bool dark = true;
      std::string elements;
    };
    std::vector<run> runs;
    svg_elements elements(units, grid, [&](std::size_t k, bool dark, const std::string& e) {
      if (runs.size() <= k) runs.resize(k + 1);
      runs[k].dark = dark;
      runs[k].elements += e;
    });
    r = read_film_shapes(in, elements, most_film_points, step);
    elements.finish();
    std::string content;
    const std::string rect = rect_attributes(view);
    int clear = 0;
    for (const run& k : runs) {
      if (k.elements.empty()) continue;
      if (k.dark) {
        content += k.elements;
        continue;
      }
      std::string id = "clear-" + out.name + "-" + std::to_string(++clear);
      out.put("<mask id=\"" + id + "\" maskUnits=\"userSpaceOnUse\" " + rect + "><rect " + rect +
              " fill=\"#fff\"/><g fill=\"#000\" stroke=\"#000\"" + round_ends + ">" + k.elements +
              "</g></mask>\n");
      content = "<g mask=\"url(#" + id + ")\">\n" + content + "</g>\n";
    }
    out.put(group);
    out.put(content);
  }
  out.put("</g>\n");
  out.refusal = r.refusal.empty() && r.unit != survey.unit ? "its units change midway" : r.refusal;
}

// Writes the group of a panel drill file as written: tool lines "TnnC<diameter>", hits
// "X<x>Y<y>" and slots "X<x>Y<y>G85X<x>Y<y>", coordinates in the panel's unit and decimals,
// taken to the picture's grid.
void draw_drill_layer(layer_picture& out, const std::string& path, const panel_format& format) {
  const length_unit unit = format.unit;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    out.refusal = "cannot be opened";
    return;
  }
  out.put("<g id=\"layer-" + out.name + "\"" + round_ends + ">\n");
  svg_elements elements(1.0, grid_of(format),
                        [&](std::size_t, bool, const std::string& e) { out.put(e); });
  const double units = std::pow(10.0, format.decimals);
  double radius = 0;
  // A coordinate word "X<digits>" or "Y-<digits>" at `p`, before `end`.
  auto coordinate = [](const char*& p, const char* end, char letter, double* v) {
    if (p == end || *p != letter) return false;
    const char* q = p + 1;
    bool minus = q < end && (*q == '-' || *q == '+');
    if (minus && *q == '+') minus = false;
    if (q < end && (*q == '-' || *q == '+')) ++q;
    const char* digits = q;
    long long value = 0;
    while (q < end && *q >= '0' && *q <= '9' && q - digits < 18) value = value * 10 + (*q++ - '0');
    if (q == digits) return false;
    *v = static_cast<double>(minus ? -value : value);
    p = q;
    return true;
  };
  // The hits of the tool in hand, drawn when the tool changes in rows a tenth of an inch high,
  // along each row and back along the next, so that each hit is a short move from the last.
  struct hit {
    picture_unit row, along, y;  // along: x in the rows drawn rightward, -x in the others
  };
  std::vector<hit> hits;
  const picture_unit row = std::max<picture_unit>(
      1, nearest(units * (unit == length_unit::mm ? 2.54 : 0.1)));
  auto add_hit = [&](picture_unit x, picture_unit y) {
    picture_unit r = y >= 0 ? y / row : -((-y + row - 1) / row);
    hits.push_back({r, r % 2 == 0 ? x : -x, y});
  };
  auto draw_hits = [&] {
    std::sort(hits.begin(), hits.end(), [](const hit& a, const hit& b) {
      return a.row != b.row ? a.row < b.row : a.along < b.along;
    });
    for (const hit& h : hits) {
      double x = static_cast<double>(h.row % 2 == 0 ? h.along : -h.along);
      double y = static_cast<double>(h.y);
      elements.stroke({{x, y}, {x, y}, radius, false, true, {}});
    }
    hits.clear();
  };
  std::string refusal;
  auto line = [&](const char* p, const char* end) {
    if (p < end && p[0] == 'T') {
      draw_hits();
      const char* c = static_cast<const char*>(std::memchr(p, 'C', static_cast<std::size_t>(end - p)));
      if (c) radius = std::strtod(std::string(c + 1, end).c_str(), nullptr) * units / 2;
      return;
    }
    double x0, y0, x1, y1;
    if (!coordinate(p, end, 'X', &x0) || !coordinate(p, end, 'Y', &y0)) return;
    if (end - p >= 3 && std::memcmp(p, "G85", 3) == 0) {
      p += 3;
      if (!coordinate(p, end, 'X', &x1) || !coordinate(p, end, 'Y', &y1))
        refusal = "slot not understood: " + std::string(p, end);
      else
        elements.stroke({{x0, y0}, {x1, y1}, radius, false, true, {}});
    } else {
      add_hit(static_cast<picture_unit>(x0), static_cast<picture_unit>(y0));
    }
  };
  std::vector<char> buf(1 << 20);
  std::string partial;  // a line that runs on into the next read
  std::size_t got;
  while (refusal.empty() && (got = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
    const char* p = buf.data();
    const char* end = p + got;
    while (p < end && refusal.empty()) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!nl) {
        partial.append(p, end);
        break;
      }
      if (!partial.empty()) {
        partial.append(p, nl);
        if (partial.back() == '\r') partial.pop_back();
        line(partial.data(), partial.data() + partial.size());
        partial.clear();
      } else {
        const char* e = nl;
        if (e > p && e[-1] == '\r') --e;
        line(p, e);
      }
      p = nl + 1;
    }
  }
  if (refusal.empty() && !partial.empty()) line(partial.data(), partial.data() + partial.size());
  draw_hits();
  std::fclose(f);
  elements.finish();
  out.put("</g>\n");
  out.refusal = refusal;
}

// The substrate: the frame's rectangle, less the milled gaps of a frame with a gap; without a
// frame each placed board's area inside its edge (its box where it has no closed edge).
std::string substrate_path(const job& j, const milled_panel* milled, picture_box* box) {
  panel_region area;
  auto rect = [&](const film_box& b) {
    panel_rect r{static_cast<double>(b.xmin), static_cast<double>(b.ymin),
                 static_cast<double>(b.xmax), static_cast<double>(b.ymax)};
    return rect_region(r);
  };
  film_box edge = panel_edge(j);
  placed_outlines placed;
  if (milled) placed = place_outlines(j.places);
  if (milled && placed.refusal.empty()) {
    // A frame with a gap: what the milled path leaves, the rails, the boards and the tabs
    // across the gaps (not over a board's cut-outs).
    panel_region cutouts;
    for (const tab_rail& r : milled->rails) area = region_union(area, rect(r.box));
    for (const tab_board& b : placed.boards) {
      area = region_union(area, board_area(b.outline));
      cutouts = region_union(cutouts, board_cutouts(b.outline));
    }
    for (const panel_tab& t : milled->tabs)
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
  const double units = model_length(1, j.format.unit) * std::pow(10.0, j.format.decimals);
  const picture_grid grid = grid_of(j.format);
  picture_unit xmin = LLONG_MAX, ymin = LLONG_MAX, xmax = LLONG_MIN, ymax = LLONG_MIN;
  path_data d;
  for (const region_polygon& piece : area) {
    auto ring = [&](const auto& points) {
      for (std::size_t k = 0; k < points.size(); ++k) {
        picture_unit x = grid.of_format_steps(std::llround(bg::get<0>(points[k]) * units)),
                     y = grid.of_format_steps(std::llround(bg::get<1>(points[k]) * units));
        xmin = std::min(xmin, x);
        ymin = std::min(ymin, y);
        xmax = std::max(xmax, x);
        ymax = std::max(ymax, y);
        if (k == 0)
          d.move(x, -y);
        else
          d.line(x, -y);
      }
      d.close();
    };
    ring(piece.outer());
    for (const auto& inner : piece.inners()) ring(inner);
  }
  if (xmin <= xmax) *box = {xmin, ymin, xmax, ymax};
  return d.text();
}

// The films of a side, by panel layer name.
struct side_layers {
  const char* copper;
  const char* mask;
  const char* legend;
};
constexpr side_layers top_side{"top", "top_mask", "top_silk"};
constexpr side_layers bottom_side{"bottom", "bottom_mask", "bottom_silk"};

// The layers both sides show.
bool shown_on_both(const panel_layer& l) {
  return l.kind() == layer_kind::drill || l.name == "outline" || l.name == "vscore";
}

bool shown_on(const side_layers& side, const panel_layer& l) {
  return shown_on_both(l) || l.name == side.copper || l.name == side.mask ||
         l.name == side.legend;
}

// One picture written, or the first reason it could not be.
struct side_result {
  std::string layer;
  std::string refusal;
  int error = 0;  // errno of an output that cannot be created
  std::string path;
};

// Copies what a layer's file holds into `out`; false when it cannot be read.
bool copy_layer(const layer_picture& l, std::ostream& out) {
  std::vector<char> buf(1 << 20);
  off_t at = 0;
  for (;;) {
    ssize_t got = ::pread(::fileno(l.file), buf.data(), buf.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    out.write(buf.data(), got);
    at += got;
  }
}

side_result write_side(const job& j, const side_layers& side, bool bottom,
                       const std::string& substrate, const picture_box& view,
                       const std::vector<layer_picture>& layers) {
  const length_unit unit = j.format.unit;
  const picture_grid grid = grid_of(j.format);
  number_writer n{grid.decimals};
  const double unit_length = std::pow(10.0, -grid.decimals);
  side_result result;
  result.path = j.panel_path(bottom ? bottom_picture_file : top_picture_file);
  output_file file;
  if (!file.open(result.path)) {
    result.error = errno ? errno : EIO;
    return result;
  }
  std::string w, h;
  n.put(w, static_cast<double>(view.xmax - view.xmin) * unit_length);
  n.put(h, static_cast<double>(view.ymax - view.ymin) * unit_length);
  const char* u = unit == length_unit::mm ? "mm" : "in";
  // Seen from below, the panel is turned over left to right.
  std::string vb = std::to_string(bottom ? -view.xmax : view.xmin) + ' ' +
                   std::to_string(-view.ymax) + ' ' + std::to_string(view.xmax - view.xmin) +
                   ' ' + std::to_string(view.ymax - view.ymin);
  std::ostream& out = file.stream();
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << u << "\" height=\"" << h
      << u << "\" viewBox=\"" << vb << "\">\n<title>" << j.output_name << ": "
      << (bottom ? "bottom, seen from below" : "top, seen from above") << "</title>\n"
      << "<defs>\n";
  out << "<path id=\"substrate\" d=\"" << substrate << "\"/>\n";

  // The layers this side shows, in the panel's layer order.
  std::vector<std::string> shown, drills;
  for (std::size_t k = 0; k < j.panel_board.layers.size(); ++k) {
    const panel_layer& l = j.panel_board.layers[k];
    if (!shown_on(side, l)) continue;
    if (!copy_layer(layers[k], out)) {
      result.error = errno ? errno : EIO;
      return result;
    }
    if (l.kind() == layer_kind::drill) drills.push_back(l.name);
    shown.push_back(l.name);
  }
  auto has = [&](const char* name) {
    return std::find(shown.begin(), shown.end(), name) != shown.end();
  };
  auto use = [](const std::string& name, const char* colour, const std::string& extra = "") {
    return "<use href=\"#layer-" + name + "\" fill=\"" + colour + "\" stroke=\"" + colour + "\"" +
           extra + "/>\n";
  };
  const std::string rect = rect_attributes(view);
  // Holes, slots and the outline film's cuts go through every layer.
  std::string masks = "<mask id=\"cuts\" maskUnits=\"userSpaceOnUse\" " + rect + "><rect " +
                      rect + " fill=\"#fff\"/>\n";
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

bool write_panel_pictures(const job& j, const milled_panel* milled) {
  // A panel with nothing in it is pictured as one unit square (an inch, or a millimetre).
  const picture_unit one = nearest(std::pow(10.0, grid_of(j.format).decimals));
  picture_box box{0, 0, one, one};
  const std::string substrate = substrate_path(j, milled, &box);
  // A margin around the panel, for the rails' cuts and the V-score lines beyond its edge.
  picture_unit margin = std::llround(static_cast<double>(std::max(box.xmax - box.xmin,
                                                                  box.ymax - box.ymin)) * 0.03);
  const picture_box view{box.xmin - margin, box.ymin - margin, box.xmax + margin,
                         box.ymax + margin};

  // Every layer either side shows is drawn once, each on a thread of its own.
  const auto& panel_layers = j.panel_board.layers;
  std::string dir = job_directory(j.panel_path(top_picture_file));
  std::vector<layer_picture> layers(panel_layers.size());
  std::vector<std::size_t> drawn;
  for (std::size_t k = 0; k < panel_layers.size(); ++k) {
    layers[k].name = panel_layers[k].name;
    if (shown_on(top_side, panel_layers[k]) || shown_on(bottom_side, panel_layers[k]))
      drawn.push_back(k);
  }
  {
    ordered_pipeline<std::size_t, int> pipeline(
        worker_threads(drawn.size()), drawn.size(),
        [&](std::size_t& k) {
          layer_picture& l = layers[k];
          const panel_layer& pl = panel_layers[k];
          l.file = unnamed_file(dir);
          if (!l.file) {
            l.error = errno ? errno : EIO;
            return 0;
          }
          std::string path = j.panel_path(pl.file) + temporary_suffix;
          if (pl.kind() == layer_kind::drill)
            draw_drill_layer(l, path, j.format);
          else
            draw_film_layer(l, path, j.format, view);
          if (l.error == 0 && std::fflush(l.file) != 0) l.error = errno ? errno : EIO;
          return 0;
        },
        [](int&) {});
    for (std::size_t k : drawn) pipeline.submit(k);
    pipeline.finish();
  }
  // The first layer that cannot be drawn, in the order the top picture shows them, then the
  // bottom's.
  for (const side_layers* side : {&top_side, &bottom_side}) {
    for (std::size_t k = 0; k < panel_layers.size(); ++k) {
      if (!shown_on(*side, panel_layers[k])) continue;
      const layer_picture& l = layers[k];
      if (!l.refusal.empty()) {
        log_error("picture: the panel's %s layer cannot be drawn: %s", l.name.c_str(),
                  l.refusal.c_str());
        return false;
      }
      if (l.error) {
        std::string path = j.panel_path(side == &top_side ? top_picture_file : bottom_picture_file);
        log_system_error(l.error, "picture: can't create %s", path.c_str());
        return false;
      }
    }
  }

  // The two sides are written side by side, each copying the layers it shows.
  std::vector<side_result> results(2);
  {
    ordered_pipeline<int, int> pipeline(
        worker_threads(2), 2,
        [&](int& bottom) {
          results[bottom] = write_side(j, bottom ? bottom_side : top_side, bottom, substrate,
                                       view, layers);
          return 0;
        },
        [](int&) {});
    pipeline.submit(0);
    pipeline.submit(1);
    pipeline.finish();
  }
  for (const side_result& r : results) {
    if (r.error > 0) {
      log_system_error(r.error, "picture: can't create %s", r.path.c_str());
      return false;
    }
    if (r.error < 0) return false;  // output_file has said why
  }
  return true;
}
