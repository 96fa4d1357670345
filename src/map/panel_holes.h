// The holes and slots of the panel as the map draws them: where the panel drill file puts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct job;

/// One hole: its centre in panel thousandths of an inch and half its tool's diameter.
struct hole_mark {
  std::int64_t x;
  std::int64_t y;
  double radius;
};

/// One milled slot: its two ends in panel thousandths of an inch and half its tool's diameter.
struct slot_mark {
  std::int64_t x0;
  std::int64_t y0;
  std::int64_t x1;
  std::int64_t y1;
  double radius;
};

/// The holes and slots of the panel drill table, each tool's in the drill file's order.
struct panel_holes {
  std::vector<hole_mark> holes;
  std::vector<slot_mark> slots;
  /// The table's counts, kept also when the marks are left out.
  std::size_t hole_count = 0;
  std::size_t slot_count = 0;
};

/// The holes and slots of `j`'s panel drill tables (plated, then unplated) with the job's hole
/// offset, as the drill writer adds it; when holes and slots together number more than `limit`,
/// only the counts.
panel_holes collect_panel_holes(const job& j, std::size_t limit);
