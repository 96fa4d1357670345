#include "map/panel_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "job/model.h"

namespace {

using attributes = std::map<std::string, std::string>;

// Every element `name` of the SVG text with its attributes, in document order.
std::vector<attributes> elements(const std::string& svg, const std::string& name) {
  std::vector<attributes> found;
  std::regex element("<" + name + "((?: [A-Za-z0-9-]+=\"[^\"]*\")*)/?>");
  std::regex attribute(" ([A-Za-z0-9-]+)=\"([^\"]*)\"");
  for (std::sregex_iterator e(svg.begin(), svg.end(), element), end; e != end; ++e) {
    attributes a;
    std::string list = (*e)[1];
    for (std::sregex_iterator t(list.begin(), list.end(), attribute); t != end; ++t)
      a[(*t)[1]] = (*t)[2];
    found.push_back(a);
  }
  return found;
}

// The texts of the <text> elements, in document order.
std::vector<std::string> texts(const std::string& svg) {
  std::vector<std::string> found;
  std::regex text("<text[^>]*>([^<]*)</text>");
  for (std::sregex_iterator t(svg.begin(), svg.end(), text), end; t != end; ++t)
    found.push_back((*t)[1]);
  return found;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class PanelMap : public testing::Test {
 protected:
  void SetUp() override {
    j_.jobfile = "jobs/demo.job";
    j_.set_output("panel");
  }
  board& add_board(const std::string& name, film_box box) {
    j_.boards.emplace_back(name);
    j_.boards.back().box = box;
    return j_.boards.back();
  }
  void add_place(board& b, int x, int y) {
    j_.places.emplace_back(static_cast<int>(j_.places.size()) + 1);
    j_.places.back().board = &b;
    j_.places.back().xofs = x * nm_per_mil;
    j_.places.back().yofs = y * nm_per_mil;
  }
  drill& slot(int k) { return j_.panel_board.find_layer("drill")->drills[k]; }
  std::string map() {
    std::ostringstream out;
    write_panel_map(out, j_);
    return out.str();
  }

  job j_;
};

// Each placement is its board's box moved by offset and shift, labelled with its name and
// its offsets in both units; overlapping ones are red and named in a note, touching ones not.
TEST_F(PanelMap, DrawsEachPlacementAndMarksTheOverlaps) {
  board& corner = add_board("cpu", {3937, -4724, 4537, -4324});
  corner.shift = {-3937 * nm_per_mil, 4724 * nm_per_mil};  // nanometres
  board& plain = add_board("io", {100, 100, 1000, 500});
  add_place(corner, 0, 0);
  add_place(corner, 400, 300);
  add_place(plain, 1100, -100);
  add_place(plain, 1100, 300);
  std::string svg = map();

  struct want {
    const char* x;
    const char* y;
    const char* width;
    const char* height;
    const char* stroke;
  };
  const want boxes[] = {{"0", "0", "600", "400", "#d50000"},
                        {"400", "300", "600", "400", "#d50000"},
                        {"1200", "0", "900", "400", "#2e7d32"},
                        {"1200", "400", "900", "400", "#2e7d32"}};
  std::vector<attributes> rects = elements(svg, "rect");
  for (const want& w : boxes) {
    int matches = 0;
    for (attributes& r : rects) {
      if (r["x"] == w.x && r["y"] == w.y && r["width"] == w.width && r["height"] == w.height) {
        ++matches;
        EXPECT_EQ(r["stroke"], w.stroke) << w.x << "," << w.y;
      }
    }
    EXPECT_EQ(matches, 1) << "one box at " << w.x << "," << w.y;
  }
  std::vector<std::string> lines = texts(svg);
  EXPECT_TRUE(has(lines, "jobs/demo.job: panel 2.100 x 0.800 in (53.34 x 20.32 mm)"));
  EXPECT_TRUE(has(lines, "4 placements, 0 holes"));
  EXPECT_TRUE(has(lines, "cpu (place 2)"));
  EXPECT_TRUE(has(lines, "at 0.400, 0.300 in"));
  EXPECT_TRUE(has(lines, "(10.16, 7.62 mm)"));
  // io, placed at 1100,-100 by its film origin, has its box land at 1200,0: the label says where.
  EXPECT_TRUE(has(lines, "at 1.200, 0.000 in"));
  EXPECT_TRUE(has(lines, "(30.48, 0.00 mm)"));
  EXPECT_FALSE(has(lines, "at 1.100, -0.100 in"));
  EXPECT_TRUE(has(lines, "overlap: cpu (place 1) and cpu (place 2)"));
  for (const std::string& l : lines) EXPECT_EQ(l.find("io (place 3) and"), std::string::npos);
  // the outline around all four
  EXPECT_EQ(rects[1]["x"] + " " + rects[1]["y"] + " " + rects[1]["width"] + " " +
                rects[1]["height"] + " " + rects[1]["fill"],
            "0 0 2100 800 none");
}

// Holes stand where the panel drill file puts them, hole offset included, as circles of
// their diameters; the view holds them and every box, Y turned upward by the group.
TEST_F(PanelMap, DrawsTheHolesInsideTheView) {
  add_place(add_board("a", {0, 0, 1000, 500}), 0, 0);
  j_.hole_offset = {3 * nm_per_mil, -2 * nm_per_mil};
  slot(98).dia = 0.035f;
  slot(98).hits = {{100, 100}, {-400, 900}};
  slot(99).dia = 0.125f;
  slot(99).hits = {{2000, 250}};
  std::string svg = map();

  std::vector<attributes> circles = elements(svg, "circle");
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(circles[0]["cx"] + "," + circles[0]["cy"] + " r" + circles[0]["r"], "103,98 r17.5");
  EXPECT_EQ(circles[1]["cx"] + "," + circles[1]["cy"] + " r" + circles[1]["r"], "-397,898 r17.5");
  EXPECT_EQ(circles[2]["cx"] + "," + circles[2]["cy"] + " r" + circles[2]["r"], "2003,248 r62.5");
  EXPECT_TRUE(has(texts(svg), "1 placement, 3 holes"));
  EXPECT_NE(svg.find("<g transform=\"scale(1,-1)\">"), std::string::npos);

  // viewBox in the flipped frame: panel Y from -(top) down to -(top) + height
  std::vector<attributes> root = elements(svg, "svg");
  ASSERT_EQ(root.size(), 1u);
  double left, top, width, height;
  std::istringstream(root[0]["viewBox"]) >> left >> top >> width >> height;
  double panel_top = -top, panel_bottom = -top - height;
  EXPECT_LE(left, -397 - 17.5);
  EXPECT_GE(left + width, 2003 + 62.5);
  EXPECT_GE(panel_top, 898 + 17.5);
  EXPECT_LE(panel_bottom, 0);
  // the picture keeps the proportions of the view
  double px_w = std::stod(root[0]["width"]), px_h = std::stod(root[0]["height"]);
  EXPECT_EQ(std::max(px_w, px_h), 1200);
  EXPECT_NEAR(px_w / px_h, width / height, 0.01);
}

// Up to the limit every hole is drawn; above it none is, and a note says so.
TEST_F(PanelMap, LeavesTheHolesOutAboveTheLimit) {
  add_place(add_board("a", {0, 0, 100000, 100000}), 0, 0);
  slot(99).dia = 0.01f;
  slot(99).hits.assign(panel_map_hole_limit, hit{50, 50});
  std::string at_limit = map();
  std::size_t circles = 0;
  for (std::size_t p = at_limit.find("<circle"); p != std::string::npos;
       p = at_limit.find("<circle", p + 1))
    ++circles;
  EXPECT_EQ(circles, panel_map_hole_limit);

  slot(98).dia = 0.02f;
  slot(98).hits = {{7, 7}};
  std::string above = map();
  EXPECT_EQ(above.find("<circle"), std::string::npos);
  std::vector<std::string> lines = texts(above);
  EXPECT_TRUE(has(lines, "holes not drawn: 200001 holes, more than 200000"));
  EXPECT_TRUE(has(lines, "1 placement, 200001 holes"));
}

// A slot is the path its tool mills: a line between its two ends, hole offset included, as
// wide as the tool's diameter (a millimetre tool too, converted) with round ends, and no
// circles at its ends; a slot whose ends meet is a circle. The view holds every slot.
TEST_F(PanelMap, DrawsSlotsAsLinesOfTheirToolsWidth) {
  add_place(add_board("a", {0, 0, 1000, 500}), 0, 0);
  j_.hole_offset = {3 * nm_per_mil, -2 * nm_per_mil};
  slot(97).dia = mm_to_inches(1.0f);
  slot(97).add_hole({100, 100});
  slot(97).add_slot({200, 300}, {450, 300});
  slot(97).add_hole({600, 100});
  slot(97).add_slot({700, -400}, {700, -400});
  slot(99).dia = 0.125f;
  slot(99).add_slot({900, 450}, {1200, 600});
  std::string svg = map();

  std::vector<attributes> lines = elements(svg, "line");
  ASSERT_EQ(lines.size(), 2u);
  auto line_text = [](attributes& l) {
    return l["x1"] + "," + l["y1"] + " " + l["x2"] + "," + l["y2"] + " w" + l["stroke-width"];
  };
  EXPECT_EQ(line_text(lines[0]), "203,298 453,298 w39.37");
  EXPECT_EQ(line_text(lines[1]), "903,448 1203,598 w125");
  std::vector<attributes> groups = elements(svg, "g");
  EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [](attributes& g) {
    return g["stroke"] == "#263238" && g["stroke-linecap"] == "round";
  }));
  std::vector<attributes> circles = elements(svg, "circle");
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(circles[0]["cx"] + "," + circles[0]["cy"] + " r" + circles[0]["r"], "103,98 r19.69");
  EXPECT_EQ(circles[1]["cx"] + "," + circles[1]["cy"] + " r" + circles[1]["r"], "603,98 r19.69");
  EXPECT_EQ(circles[2]["cx"] + "," + circles[2]["cy"] + " r" + circles[2]["r"], "703,-402 r19.69");
  EXPECT_TRUE(has(texts(svg), "1 placement, 2 holes, 3 slots"));

