#include "milling/milled_path.h"

#include "geometry/board_region.h"

milled_path mill_panel(const std::vector<panel_rect>& rails,
                       const std::vector<board_outline>& boards,
                       const std::vector<panel_rect>& tabs) {
  panel_region covered;
  if (rails.size() + boards.size() + tabs.size() <= one_by_one_pieces) {
    panel_region cutouts;
    for (const panel_rect& r : rails) covered = region_union(covered, rect_region(r));
    for (const board_outline& b : boards) {
      covered = region_union(covered, board_area(b));
      cutouts = region_union(cutouts, board_cutouts(b));
    }
    for (const panel_rect& t : tabs)
      covered = region_union(covered, region_difference(rect_region(t), cutouts));
  } else {
    std::vector<panel_region> pieces, holes, bridges;
    for (const panel_rect& r : rails) pieces.push_back(rect_region(r));
    for (const board_outline& b : boards) {
      pieces.push_back(board_area(b));
      panel_region c = board_cutouts(b);
      if (!c.empty()) holes.push_back(std::move(c));
    }
    // The tabs are joined first, and what of them lies in a cut-out is taken away once.
    for (const panel_rect& t : tabs) bridges.push_back(rect_region(t));
    panel_region joined_tabs = region_union_all(std::move(bridges));
    if (!holes.empty())
      joined_tabs = region_difference(joined_tabs, region_union_all(std::move(holes)));
    pieces.push_back(std::move(joined_tabs));
    covered = region_union_all(std::move(pieces));
  }
  milled_path path;
  path.rings = region_boundary(covered);
  for (const board_outline& b : boards) path.open.insert(path.open.end(), b.open.begin(), b.open.end());
  return path;
}
