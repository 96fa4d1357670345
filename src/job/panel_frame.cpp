#include "job/panel_frame.h"

void frame_boards(panel_frame& frame, const film_box& inner) {
  frame.inner = inner;
  frame.outer = inner;
  if (frame.rails != frame_rails::y) {
    frame.outer.ymin -= frame.width;
    frame.outer.ymax += frame.width;
  }
  if (frame.rails != frame_rails::x) {
    frame.outer.xmin -= frame.width;
    frame.outer.xmax += frame.width;
  }
}

bool marks_on_x_rails(const panel_frame& frame) { return frame.rails != frame_rails::y; }

std::array<film_box, 2> mark_rails(const panel_frame& frame) {
  const film_box& f = frame.outer;
  const film_box& u = frame.inner;
  if (marks_on_x_rails(frame))
    return {film_box{f.xmin, f.ymin, f.xmax, u.ymin}, film_box{f.xmin, u.ymax, f.xmax, f.ymax}};
  return {film_box{f.xmin, f.ymin, u.xmin, f.ymax}, film_box{u.xmax, f.ymin, f.xmax, f.ymax}};
}
