// Tabs: what each side of a board faces across its gap, the tabs spaced along it, and the
// boards that too few tabs hold.
#include "milling/panel_tabs.h"

#include "geometry/board_region.h"

#include <gtest/gtest.h>

#include "tab_boards.h"

namespace {

// The lengths are nanometres; the texts give them in thousandths.
std::string describe(const side_facing& f) {
  auto mils = [](std::int64_t v) { return std::to_string(v / 25400); };
  return std::to_string(f.board) + (f.axis == tab_axis::x ? " x" : " y") + (f.high ? "+ " : "- ") +
         std::to_string(f.facer) + " " + mils(f.from) + ".." + mils(f.to) + " gap " + mils(f.gap);
}

TEST(PanelTabs, EachSideSplitByWhatLiesNearestBeyondIt) {
  gapped_panel p;
  std::vector<std::string> seen;
  for (const side_facing& f : side_facings(p.boards, p.rails)) seen.push_back(describe(f));
  // Rails are -1 lower, -2 upper, -3 left, -4 right; a pair of boards is listed from the side
  // that faces up or right.
  std::vector<std::string> expected{
      "0 x+ 1 0..600 gap 100",      "0 x- -3 0..600 gap 100",      "0 y+ 2 0..600 gap 100",
      "0 y+ -2 600..1000 gap 800",  "0 y- -1 0..1000 gap 100",     "1 x+ -4 0..600 gap 100",
      "1 y+ -2 1100..2100 gap 800", "1 y- -1 1100..2100 gap 100",  "2 x+ -4 700..1300 gap 1600",
      "2 x- -3 700..1300 gap 100",  "2 y+ -2 0..600 gap 100"};
  EXPECT_EQ(seen, expected);
}

TEST(PanelTabs, TabsBridgeTheGapsWithinReach) {
  gapped_panel p;
  tab_plan plan = plan_tabs(p.boards, p.rails, {nm(120), 0, nm(400)});
  EXPECT_EQ(plan.refusal, "");
  EXPECT_EQ(plan.held, (std::vector<int>{4, 3, 3}));
  ASSERT_EQ(plan.tabs.size(), 8u);
  // Between the two boards: straight edges, the tab reaching just into both.
  const panel_tab& between = plan.tabs[0];
  EXPECT_EQ(between.axis, tab_axis::x);
  EXPECT_EQ(between.centre, nm(300));
  EXPECT_EQ(between.low, nm(1000) - tab_overlap);
  EXPECT_EQ(between.high, nm(1100) + tab_overlap);
  EXPECT_EQ(between.low_board, 0);
  EXPECT_EQ(between.high_board, 1);
  // From the round board up to the rail: it reaches down to where the circle meets its sides.
  const panel_tab& up = plan.tabs.back();
  EXPECT_EQ(up.axis, tab_axis::y);
  EXPECT_EQ(up.centre, nm(300));
  EXPECT_NEAR(up.low, nm(1000) + 25400 * std::sqrt(300.0 * 300 - 60 * 60) - tab_overlap,
              25400 * arc_chord_tolerance);
  EXPECT_EQ(up.high, nm(1400) + tab_overlap);
  EXPECT_EQ(up.low_board, 2);
  EXPECT_EQ(up.high_board, -1);
  // Every tab joins what lies at its two ends into one piece.
  for (const panel_tab& t : plan.tabs) {
    panel_region joined = rect_region(t.rect());
    for (long end : {t.low_board, t.high_board}) {
      if (end >= 0) joined = region_union(joined, board_area(p.boards[static_cast<std::size_t>(end)].outline));
    }
    for (const tab_rail& r : p.rails) {
      panel_rect rail{double(r.box.xmin), double(r.box.ymin), double(r.box.xmax), double(r.box.ymax)};
      if (t.low_board < 0 || t.high_board < 0) joined = region_union(joined, rect_region(rail));
    }
    EXPECT_EQ(joined.size(), 1u) << t.centre;
  }
}

TEST(PanelTabs, CountSpacingAndWidth) {
  struct row {
    const char* why;
    std::int64_t length;  // of the two boards' facing sides, one above the other
    tab_rules rules;
    std::vector<double> centres;
  } rows[] = {
      {"one per 2 in, at least one", 3000, {nm(120), 0, nm(400)}, {1500}},
      {"one per 2 in of a longer side", 4500, {nm(120), 0, nm(400)}, {1125, 3375}},
      {"a count spaced evenly", 3000, {nm(120), 3, nm(400)}, {500, 1500, 2500}},
      {"no more than fit side by side", 600, {nm(120), 9, nm(400)}, {60, 180, 300, 420, 540}},
      {"a gap beyond the widest bridged", 3000, {nm(120), 3, nm(90)}, {}},
      {"a tab wider than the side", 100, {nm(120), 0, nm(400)}, {}},
  };
  for (const row& r : rows) {
    std::vector<tab_board> boards{board_at("low", rectangle_film(r.length, 500), 0, 0),
                                  board_at("high", rectangle_film(r.length, 500), 0, 600)};
    tab_plan plan = plan_tabs(boards, {}, r.rules);
    std::vector<double> centres;
    for (const panel_tab& t : plan.tabs) centres.push_back(t.centre / 25400);
    EXPECT_EQ(centres, r.centres) << r.why;
    EXPECT_EQ(plan.held[0], static_cast<int>(r.centres.size())) << r.why;
  }
}

TEST(PanelTabs, BoardsHeldByFewerThanTwoTabsAreRefused) {
  struct row {
    const char* why;
    std::vector<tab_board> boards;
    tab_rules rules;
    const char* refusal;
  } rows[] = {
      {"one tab each between two boards",
       {board_at("a", round_corner_film, 0, 0), board_at("b", round_film, 1100, 0)},
       {nm(120), 0, nm(400)},
       "frame: board a is held by 1 tabs"},
      {"two tabs each",
       {board_at("a", round_corner_film, 0, 0), board_at("b", round_film, 1100, 0)},
       {nm(120), 2, nm(400)},
       ""},
      {"too far apart for a tab",
       {board_at("a", rectangle_film(500, 500), 0, 0), board_at("b", rectangle_film(500, 500), 1000, 0)},
       {nm(120), 2, nm(400)},
       "frame: board a is held by 0 tabs"},
      {"edge to edge: held by the score line",
       {board_at("a", rectangle_film(500, 500), 0, 0), board_at("b", rectangle_film(500, 500), 500, 0)},
       {nm(120), 0, nm(400)},
       ""},
      {"more tabs than a panel may have",
       {board_at("a", rectangle_film(1000000, 500), 0, 0), board_at("b", rectangle_film(1000000, 500), 0, 600)},
       {nm(1), 200000, nm(400)},
       "frame: more than 100000 tabs"},
      {"edge to edge beside one held by one tab",
       {board_at("a", rectangle_film(500, 500), 0, 0), board_at("b", rectangle_film(500, 500), 500, 0),
        board_at("c", round_film, 1100, 0)},
       {nm(120), 0, nm(400)},
       "frame: board c is held by 1 tabs"},
  };
  for (const row& r : rows) EXPECT_EQ(plan_tabs(r.boards, {}, r.rules).refusal, r.refusal) << r.why;
}

}  // namespace

