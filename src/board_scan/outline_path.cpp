#include "board_scan/outline_path.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "base/memory_files.h"
#include "base/text_input.h"
#include "gerber/block_reader.h"
#include "gerber/film_format.h"
#include "film/translate.h"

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

// The state of a film's draws as the path reader follows it.
struct path_reader {
  format_statement format;
  length_unit unit = length_unit::inch;
  int interpolation = 1;  // 1 linear, 2 clockwise, 3 counter-clockwise
  bool multi_quadrant = false;
  int draw = 2;               // the D01, D02 or D03 in force
  std::int64_t x = 0, y = 0;  // the current point, as written
  std::vector<outline_segment> segments;

  bool nanometres = false;  // the segments in nanometres rather than thousandths

  std::int64_t length(std::int64_t v, int decimals) const {
    if (!nanometres) return to_mils(v, decimals, unit);
    return length_to_nm(v, decimals < 1 || decimals > 9 ? 3 : decimals, unit);
  }
  std::int64_t mils_x(std::int64_t v) const { return length(v, format.x_decimals()); }
  std::int64_t mils_y(std::int64_t v) const { return length(v, format.y_decimals()); }

  void add_param(const char* text) {
    if (starts_with(text, "FS")) {
      read_format_statement(text, &format);
    } else if (auto u = read_units_statement(text)) {
      unit = *u;
    }
  }

  void add_block(const char* text) {
    if (starts_with(text, "G4") || starts_with(text, "G04")) return;  // comments
    std::int64_t nx = x, ny = y, i = 0, j = 0;
    bool moved = false;
    int d = 0;
    for (const char* cp = text; *cp;) {
      char code = *cp;
      std::int64_t value;
      cp = word_number(cp + 1, &value);
      switch (code) {
        case 'G':
          if (value >= 1 && value <= 3) interpolation = static_cast<int>(value);
          if (value == 74) multi_quadrant = false;
          if (value == 75) multi_quadrant = true;
          break;
        case 'X':
          nx = value;
          moved = true;
          break;
        case 'Y':
          ny = value;
          moved = true;
          break;
        case 'I':
          i = value;
          break;
        case 'J':
          j = value;
          break;
        case 'D':
          if (value >= 1 && value <= 3) d = static_cast<int>(value);
          break;
        default:
          break;
      }
    }
    if (d) draw = d;
    if (!moved && d == 0) return;
    if (draw == 1) add_segment(nx, ny, i, j);
    x = nx;
    y = ny;
  }

  void add_segment(std::int64_t nx, std::int64_t ny, std::int64_t i, std::int64_t j) {
    outline_segment s;
    s.x0 = mils_x(x);
    s.y0 = mils_y(y);
    s.x1 = mils_x(nx);
    s.y1 = mils_y(ny);
    if (interpolation != 1) {
      s.arc = true;
      s.clockwise = interpolation == 2;
      std::int64_t ci = mils_x(i), cj = mils_y(j);
      if (multi_quadrant) {
        s.cx = s.x0 + ci;
        s.cy = s.y0 + cj;
      } else {
        // A single-quadrant arc sweeps at most a quarter turn: one that ends where it starts
        // draws nothing, as the film pass reads it, and is no whole circle.
        if (s.x0 == s.x1 && s.y0 == s.y1) return;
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
    segments.push_back(s);
  }
};

std::vector<outline_segment> read_path(std::istream& in, bool nanometres) {
  path_reader reader;
  reader.nanometres = nanometres;
  reset_param_mode();
  std::string block;
  int result;
  while ((result = read_block(in, block, block_text::all)) != BLOCK_EOF) {
    if (is_param_block(result))
      reader.add_param(block.c_str());
    else
      reader.add_block(block.c_str());
  }
  return reader.segments;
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
