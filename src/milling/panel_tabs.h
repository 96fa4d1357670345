// The tabs that hold boards placed with gaps: where a board's side faces a neighbour or a rail
// across a gap, bridges of the tab width spaced evenly along the part of the side that faces it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board_scan/extents.h"
#include "lengths/units.h"
#include "geometry/board_edge.h"
#include "geometry/panel_rect.h"
#include "geometry/outline_contours.h"
#include "job/tab_keywords.h"
#include "milling/side_tabs.h"

/// A board as the tabs see it: its name, its box on the panel (nanometres) and its
/// placed outline, whose outer contour closes.
struct tab_board {
  std::string name;
  film_box box;
  board_outline outline;
  /// The board block's tab and no_tab lines as the placement turns them, measured along the
  /// sides of `box`.
  side_tab_lines sides;
};

/// A rail of the frame: the words that name it in a message ("the lower rail") and its box.
struct tab_rail {
  std::string name;
  film_box box;
};

/// The default tab count: one for each this many nanometres (2 in) of the part of a side that
/// faces a neighbour.
constexpr std::int64_t tab_spacing = 2000 * nm_per_mil;

/// What lies beyond a part of a board's side, and how far.
struct side_facing {
  /// The board whose side it is.
  std::size_t board = 0;
  /// The board it faces, or -1 - the rail's index for a rail.
  long facer = 0;
  /// The axis across the gap, and whether the side faces the axis's high end.
  tab_axis axis = tab_axis::x;
  bool high = true;
  /// The part of the side that faces it, along the side.
  std::int64_t from = 0, to = 0;
  /// The gap between the two boxes; 0 where they are edge to edge.
  std::int64_t gap = 0;
};

/// Every part of every board's side that faces a board or a rail with nothing between them:
/// each side of every box split where what lies nearest beyond it changes. A pair of boards
/// is listed once, from the side of the one that faces the axis's high end.
std::vector<side_facing> side_facings(const std::vector<tab_board>& boards,
                                      const std::vector<tab_rail>& rails);

/// A tab: a rectangle across a gap, reaching into what it joins at both ends.
struct panel_tab {
  tab_axis axis = tab_axis::x;
  /// The tab's centre line across the gap (a Y for axis X, an X for axis Y) and its width.
  double centre = 0;
  double width = 0;
  /// Along the axis: its low end, inside what it joins there, and its high end.
  double low = 0, high = 0;
  /// The boards it joins at its low and high end; -1 for a rail.
  long low_board = -1, high_board = -1;

  /// The tab's rectangle on the panel.
  panel_rect rect() const;
};

/// The most tabs a panel may have: a job that asks for more (a tab a thousandth wide, a count of
/// millions) is refused rather than left to exhaust the memory.
constexpr std::size_t max_panel_tabs = 100000;

/// How far a tab reaches past the edge that it meets into the board or rail, so that the two
/// areas overlap and join.
constexpr double tab_overlap = double(nm_per_mil);

/// The tabs, and how many hold each board.
struct tab_plan {
  std::vector<panel_tab> tabs;
  /// For each board, the tabs that meet it.
  std::vector<int> held;
  /// For each board, whether a side of its box lies against another box or a rail's.
  std::vector<bool> edge_to_edge;
  /// "frame: more than 100000 tabs" when the rules ask for more than `max_panel_tabs`; else the
  /// refusal of the first board that is neither edge to edge nor held by two tabs; empty when
  /// every board is held.
  std::string refusal;
};

/// The tabs of `rules` on the parts of the sides of `boards` that face something across a
/// gap of at most the rules' widest, `count` (or one per 2 in) evenly spaced along each part,
/// as many as fit side by side. A tab whose width runs past a board's outline is left out.
/// Where a board's side has tab lines, a part of it gets those tabs (of either board that it
/// lies between) and no others; elsewhere each stretch of a part that the no_tab lines of its
/// two sides leave free is spaced as a part of its own. A tab line that bridges no gap there
/// is refused.
tab_plan plan_tabs(const std::vector<tab_board>& boards, const std::vector<tab_rail>& rails,
                   const tab_rules& rules);

/// The refusal of a board's tab line (its words) that bridges no gap.
std::string wanted_tab_message(const std::string& board_name, const std::string& words);

/// The refusal of a board held by fewer than two tabs.
std::string held_by_message(const std::string& board_name, int tabs);
