#include "job/panel_frame.h"

void frame_boards(panel_frame& frame, const film_box& inner) {
  frame.inner = inner;
  frame.outer = inner;
  std::int64_t grown = frame.width + frame.gap;
  if (frame.rails != frame_rails::y) {
    frame.outer.ymin -= grown;
    frame.outer.ymax += grown;
  }
  if (frame.rails != frame_rails::x) {
    frame.outer.xmin -= grown;
    frame.outer.xmax += grown;
  }
}

bool marks_on_x_rails(const panel_frame& frame) { return frame.rails != frame_rails::y; }

std::array<film_box, 2> mark_rails(const panel_frame& frame) {
  const film_box& f = frame.outer;
  const film_box& u = frame.inner;
  const std::int64_t g = frame.gap;
  if (marks_on_x_rails(frame))
    return {film_box{f.xmin, f.ymin, f.xmax, u.ymin - g}, film_box{f.xmin, u.ymax + g, f.xmax, f.ymax}};
  return {film_box{f.xmin, f.ymin, u.xmin - g, f.ymax}, film_box{u.xmax + g, f.ymin, f.xmax, f.ymax}};
}
