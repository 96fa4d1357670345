#include "layout/box_overlaps.h"

#include <algorithm>
#include <numeric>

#include "layout/panel_layout.h"

namespace {

bool has_area(const film_box& b) { return b.xmin < b.xmax && b.ymin < b.ymax; }

struct corner {
  std::int64_t x, y;
};

// For each query, how many points lie at or below it on both axes: a sweep along X that
// counts the points passed by their Y in a Fenwick tree.
std::vector<std::uint64_t> dominated(const std::vector<corner>& points,
                                     const std::vector<corner>& queries) {
  std::vector<std::int64_t> ys;
  for (const corner& p : points) ys.push_back(p.y);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<std::uint64_t> tree(ys.size() + 1, 0);
  auto insert = [&](std::int64_t y) {
    for (std::size_t k = std::size_t(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin()) + 1;
         k < tree.size(); k += k & -k)
      ++tree[k];
  };
  auto at_or_below = [&](std::int64_t y) {
    std::uint64_t n = 0;
    for (std::size_t k = std::size_t(std::upper_bound(ys.begin(), ys.end(), y) - ys.begin()); k > 0;
         k -= k & -k)
      n += tree[k];
    return n;
  };
  std::vector<std::size_t> by_x(points.size()), order(queries.size());
  std::iota(by_x.begin(), by_x.end(), 0);
  std::iota(order.begin(), order.end(), 0);
  std::sort(by_x.begin(), by_x.end(), [&](std::size_t a, std::size_t b) { return points[a].x < points[b].x; });
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return queries[a].x < queries[b].x; });
  std::vector<std::uint64_t> counts(queries.size(), 0);
  std::size_t next = 0;
  for (std::size_t q : order) {
    while (next < by_x.size() && points[by_x[next]].x <= queries[q].x) insert(points[by_x[next++]].y);
    counts[q] = at_or_below(queries[q].y);
  }
  return counts;
}

// How many of the sorted values are at most `v`, and how many at least `v`.
std::uint64_t at_most(const std::vector<std::int64_t>& sorted, std::int64_t v) {
  return std::uint64_t(std::upper_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
}
std::uint64_t at_least(const std::vector<std::int64_t>& sorted, std::int64_t v) {
  return std::uint64_t(sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), v));
}

}  // namespace

std::vector<std::uint64_t> overlap_counts(const std::vector<film_box>& boxes) {
  std::vector<film_box> kept;
  for (const film_box& b : boxes)
    if (has_area(b)) kept.push_back(b);
  // A box B shares no area with A when it lies wholly left, right, below or above it. Boxes
  // with area cannot lie both left and right, nor both below and above, so the boxes apart
  // from A are the four one-sided counts less the four corners, each counted twice.
  std::vector<std::int64_t> xmax, xmin, ymax, ymin;
  for (const film_box& b : kept) {
    xmax.push_back(b.xmax);
    xmin.push_back(b.xmin);
    ymax.push_back(b.ymax);
    ymin.push_back(b.ymin);
  }
  for (auto* v : {&xmax, &xmin, &ymax, &ymin}) std::sort(v->begin(), v->end());
  auto corners = [&](int sx, int sy, bool point_low_x, bool point_low_y) {
    std::vector<corner> points, queries;
    for (const film_box& b : kept) {
      // A point B below-left of query A: B's high corner at or below A's low corner; the
      // other corners are the same test with an axis turned round.
      points.push_back({sx * (point_low_x ? b.xmin : b.xmax), sy * (point_low_y ? b.ymin : b.ymax)});
      queries.push_back({sx * (point_low_x ? b.xmax : b.xmin), sy * (point_low_y ? b.ymax : b.ymin)});
    }
    return dominated(points, queries);
  };
  std::vector<std::uint64_t> left_below = corners(1, 1, false, false);
  std::vector<std::uint64_t> left_above = corners(1, -1, false, true);
  std::vector<std::uint64_t> right_below = corners(-1, 1, true, false);
  std::vector<std::uint64_t> right_above = corners(-1, -1, true, true);
  std::vector<std::uint64_t> counts(boxes.size(), 0);
  std::size_t k = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!has_area(boxes[i])) continue;
    const film_box& a = boxes[i];
    std::uint64_t apart = at_most(xmax, a.xmin) + at_least(xmin, a.xmax) + at_most(ymax, a.ymin) +
                          at_least(ymin, a.ymax);
    apart -= left_below[k] + left_above[k] + right_below[k] + right_above[k];
    counts[i] = kept.size() - 1 - apart;  // the box itself is not apart from itself
    ++k;
  }
  return counts;
}

std::vector<std::pair<std::size_t, std::size_t>> first_overlaps(
    const std::vector<film_box>& boxes, const std::vector<std::uint64_t>& counts,
    std::size_t most) {
  // Every box scanned either adds a pair or shares area only with boxes before it, whose
  // scans found that pair already: at most twice `most` scans.
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < boxes.size() && pairs.size() < most; ++i) {
    if (counts[i] == 0) continue;
    for (std::size_t j = i + 1; j < boxes.size() && pairs.size() < most; ++j) {
      if (counts[j] != 0 && boxes_overlap(boxes[i], boxes[j])) pairs.emplace_back(i, j);
    }
  }
  return pairs;
}
