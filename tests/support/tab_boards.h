// Boards placed with gaps for the tests of tabs, mouse bites and the milled path: edge films
// written by hand, the shapes that must be milled out of a panel rather than scored.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "board_scan/outline_path.h"
#include "geometry/outline_contours.h"
#include "milling/panel_tabs.h"

/// G04 A 1000 by 600 board with corners rounded to a radius of 100, drawn in one stroke with
/// quarter arcs, as a common commercial CAD tool writes a board's edge.
inline const char* round_corner_film =
    "G04 1000 by 600, corners of radius 100*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nG75*\n"
    "X100Y0D02*\nG01X900Y0D01*\nG03X1000Y100I0J100D01*\nG01X1000Y500D01*\n"
    "G03X900Y600I-100J0D01*\nG01X100Y600D01*\nG03X0Y500I0J-100D01*\nG01X0Y100D01*\n"
    "G03X100Y0I100J0D01*\nM02*\n";

/// G04 A round board of diameter 600 about (300, 300): one whole circle, as today's
/// open-source CAD tool draws a circle on the edge layer.
inline const char* round_film =
    "G04 round, diameter 600*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nG75*\n"
    "X600Y300D02*\nG03X600Y300I-300J0D01*\nM02*\n";

/// G04 A 1000 by 600 rectangle with a round cut-out of radius 50 about (60, 300), close to its
/// left edge: a tab reaching into the board there must not fill it.
inline const char* cutout_film =
    "G04 1000 by 600, cut-out near the left edge*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\n"
    "G75*\nX0Y0D02*\nX1000Y0D01*\nX1000Y600D01*\nX0Y600D01*\nX0Y0D01*\nX110Y300D02*\n"
    "G03X110Y300I-50J0D01*\nM02*\n";

/// G04 A `w` by `h` rectangle, its four sides drawn one by one as today's open-source CAD tool
/// writes them.
inline std::string rectangle_film(std::int64_t w, std::int64_t h) {
  std::string W = std::to_string(w), H = std::to_string(h);
  return "G04 rectangle*\n%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\nX0Y0D02*\nX" + W +
         "Y0D01*\nX" + W + "Y0D02*\nX" + W + "Y" + H + "D01*\nX" + W + "Y" + H + "D02*\nX0Y" + H +
         "D01*\nX0Y" + H + "D02*\nX0Y0D01*\nM02*\n";
}

/// A length in thousandths of an inch, as these tests give them, in the panel's nanometres.
constexpr std::int64_t nm(std::int64_t mils) { return mils * 25400; }

/// The board drawn by `film` (in thousandths), moved by `dx`, `dy` thousandths, with the box
/// around its outline: in nanometres, as the placed boards are.
inline tab_board board_at(const std::string& name, const std::string& film, double dx,
                          double dy) {
  tab_board b;
  b.name = name;
  board_outline read = outline_contours(read_outline_text(film));
  for (auto* set : {&read.closed, &read.open})
    for (contour& c : *set)
      for (contour_point& p : c) p = {p.x * 25400, p.y * 25400};
  b.outline = placed_outline(read, 0, dx * 25400, dy * 25400);
  double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
  for (const contour& c : b.outline.closed) {
    for (const contour_point& p : c) {
      xmin = std::min(xmin, p.x);
      ymin = std::min(ymin, p.y);
      xmax = std::max(xmax, p.x);
      ymax = std::max(ymax, p.y);
    }
  }
  // Whole thousandths, as the placed boards' boxes are.
  auto side = [](double v) { return std::llround(v / 25400) * 25400; };
  b.box = {side(xmin), side(ymin), side(xmax), side(ymax)};
  return b;
}

/// Four rails of `width` around `u` (the box around the boards), their inner edges `gap` from
/// it, as a frame with gaps lays them; given in thousandths, made in nanometres.
inline std::vector<tab_rail> rails_around(film_box u, std::int64_t gap, std::int64_t width) {
  u = {nm(u.xmin), nm(u.ymin), nm(u.xmax), nm(u.ymax)};
  std::int64_t g = nm(gap), w = nm(gap + width);
  return {{"the lower rail", {u.xmin - w, u.ymin - w, u.xmax + w, u.ymin - g}},
          {"the upper rail", {u.xmin - w, u.ymax + g, u.xmax + w, u.ymax + w}},
          {"the left rail", {u.xmin - w, u.ymin - g, u.xmin - g, u.ymax + g}},
          {"the right rail", {u.xmax + g, u.ymin - g, u.xmax + w, u.ymax + g}}};
}

/// Two boards with round corners side by side and a round board above the first, 100 apart,
/// in rails 200 wide at a gap of 100: the panel of the end-to-end case, in small.
struct gapped_panel {
  std::vector<tab_board> boards{board_at("left", round_corner_film, 0, 0),
                                board_at("right", round_corner_film, 1100, 0),
                                board_at("round", round_film, 0, 700)};
  std::vector<tab_rail> rails = rails_around({0, 0, 2100, 1300}, 100, 200);
};
