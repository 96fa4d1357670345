#include "frame/frame_outline.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "base/text_input.h"
#include "lengths/units.h"
#include "gerber/block_reader.h"
#include "gerber/film_format.h"
#include "film/translate.h"

namespace {

using interval = std::pair<std::int64_t, std::int64_t>;

// True when the intervals together cover [lo, hi] without a hole.
bool covers(std::vector<interval> parts, std::int64_t lo, std::int64_t hi) {
  std::sort(parts.begin(), parts.end());
  std::int64_t reached = lo;
  for (const interval& p : parts) {
    if (p.first > reached) return false;
    reached = std::max(reached, p.second);
  }
  return reached >= hi;
}

// One change of the film's bytes: `length` bytes at `at` replaced by `with`.
struct edit {
  std::size_t at;
  std::size_t length;
  std::string with;
};

// The film's draws as the cut follows them.
struct contour_cutter {
  const std::string& film;
  film_box box;
  format_statement format;
  length_unit unit = length_unit::inch;
  int interpolation = 1;
  bool region = false;
  int draw = 2;          // the draw code in force in the film
  int written_draw = 2;  // the draw code in force in the film as cut
  std::int64_t x = 0, y = 0;
  std::array<std::vector<interval>, 4> sides;  // bottom, top, left, right
  std::vector<edit> edits;

  // A coordinate word's value in thousandths of an inch.
  std::int64_t mils(const char* digits, std::int64_t value, int all_digits, int decimals) const {
    if (format.trailing_zeros) {
      const char* p = digits;
      if (*p == '-' || *p == '+') ++p;
      int written = 0;
      while (p[written] >= '0' && p[written] <= '9') ++written;
      if (auto v = trailing_zeros_value(value, written, all_digits)) value = *v;
    }
    return to_mils(value, decimals, unit);
  }

  // The side of the box (bottom, top, left, right) that a straight draw lies on and the part
  // of it that the draw covers; -1 when it lies on none.
  int side_of(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              interval* part) const {
    if (y0 == y1 && (y0 == box.ymin || y0 == box.ymax)) {
      *part = std::minmax(x0, x1);
      return y0 == box.ymin ? 0 : 1;
    }
    if (x0 == x1 && (x0 == box.xmin || x0 == box.xmax)) {
      *part = std::minmax(y0, y1);
      return x0 == box.xmin ? 2 : 3;
    }
    return -1;
  }

  // The digits of the block's D word of value `d` in [start, end): its last such word; none
  // when it has none.
  std::optional<interval> d_word_digits(std::size_t start, std::size_t end, int d) const {
    std::optional<interval> found;
    for (std::size_t at = start; at < end; ++at) {
      if (film[at] != 'D') continue;
      std::size_t digits_end = at + 1;
      int value = 0;
      while (digits_end < end && film[digits_end] >= '0' && film[digits_end] <= '9' && value < 10)
        value = value * 10 + (film[digits_end++] - '0');
      if (digits_end > at + 1 && value == d) found = interval(at + 1, digits_end);
    }
    return found;
  }

  // The block of `text` whose bytes begin at `start`.
  void add_block(const char* text, std::size_t start) {
    text = data_words(text);
    if (starts_with(text, "G4") || starts_with(text, "G04")) return;  // comments
    std::int64_t nx = x, ny = y;
    bool moved = false;
    int d = 0;
    for (const char* cp = text; *cp;) {
      char code = *cp;
      std::int64_t value;
      const char* digits = cp + 1;
      cp = word_number(digits, &value);
      if (cp == digits) continue;
      switch (code) {
        case 'G':
          if (value >= 1 && value <= 3) interpolation = static_cast<int>(value);
          if (value == 36) region = true;
          if (value == 37) region = false;
          if (value == 70) unit = length_unit::inch;
          if (value == 71) unit = length_unit::mm;
          break;
        case 'X':
          nx = mils(digits, value, format.x_digits(), format.x_decimals());
          moved = true;
          break;
        case 'Y':
          ny = mils(digits, value, format.y_digits(), format.y_decimals());
          moved = true;
          break;
        case 'D':
          if (value >= 1 && value <= 3) d = static_cast<int>(value);
          break;
        default:
          break;
      }
    }
    if (d) draw = d;
    if (!moved) {
      if (d) written_draw = d;
      return;
    }
    interval part;
    int side = draw == 1 && interpolation == 1 && !region ? side_of(x, y, nx, ny, &part) : -1;
    // The block ends at its `*`, or at the end of a film whose last block has none.
    std::size_t end = std::min(film.find('*', start), film.size());
    int wanted = draw;
    if (side >= 0 && d != 0) {
      // The block's own draw code becomes D02 of as many digits.
      if (std::optional<interval> digits = d_word_digits(start, end, d)) {
        std::string with(digits->second - digits->first, '0');
        with.back() = '2';
        edits.push_back({static_cast<std::size_t>(digits->first), with.size(), with});
        wanted = 2;
      }
    } else if (side >= 0) {
      wanted = 2;
    }
    if (d == 0 && wanted != written_draw) edits.push_back({end, 0, "D0" + std::to_string(wanted)});
    if (wanted == 2 && side >= 0) sides[side].push_back(part);
    written_draw = wanted;
    x = nx;
    y = ny;
  }
};

}  // namespace

outline_cut cut_outer_contour(const std::string& film, const film_box& box) {
  contour_cutter cutter{film, box, {}, length_unit::inch, 1, false, 2, 2, 0, 0, {}, {}};
  std::istringstream in(film);
  reset_param_mode();
  std::string block;
  int result;
  while ((result = read_block(in, block, block_text::all)) != BLOCK_EOF) {
    if (is_param_block(result)) {
      const char* words = block_words(block.c_str());
      if (starts_with(words, "FS")) {
        read_format_statement(words, &cutter.format);
      } else if (auto u = read_units_statement(words)) {
        cutter.unit = *u;
      }
      continue;
    }
    cutter.add_block(block.c_str(), static_cast<std::size_t>(block_start()));
  }
  outline_cut cut;
  cut.rectangle = !box.empty() && covers(cutter.sides[0], box.xmin, box.xmax) &&
                  covers(cutter.sides[1], box.xmin, box.xmax) &&
                  covers(cutter.sides[2], box.ymin, box.ymax) &&
                  covers(cutter.sides[3], box.ymin, box.ymax);
  std::size_t from = 0;
  for (const edit& e : cutter.edits) {
    cut.text.append(film, from, e.at - from);
    cut.text += e.with;
    from = e.at + e.length;
  }
  cut.text.append(film, from, std::string::npos);
  return cut;
}
