// Where a board's edge lies along a line across it: the end of a tab that reaches the board
// from one of its sides, and the place of a mouse bite on that edge.
#pragma once

#include <optional>
#include <vector>

#include "geometry/outline_contours.h"

/// The axis along which a tab bridges its gap: X between a side facing right and one facing
/// left, Y between a side facing up and one facing down.
enum class tab_axis { x, y };

/// Where the line at `across` (a Y when `axis` is X, an X when it is Y) parallel to `axis`
/// first meets the outer-level contours of `o` coming from the high end of the axis
/// (`from_high`) or from its low end: the largest or the smallest crossing; none when the line
/// misses the board.
std::optional<double> edge_crossing(const board_outline& o, tab_axis axis, double across,
                                    bool from_high);

/// The crossing of every line from `across_low` to `across_high` that lies deepest inside the
/// board: the one a tab of that width must reach to meet the board along all its width; none
/// when one of the lines misses the board.
std::optional<double> deepest_crossing(const board_outline& o, tab_axis axis, double across_low,
                                       double across_high, bool from_high);

/// The edges of the outer-level contours of an outline, indexed across `axis`, so that the
/// crossings of many lines (the tabs and mouse bites along a board's sides) are each found
/// among the few edges near them rather than among all: the same results as `edge_crossing`
/// and `deepest_crossing`.
class edge_crossings {
 public:
  edge_crossings(const board_outline& o, tab_axis axis);
  /// As `edge_crossing(o, axis, across, from_high)`.
  std::optional<double> at(double across, bool from_high) const;
  /// As `deepest_crossing(o, axis, across_low, across_high, from_high)`.
  std::optional<double> deepest(double across_low, double across_high, bool from_high) const;

 private:
  struct edge {
    contour_point a, b;
  };
  std::size_t bucket(double across) const;

  tab_axis axis_;
  std::vector<edge> edges_;
  double start_ = 0, step_ = 1;                // the buckets' lower end and width, across
  std::vector<std::vector<std::size_t>> buckets_;  // the edges that reach into each bucket
  std::vector<std::size_t> long_;              // the edges across many buckets
  std::vector<double> corners_;                // the points' places across, in order
};
