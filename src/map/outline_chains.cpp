#include "map/outline_chains.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

#include "geometry/outline_contours.h"

namespace {

using point = std::pair<std::int64_t, std::int64_t>;

bool near(point a, std::int64_t x, std::int64_t y) {
  return std::abs(a.first - x) <= contour_join_tolerance &&
         std::abs(a.second - y) <= contour_join_tolerance;
}

}  // namespace

std::vector<outline_segment> chain_outline_segments(const std::vector<outline_segment>& segments) {
  const std::size_t n = segments.size();
  // The segments by each of their ends, for the search of a neighbour.
  std::multimap<point, std::size_t> by_end;
  for (std::size_t i = 0; i < n; ++i) {
    by_end.emplace(point{segments[i].x0, segments[i].y0}, i);
    by_end.emplace(point{segments[i].x1, segments[i].y1}, i);
  }
  std::vector<bool> taken(n, false);
  // A segment not yet taken with an end within the tolerance of `p`, the one after `after` in
  // film order first; n when there is none.
  auto neighbour = [&](point p, std::size_t after) {
    if (after + 1 < n && !taken[after + 1]) {
      const outline_segment& s = segments[after + 1];
      if (near(p, s.x0, s.y0) || near(p, s.x1, s.y1)) return after + 1;
    }
    std::size_t best = n;
    for (std::int64_t dx = -contour_join_tolerance; dx <= contour_join_tolerance; ++dx) {
      for (std::int64_t dy = -contour_join_tolerance; dy <= contour_join_tolerance; ++dy) {
        auto [lo, hi] = by_end.equal_range({p.first + dx, p.second + dy});
        for (auto it = lo; it != hi; ++it) {
          if (!taken[it->second] && it->second < best) best = it->second;
        }
      }
    }
    return best;
  };
  std::vector<outline_segment> chained;
  chained.reserve(n);
  for (std::size_t first = 0; first < n; ++first) {
    if (taken[first]) continue;
    taken[first] = true;
    std::deque<outline_segment> chain{segments[first]};
    std::size_t last = first;
    // Forward from the chain's end.
    for (;;) {
      point end{chain.back().x1, chain.back().y1};
      std::size_t k = neighbour(end, last);
      if (k == n) break;
      taken[k] = true;
      outline_segment s = near(end, segments[k].x0, segments[k].y0) ? segments[k] : reversed_segment(segments[k]);
      if (s.x0 != s.x1 || s.y0 != s.y1) {  // a whole circle keeps its one point
        s.x0 = end.first;
        s.y0 = end.second;
      }
      chain.push_back(s);
      last = k;
    }
    // Back from its start, unless it closed.
    for (;;) {
      point start{chain.front().x0, chain.front().y0};
      if (chain.size() > 1 && start == point{chain.back().x1, chain.back().y1}) break;
      std::size_t k = neighbour(start, n);
      if (k == n) break;
      taken[k] = true;
      outline_segment s = near(start, segments[k].x1, segments[k].y1) ? segments[k] : reversed_segment(segments[k]);
      if (s.x0 != s.x1 || s.y0 != s.y1) {
        s.x1 = start.first;
        s.y1 = start.second;
      }
      chain.push_front(s);
    }
    chained.insert(chained.end(), chain.begin(), chain.end());
  }
  return chained;
}
