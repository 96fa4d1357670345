#include "packing/box_packing.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// A free rectangle: lower-left corner and size. Every box and obstacle is grown by the space
// on its right and top, and so is the area, so that grown boxes may touch each other.
struct free_rect {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t right() const { return x + width; }
  std::int64_t top() const { return y + height; }
};

bool contains(const free_rect& outer, const free_rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.top() <= outer.top();
}

// Takes `used` out of every free rectangle it meets: each one it meets leaves up to four
// maximal parts, beside and above and below it; then the parts inside others are dropped.
void take(std::vector<free_rect>& rects, const free_rect& used) {
  std::vector<free_rect> out;
  out.reserve(rects.size() + 4);
  for (const free_rect& r : rects) {
    if (used.x >= r.right() || used.right() <= r.x || used.y >= r.top() || used.top() <= r.y) {
      out.push_back(r);
      continue;
    }
    if (used.x > r.x) out.push_back({r.x, r.y, used.x - r.x, r.height});
    if (used.right() < r.right()) out.push_back({used.right(), r.y, r.right() - used.right(), r.height});
    if (used.y > r.y) out.push_back({r.x, r.y, r.width, used.y - r.y});
    if (used.top() < r.top()) out.push_back({r.x, used.top(), r.width, r.top() - used.top()});
  }
  // A rectangle inside another is dropped; of two equal ones the first stays.
  std::vector<free_rect> kept;
  kept.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    bool inside = false;
    for (std::size_t k = 0; k < out.size() && !inside; ++k) {
      if (k == i || !contains(out[k], out[i])) continue;
      // Equal rectangles: only the later one goes.
      inside = !contains(out[i], out[k]) || k < i;
    }
    if (!inside) kept.push_back(out[i]);
  }
  rects = std::move(kept);
}

}  // namespace

std::vector<std::optional<pack_spot>> pack_boxes(const std::vector<pack_size>& boxes,
                                                 const pack_area& area,
                                                 const std::vector<pack_obstacle>& obstacles) {
  std::vector<std::optional<pack_spot>> spots(boxes.size());
  if (area.width <= 0 || area.height <= 0) return spots;
  const std::int64_t s = area.space;
  std::vector<free_rect> rects{{0, 0, area.width + s, area.height + s}};
  for (const pack_obstacle& o : obstacles)
    take(rects, {o.xmin, o.ymin, o.xmax - o.xmin + s, o.ymax - o.ymin + s});

  // Largest first; the order given breaks ties.
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const pack_size& p = boxes[a];
    const pack_size& q = boxes[b];
    // Areas in double: nanometres squared leave 64 bits for boards of some 3 m.
    const double pa = double(p.width) * double(p.height), qa = double(q.width) * double(q.height);
    if (pa != qa) return pa > qa;
    return std::max(p.width, p.height) > std::max(q.width, q.height);
  });

  for (std::size_t i : order) {
    const pack_size& box = boxes[i];
    std::optional<std::tuple<std::int64_t, std::int64_t, bool>> best;  // top, x, turned
    free_rect chosen;
    for (int turn = 0; turn < (area.may_turn ? 2 : 1); ++turn) {
      const std::int64_t w = (turn ? box.height : box.width) + s;
      const std::int64_t h = (turn ? box.width : box.height) + s;
      for (const free_rect& r : rects) {
        if (w > r.width || h > r.height) continue;
        std::tuple<std::int64_t, std::int64_t, bool> key{r.y + h, r.x, turn == 1};
        if (!best || key < *best) {
          best = key;
          chosen = {r.x, r.y, w, h};
        }
      }
    }
    if (!best) continue;
    spots[i] = pack_spot{chosen.x, chosen.y, std::get<2>(*best)};
    take(rects, chosen);
  }
  return spots;
}
