#include "frame/vscore_lines.h"

#include <algorithm>
#include <set>

std::vector<vscore_line> vscore_lines(const panel_frame& frame,
                                      const std::vector<placed_box>& boxes) {
  if (frame.gap > 0) return edge_to_edge_lines(boxes);
  std::set<std::int64_t> xs, ys;
  for (const placed_box& b : boxes) {
    if (b.box.empty()) continue;
    xs.insert({b.box.xmin, b.box.xmax});
    ys.insert({b.box.ymin, b.box.ymax});
  }
  const film_box& f = frame.outer;
  std::vector<vscore_line> lines;
  for (std::int64_t x : xs)
    if (x != f.xmin && x != f.xmax) lines.push_back({true, x});
  for (std::int64_t y : ys)
    if (y != f.ymin && y != f.ymax) lines.push_back({false, y});
  return lines;
}

std::vector<vscore_line> edge_to_edge_lines(const std::vector<placed_box>& boxes) {
  std::set<std::int64_t> xs, ys;
  for (const placed_box& a : boxes) {
    for (const placed_box& b : boxes) {
      if (a.box.empty() || b.box.empty()) continue;
      // a's right side on b's left side, or a's top on b's bottom, along a stretch.
      if (a.box.xmax == b.box.xmin && std::min(a.box.ymax, b.box.ymax) > std::max(a.box.ymin, b.box.ymin))
        xs.insert(a.box.xmax);
      if (a.box.ymax == b.box.ymin && std::min(a.box.xmax, b.box.xmax) > std::max(a.box.xmin, b.box.xmin))
        ys.insert(a.box.ymax);
    }
  }
  std::vector<vscore_line> lines;
  for (std::int64_t x : xs) lines.push_back({true, x});
  for (std::int64_t y : ys) lines.push_back({false, y});
  return lines;
}

const placed_box* board_cut_by(const vscore_line& line, const std::vector<placed_box>& boxes) {
  for (const placed_box& b : boxes) {
    if (b.box.empty()) continue;
    bool inside = line.vertical ? b.box.xmin < line.at && line.at < b.box.xmax
                                : b.box.ymin < line.at && line.at < b.box.ymax;
    if (inside) return &b;
  }
  return nullptr;
}

std::string vscore_place(const vscore_line& line, job_unit unit) {
  return (line.vertical ? "x=" : "y=") + message_length(line.at, unit);
}
