// Packing boxes into a rectangle: where each copy of a board goes, found without the job.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

/// The size of one box to pack, in panel thousandths of an inch; both above 0.
struct pack_size {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

/// A rectangle already taken: its lower-left corner and its upper-right corner.
struct pack_obstacle {
  std::int64_t xmin = 0;
  std::int64_t ymin = 0;
  std::int64_t xmax = 0;
  std::int64_t ymax = 0;
};

/// Where a box went: its lower-left corner and whether it is turned a quarter turn (its width
/// standing up).
struct pack_spot {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool turned = false;
};

/// What a packing asks for: the area from 0,0 to `width`,`height`, the space between boxes
/// (and between a box and an obstacle), and whether boxes may turn.
struct pack_area {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t space = 0;
  bool may_turn = false;
};

/// Packs `boxes` into `area` around `obstacles`: the boxes largest first (by area, then by
/// their longer side, then in the given order), each at the free place whose top is lowest,
/// then leftmost (unturned before turned), among the maximal free rectangles left by the boxes
/// before it. One entry per box in the given order; none for a box that fits nowhere (the
/// boxes after it are still tried). The same input always gives the same spots.
std::vector<std::optional<pack_spot>> pack_boxes(const std::vector<pack_size>& boxes,
                                                 const pack_area& area,
                                                 const std::vector<pack_obstacle>& obstacles);
