#include "milling/milled_panel.h"

#include <algorithm>

#include "base/log.h"
#include "lengths/length_text.h"
#include "milling/mill_gaps.h"
#include "job/frame_keywords.h"
#include "job/model.h"
#include "layout/placed_outlines.h"

namespace {

// The rails of the frame as boxes: along X the lower and the upper, the whole width of F;
// along Y the left and the right, between them or the whole height of F.
std::vector<tab_rail> frame_rail_boxes(const panel_frame& frame) {
  const film_box& f = frame.outer;
  const film_box& u = frame.inner;
  const std::int64_t g = frame.gap;
  std::vector<tab_rail> rails;
  bool x = frame.rails != frame_rails::y, y = frame.rails != frame_rails::x;
  if (x) {
    rails.push_back({"the lower rail", {f.xmin, f.ymin, f.xmax, u.ymin - g}});
    rails.push_back({"the upper rail", {f.xmin, u.ymax + g, f.xmax, f.ymax}});
  }
  if (y) {
    std::int64_t low = x ? u.ymin - g : f.ymin, high = x ? u.ymax + g : f.ymax;
    rails.push_back({"the left rail", {f.xmin, low, u.xmin - g, high}});
    rails.push_back({"the right rail", {u.xmax + g, low, f.xmax, high}});
  }
  return rails;
}

panel_rect rect_of(const film_box& b) {
  return {double(b.xmin), double(b.ymin), double(b.xmax), double(b.ymax)};
}

// The placed boards, read again where the frame check needs them after the boxes are set.
placed_outlines placed_boards(const job& j) { return place_outlines(j.places); }

}  // namespace

bool frame_has_gap(const job& j) { return j.frame && j.frame->gap > 0; }

bool frame_outlines(job& j) {
  placed_outlines placed = placed_boards(j);
  if (!placed.refusal.empty()) {
    log_error("%s", placed.refusal.c_str());
    return false;
  }
  film_box u;
  for (const tab_board& b : placed.boards) u.add(b.box);
  if (u.empty()) {
    log_error("frame: no boards to frame");
    return false;
  }
  frame_boards(*j.frame, u);
  return true;
}

bool mill_frame(job& j, std::optional<milled_panel>& milled) {
  placed_outlines placed = placed_boards(j);
  milled_panel m;
  m.rails = frame_rail_boxes(*j.frame);
  std::string refusal = mill_gap_refusal(placed.boards, m.rails, j.tab_lines.mill_diameter());
  if (!refusal.empty()) {
    log_error("%s", refusal.c_str());
    return false;
  }
  // Without a tabs line no tab is made, and every board apart from the others is refused.
  tab_rules rules = j.tab_lines.tabs ? *j.tab_lines.tabs : tab_rules{};
  tab_plan plan = plan_tabs(placed.boards, m.rails, rules);
  if (!plan.refusal.empty()) {
    log_error("%s", plan.refusal.c_str());
    return false;
  }
  m.tabs = plan.tabs;
  m.edge_to_edge = std::find(plan.edge_to_edge.begin(), plan.edge_to_edge.end(), true) !=
                   plan.edge_to_edge.end();
  std::vector<panel_rect> rails, tabs;
  for (const tab_rail& r : m.rails) rails.push_back(rect_of(r.box));
  for (const panel_tab& t : m.tabs) tabs.push_back(t.rect());
  std::vector<board_outline> outlines;
  for (const tab_board& b : placed.boards) outlines.push_back(b.outline);
  m.path = mill_panel(rails, outlines, tabs);
  if (j.tab_lines.bites) {
    std::string outside;
    m.bites = mouse_bites(m.tabs, placed.boards, *j.tab_lines.bites, &outside, j.unit);
    if (!outside.empty()) {
      log_error("%s", outside.c_str());
      return false;
    }
  }
  milled = std::move(m);
  return true;
}

void check_tab_lines(const job& j) {
  const tab_request& r = j.tab_lines;
  if (!keywords_have_frame(
          j, {{"tabs", r.tabs.has_value()}, {"mill", r.mill.has_value()}, {"mouse_bites", r.bites.has_value()}},
          true))
    return;
  if (r.bites && !r.tabs) {
    log_error("load job: mouse_bites needs tabs");
  } else if (r.bites && r.bites->diameter > r.tabs->width) {
    log_error("load job: mouse_bites wider than the tabs (mouse bites %s across, tabs %s wide)",
              length_text(double(r.bites->diameter)).c_str(),
              length_text(double(r.tabs->width)).c_str());
  }
}