namespace {

// The tabs of a plan as "axis centre width" in the order made, or the refusal.
std::string tabs_text(const tab_plan& plan) {
  if (!plan.refusal.empty()) return plan.refusal;
  std::string text;
  for (const panel_tab& t : plan.tabs)
    text += std::string(t.axis == tab_axis::x ? "x" : "y") +
            std::to_string(std::lround(t.centre / 25400)) + "/" +
            std::to_string(std::lround(t.width / 25400)) + " ";  // thousandths
  return text;
}

// Tab and no_tab lines on the boards of the small gapped panel, worked out by hand from the
// automatic tabs of TabsBridgeTheGapsWithinReach: a tab line replaces the side's tabs (of both
// boards across the gap), a part kept free moves them into what is left, and a tab line that
// faces no gap, or too little left, is refused.
TEST(PanelTabs, TabsWhereTheLinesWantThem) {
  const std::string all = "x300/120 x300/120 y300/120 y500/120 x300/120 y1600/120 x1000/120 y300/120 ";
  struct row {
    const char* why;
    std::size_t board;
    side_tab_lines lines;
    const char* tabs;
  };
  const row rows[] = {
      {"no lines: the automatic tabs", 0, {}, all.c_str()},
      {"a tab line on the right side of the left board replaces the tab between the two",
       0, {{{box_side::right, 100, 0, "tab right 100"}}, {}},
       "x100/120 x300/120 y300/120 y500/120 x300/120 y1600/120 x1000/120 y300/120 "},
      {"the same tab asked for from the other board's left side, 200 wide",
       1, {{{box_side::left, 100, 200, "tab left 100 200"}}, {}},
       "x100/200 x300/120 y300/120 y500/120 x300/120 y1600/120 x1000/120 y300/120 "},
      {"the lower side kept free from 300 to 700: each stretch left gets a tab of its own",
       0, {{}, {{box_side::bottom, 300, 700}}},
       "x300/120 x300/120 y300/120 y150/120 y850/120 x300/120 y1600/120 x1000/120 y300/120 "},
      {"a tab line where the side faces nothing within reach is refused",
       0, {{{box_side::top, 800, 0, "tab top 800"}}, {}},
       "frame: board left: tab top 800 bridges no gap"},
      {"a tab line past the end of what the side faces is refused",
       0, {{{box_side::top, 580, 0, "tab top 580"}}, {}},
       "frame: board left: tab top 580 bridges no gap"},
      {"the round board's sides kept free but for one: held by one tab, refused",
       2, {{}, {{box_side::left, 0, 600}, {box_side::top, 0, 600}}},
       "frame: board round is held by 1 tabs"},
  };
  for (const row& r : rows) {
    gapped_panel p;
    // The rows give thousandths; the panel's lengths are nanometres.
    side_tab_lines lines = r.lines;
    for (wanted_tab& t : lines.tabs) t.at = nm(t.at), t.width = nm(t.width);
    for (kept_free& k : lines.free_parts) k.from = nm(k.from), k.to = nm(k.to);
    p.boards[r.board].sides = lines;
    EXPECT_EQ(tabs_text(plan_tabs(p.boards, p.rails, {nm(120), 0, nm(400)})), r.tabs) << r.why;
  }
}

// A quarter turn takes each side where the board takes it: the bottom to the right, the right
// to the top measured from its other end, the top to the left, the left to the bottom.
TEST(SideTabs, TurnWithTheBoard) {
  side_tab_lines lines{{{box_side::bottom, 100, 0, ""}, {box_side::right, 100, 0, ""}},
                       {{box_side::left, 50, 150}, {box_side::top, 0, 300}}};
  struct row {
    int turns;
    const char* seen;
  };
  // A board 1000 wide and 400 high.
  const row rows[] = {
      {0, "bottom 100, right 100; left 50..150, top 0..300"},
      {1, "right 100, top 300; bottom 250..350, left 0..300"},
      {2, "top 900, left 300; right 250..350, bottom 700..1000"},
      {3, "left 900, bottom 100; top 50..150, right 700..1000"},
  };
  for (const row& r : rows) {
    side_tab_lines turned = turned_side_tabs(lines, 1000, 400, r.turns);
    std::string seen;
    for (const wanted_tab& t : turned.tabs)
      seen += std::string(seen.empty() ? "" : ", ") + side_word(t.side) + " " + std::to_string(t.at);
    seen += ";";
    for (const kept_free& k : turned.free_parts)
      seen += std::string(seen.back() == ';' ? " " : ", ") + side_word(k.side) + " " +
              std::to_string(k.from) + ".." + std::to_string(k.to);
    EXPECT_EQ(seen, r.seen) << r.turns;
  }
}

// The words of the board block's lines, and the first bad one.
TEST(SideTabs, ReadsTheLinesOrNamesTheFirstBadWord) {
  struct row {
    std::vector<std::string> words;
    const char* read;
  };
  const row rows[] = {
      {{"tab", "left", "300"}, "tab left 300"},
      {{"tab", "top", "1in", "2mm"}, "tab top 1000 2mm"},  // kept exactly
      {{"no_tab", "bottom", "0", "25.4mm"}, "no_tab bottom 0 1000"},
      {{"tab", "middle", "300"}, "bad middle"},
      {{"tab", "left", "-1"}, "bad -1"},
      {{"tab", "left", "300", "0"}, "bad 0"},
      {{"no_tab", "left", "500", "500"}, "bad 500"},
      {{"no_tab", "left", "x", "500"}, "bad x"},
  };
  for (const row& r : rows) {
    side_tab_lines lines;
    const std::string* bad = read_side_tab_words(r.words, job_unit::mil, &lines);
    std::string seen = bad ? "bad " + *bad : side_tab_words(lines, job_unit::mil).front();
    EXPECT_EQ(seen, r.read) << r.words[0] << " " << r.words[1];
  }
}

}  // namespace
