#include "milling/milled_path.h"

#include "geometry/board_region.h"

milled_path mill_panel(const std::vector<panel_rect>& rails,
                       const std::vector<board_outline>& boards,
                       const std::vector<panel_rect>& tabs) {
  panel_region covered, cutouts;
  for (const panel_rect& r : rails) covered = region_union(covered, rect_region(r));
  for (const board_outline& b : boards) {
    covered = region_union(covered, board_area(b));
    cutouts = region_union(cutouts, board_cutouts(b));
  }
  for (const panel_rect& t : tabs)
    covered = region_union(covered, region_difference(rect_region(t), cutouts));
  milled_path path;
  path.rings = region_boundary(covered);
  for (const board_outline& b : boards) path.open.insert(path.open.end(), b.open.begin(), b.open.end());
  return path;
}
