#include "frame/frame_outline.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "board_scan/edge_walk.h"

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
  int written_draw = 2;  // the draw code in force in the film as cut
  std::array<std::vector<interval>, 4> sides;  // bottom, top, left, right
  std::vector<edit> edits;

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

  // The data block `step` whose bytes begin at `start`.
  void add_step(const edge_step& step, std::size_t start) {
    const int d = step.d, draw = step.draw;
    if (!step.moved) {
      if (d) written_draw = d;
      return;
    }
    interval part;
    int side = draw == 1 && step.interpolation == 1 && !step.region
                   ? side_of(step.x0, step.y0, step.x1, step.y1, &part)
                   : -1;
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
  }
};

}  // namespace

outline_cut cut_outer_contour(const std::string& film, const film_box& box) {
  contour_cutter cutter{film, box, 2, {}, {}};
  std::istringstream in(film);
  walk_edge_film(in, false, [&cutter](const edge_step& step, std::uint64_t start) {
    cutter.add_step(step, static_cast<std::size_t>(start));
  });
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