  std::vector<attributes> root = elements(svg, "svg");
  ASSERT_EQ(root.size(), 1u);
  double left, top, width, height;
  std::istringstream(root[0]["viewBox"]) >> left >> top >> width >> height;
  EXPECT_GE(left + width, 1203 + 62.5);
  EXPECT_GE(-top, 598 + 62.5);
  EXPECT_LE(-top - height, -402 - 19.69);
}

// The limit counts a slot as one: up to it every hole and slot is drawn, above it none.
TEST_F(PanelMap, CountsSlotsTowardTheLimit) {
  add_place(add_board("a", {0, 0, 100000, 100000}), 0, 0);
  slot(99).dia = 0.01f;
  slot(99).hits.assign(panel_map_hole_limit - 1, hit{50, 50});
  slot(98).dia = 0.02f;
  slot(98).add_slot({10, 10}, {90, 10});
  std::string at_limit = map();
  EXPECT_EQ(elements(at_limit, "line").size(), 1u);
  EXPECT_EQ(elements(at_limit, "circle").size(), panel_map_hole_limit - 1);

  slot(98).add_slot({10, 20}, {90, 20});
  std::string above = map();
  EXPECT_EQ(above.find("<line"), std::string::npos);
  EXPECT_EQ(above.find("<circle"), std::string::npos);
  std::vector<std::string> lines = texts(above);
  EXPECT_TRUE(has(lines, "holes and slots not drawn: 199999 holes and 2 slots, more than 200000"));
  EXPECT_TRUE(has(lines, "1 placement, 199999 holes, 2 slots"));
}

