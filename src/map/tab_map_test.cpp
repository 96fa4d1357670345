// The map's milled area, tabs and milled path.
#include "map/tab_map.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

std::size_t count(const std::string& text, const std::string& pattern) {
  std::regex re(pattern);
  return static_cast<std::size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), re),
                                                std::sregex_iterator()));
}

TEST(TabMap, AreaTabsAndPath) {
  milled_path path;
  path.rings = {{{0, 0}, {1000, 0}, {1000, 500}, {0, 500}}, {{100, 100}, {200.256, 100}, {150, 180}}};
  path.open = {{{300, 300}, {300, 400}}};
  // Given in thousandths, the path and the tabs are in nanometres; the map draws thousandths.
  for (auto* set : {&path.rings, &path.open})
    for (contour& c : *set)
      for (contour_point& p : c) p = {p.x * 25400, p.y * 25400};
  EXPECT_EQ(milled_path_data(path),
            "M0 0 L1000 0 L1000 500 L0 500 Z M100 100 L200.26 100 L150 180 Z M300 300 L300 400");
  panel_tab t;
  t.axis = tab_axis::y;
  t.centre = 300 * 25400;
  t.width = 120 * 25400;
  t.low = 599 * 25400;
  t.high = 701 * 25400;
  std::ostringstream out;
  put_milled_area(out, path, {t, t}, "#cfd8dc");
  put_milled_path(out, path, 4);
  std::string svg = out.str();
  EXPECT_EQ(count(svg, "<rect x=\"240\" y=\"599\" width=\"120\" height=\"102\"/>"), 2u);
  // The area without the open chain, which encloses nothing; the path with it.
  EXPECT_EQ(count(svg, "<path d=\"M0 0 [^\"]*180 Z\" fill=\"#cfd8dc\" fill-rule=\"evenodd\"/>"), 1u);
  EXPECT_EQ(count(svg, "<path d=\"M0 0 [^\"]*L300 400\" fill=\"none\" stroke=\"#6a1b9a\" stroke-width=\"4\"/>"), 1u);
}

}  // namespace
