// The drawn path of a board's edge film: its straight and arc segments in thousandths of an
// inch, for pictures of the panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One drawn segment of an edge film, in thousandths of an inch before any offset.
struct outline_segment {
  std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// An arc about (cx, cy); a straight segment otherwise.
  bool arc = false;
  bool clockwise = false;
  std::int64_t cx = 0, cy = 0;
};

/// The segment drawn the other way round: its ends swapped, an arc's direction turned.
inline outline_segment reversed_segment(const outline_segment& s) {
  outline_segment r = s;
  r.x0 = s.x1;
  r.y0 = s.y1;
  r.x1 = s.x0;
  r.y1 = s.y0;
  r.clockwise = !s.clockwise;
  return r;
}

/// The segments that the D01 draws of the film at `path` make, in film order, with the film's
/// format and units, its interpolation modes (G01, G02, G03) and quadrant modes (G74, G75);
/// empty when the film cannot be opened.
/// With `nanometres`, the segments are in nanometres, exact where the film's format holds them.
std::vector<outline_segment> read_outline_path(const std::string& path, bool nanometres = false);

/// The same, from the film's text.
std::vector<outline_segment> read_outline_text(const std::string& text, bool nanometres = false);
