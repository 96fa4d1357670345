#include "layout/panel_edge.h"

#include "job/model.h"
#include "layout/panel_layout.h"

film_box panel_edge(const job& j) {
  if (j.frame && !j.frame->outer.empty()) return j.frame->outer;
  return lay_out_panel(j.places).outline;
}
