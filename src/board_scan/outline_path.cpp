#include "board_scan/outline_path.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "base/memory_files.h"
#include "board_scan/edge_walk.h"

namespace {

// Whether arc `s` about (cx, cy) turns no more than a quarter turn (and a little, for the
// rounding of its ends) in its direction.
bool quarter_at_most(const outline_segment& s, std::int64_t cx, std::int64_t cy) {
  double a0 = std::atan2(double(s.y0 - cy), double(s.x0 - cx));
  double a1 = std::atan2(double(s.y1 - cy), double(s.x1 - cx));
  const double turn = 2 * std::acos(-1.0);
  double sweep = std::fmod(s.clockwise ? a0 - a1 : a1 - a0, turn);
  if (sweep < 0) sweep += turn;
  return sweep <= turn / 4 + 1e-3;
}

// The segment that a drawing step makes; false for a single-quadrant arc that ends where it
// starts, which draws nothing.
bool step_segment(const edge_step& step, outline_segment* segment) {
  outline_segment s;
  s.x0 = step.x0;
  s.y0 = step.y0;
  s.x1 = step.x1;
  s.y1 = step.y1;
  if (step.interpolation != 1) {
    s.arc = true;
    s.clockwise = step.interpolation == 2;
    const std::int64_t ci = step.i, cj = step.j;
    if (step.multi_quadrant) {
      s.cx = s.x0 + ci;
      s.cy = s.y0 + cj;
    } else {
      // A single-quadrant arc sweeps at most a quarter turn: one that ends where it starts
      // draws nothing, as the film pass reads it, and is no whole circle.
      if (s.x0 == s.x1 && s.y0 == s.y1) return false;
      // Its offsets carry no sign: the centre is the one of the four that lies as far from
      // both ends, among those about which the arc turns no more than a quarter turn.
      double best = INFINITY;
      for (bool within_quarter : {true, false}) {
        for (int sx : {1, -1}) {
          for (int sy : {1, -1}) {
            std::int64_t cx = s.x0 + sx * ci, cy = s.y0 + sy * cj;
            if (within_quarter && !quarter_at_most(s, cx, cy)) continue;
            double r0 = std::hypot(double(s.x0 - cx), double(s.y0 - cy));
            double r1 = std::hypot(double(s.x1 - cx), double(s.y1 - cy));
            if (std::fabs(r0 - r1) < best) {
              best = std::fabs(r0 - r1);
              s.cx = cx;
              s.cy = cy;
            }
          }
        }
        if (best < INFINITY) break;
      }
    }
  }
  *segment = s;
  return true;
}

std::vector<outline_segment> read_path(std::istream& in, bool nanometres) {
  std::vector<outline_segment> segments;
  walk_edge_film(in, nanometres, [&](const edge_step& step, std::uint64_t) {
    if (!step.moved && step.d == 0) return;
    outline_segment s;
    if (step.draw == 1 && step_segment(step, &s)) segments.push_back(s);
  });
  return segments;
}

}  // namespace

std::vector<outline_segment> read_outline_path(const std::string& path, bool nanometres) {
  input_stream in;
  in.open(path);
  if (!in) return {};
  return read_path(in, nanometres);
}

std::vector<outline_segment> read_outline_text(const std::string& text, bool nanometres) {
  std::istringstream in(text);
  return read_path(in, nanometres);
}
