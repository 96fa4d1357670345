#include "job/panel_map.h"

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
    j_.places.back().xofs = x;
    j_.places.back().yofs = y;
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
  corner.shift = {-3937, 4724};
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
  EXPECT_TRUE(has(lines, "at 1.100, -0.100 in"));
  EXPECT_TRUE(has(lines, "(27.94, -2.54 mm)"));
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
  j_.hole_offset = {3, -2};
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

// A slot is the path of its tool as wide as the tool, with round ends, hole offset
// included, and is counted as a slot, not as the two holes at its ends.
TEST_F(PanelMap, DrawsSlotsAsTheirToolsPath) {
  add_place(add_board("a", {0, 0, 1000, 500}), 0, 0);
  j_.hole_offset = {3, -2};
  slot(99).dia = 0.04f;
  slot(99).add_hole({100, 100});
  slot(99).add_slot({200, 100}, {2400, 100});
  slot(99).add_slot({300, 300}, {300, 1300});
  std::string svg = map();

  std::vector<attributes> circles = elements(svg, "circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]["cx"] + "," + circles[0]["cy"], "103,98");
  std::vector<attributes> lines = elements(svg, "line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["x1"] + "," + lines[0]["y1"] + "-" + lines[0]["x2"] + "," + lines[0]["y2"],
            "203,98-2403,98");
  EXPECT_EQ(lines[1]["x1"] + "," + lines[1]["y1"] + "-" + lines[1]["x2"] + "," + lines[1]["y2"],
            "303,298-303,1298");
  for (attributes& l : lines) {
    EXPECT_EQ(l["stroke-width"], "40");
    EXPECT_EQ(l["stroke-linecap"], "round");
  }
  EXPECT_TRUE(has(texts(svg), "1 placement, 1 hole, 2 slots"));

  // the view holds both ends of every slot with its round end
  std::vector<attributes> root = elements(svg, "svg");
  ASSERT_EQ(root.size(), 1u);
  double left, top, width, height;
  std::istringstream(root[0]["viewBox"]) >> left >> top >> width >> height;
  EXPECT_GE(left + width, 2403 + 20);
  EXPECT_GE(-top, 1298 + 20);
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

  // A slot counts once towards the limit, though its two ends are two entries of the table.
  slot(98).hits.clear();
  slot(99).hits.resize(panel_map_hole_limit - 1);
  slot(98).add_slot({7, 7}, {9, 9});
  std::string slot_at_limit = map();
  EXPECT_NE(slot_at_limit.find("<line"), std::string::npos);
  EXPECT_TRUE(has(texts(slot_at_limit), "1 placement, 199999 holes, 1 slot"));
  slot(98).add_slot({7, 7}, {9, 9});
  std::string slots_above = map();
  EXPECT_EQ(slots_above.find("<line"), std::string::npos);
  EXPECT_TRUE(
      has(texts(slots_above), "holes not drawn: 199999 holes and 2 slots, more than 200000"));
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
  std::vector<attributes> paths = elements(svg, "path");
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_NE(paths[0]["d"].find("M500 "), std::string::npos) << paths[0]["d"];

  job empty;
  empty.jobfile = "e.job";
  empty.set_output("panel");
  std::ostringstream out;
  write_panel_map(out, empty);
  EXPECT_TRUE(has(texts(out.str()), "e.job: panel empty"));
  EXPECT_TRUE(has(texts(out.str()), "0 placements, 0 holes"));
}

}  // namespace