// Names are escaped; a board without film coordinates is a cross at its offsets with a note;
// a panel without placements still gives a picture.
TEST_F(PanelMap, EscapesNamesAndMarksBoardsWithoutCoordinates) {
  j_.jobfile = "a&b/<job>.txt";
  add_place(add_board("r&d \"x\"", {0, 0, 100, 100}), 0, 0);
  add_place(add_board("blank", film_box{}), 500, 600);
  std::string svg = map();
  std::vector<std::string> lines = texts(svg);
  EXPECT_TRUE(has(lines, "a&amp;b/&lt;job&gt;.txt: panel 0.100 x 0.100 in (2.54 x 2.54 mm)"));
  EXPECT_TRUE(has(lines, "r&amp;d &quot;x&quot; (place 1)"));
  EXPECT_TRUE(has(lines, "blank (place 2): no film coordinates, marked by a cross at its offsets"));
  EXPECT_EQ(svg.find("<job>"), std::string::npos);
  // The cross is the one path besides the legend's line of the dashed box.
  std::vector<attributes> paths = elements(svg, "path");
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_NE(paths[0]["d"].find("M500 "), std::string::npos) << paths[0]["d"];
  EXPECT_EQ(paths[1]["stroke-dasharray"].empty(), false);

  job empty;
  empty.jobfile = "e.job";
  empty.set_output("panel");
  std::ostringstream out;
  write_panel_map(out, empty);
  EXPECT_TRUE(has(texts(out.str()), "e.job: panel empty"));
  EXPECT_TRUE(has(texts(out.str()), "0 placements, 0 holes"));
}

}  // namespace

// The edge's path in SVG: lines, arcs with their sweep and size flags, a circle in two halves.
TEST(OutlinePathData, LinesArcsAndCircles) {
  auto line = [](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    outline_segment s;
    s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
    return s;
  };
  auto arc = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 std::int64_t cx, std::int64_t cy, bool cw) {
    outline_segment s = line(x0, y0, x1, y1);
    s.arc = true, s.clockwise = cw, s.cx = cx, s.cy = cy;
    return s;
  };
  EXPECT_EQ(outline_path_data({line(0, 0, 10, 0), line(10, 0, 10, 10), line(20, 20, 30, 20)}, 5, 7),
            "M5 7L15 7L15 17M25 27L35 27");
  // A quarter turn counter-clockwise sweeps the positive way; three quarters clockwise is large.
  EXPECT_EQ(outline_path_data({arc(10, 0, 0, 10, 0, 0, false)}, 0, 0), "M10 0A10 10 0 0 1 0 10");
  EXPECT_EQ(outline_path_data({arc(10, 0, 0, 10, 0, 0, true)}, 0, 0), "M10 0A10 10 0 1 0 0 10");
  EXPECT_EQ(outline_path_data({arc(10, 0, 10, 0, 0, 0, true)}, 100, 0),
            "M110 0A10 10 0 0 0 90 0A10 10 0 0 0 110 0");
  // A quarter turn counter-clockwise about the film origin, then the shift; the arc keeps its
  // direction.
  EXPECT_EQ(outline_path_data({line(0, 0, 10, 0), arc(10, 0, 0, 10, 0, 0, false)}, 100, 0, 1),
            "M100 0L100 10A10 10 0 0 1 90 0");
}
