// The panel tool table: drill slots with their holes, and each board's tool map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Number of slots of a drill table and entries of a tool map; slot 0 stands for no tool.
constexpr int drill_slots = 100;

/// A hole position on the panel in the panel's unit and decimals, before the job's hole
/// offset: 32 bits, which hold 2147 mm or 2147 inches from the origin in a panel format of six
/// decimals (a hole beyond is refused), and keep a million holes in 8 MB.
struct hit {
  int x = 0;
  int y = 0;
};

/// Decimal digits of a diameter kept in the panel's unit: as many as a size converted to it
/// may have.
constexpr int size_decimals = 9;

/// One slot of a drill table.
struct drill {
  /// Diameter in inches; 0 marks a free slot.
  float dia = 0;
  /// With a "panel_format" line: the diameter in the panel's unit with `size_decimals`
  /// decimals, by which tools are shared and ordered; 0 otherwise.
  std::int64_t size = 0;
  /// Holes drilled with this tool, in the order they were added; a milled slot takes two
  /// entries, its start and its end.
  std::vector<hit> hits;
  /// Ascending indices into `hits` at which a milled slot starts.
  std::vector<std::size_t> slot_starts;

  /// Appends a hole.
  void add_hole(hit h) { hits.push_back(h); }
  /// Appends a milled slot from `start` to `end`.
  void add_slot(hit start, hit end) {
    slot_starts.push_back(hits.size());
    hits.push_back(start);
    hits.push_back(end);
  }
};

/// Calls `hole(h)` for each hole and `slot(start, end)` for each milled slot of `d`, in the
/// order they were added; stops at the first call that returns false and returns false then.
template <typename Hole, typename Slot>
bool for_each_mark(const drill& d, Hole hole, Slot slot) {
  auto next_slot = d.slot_starts.begin();
  for (std::size_t i = 0; i < d.hits.size(); ++i) {
    if (next_slot != d.slot_starts.end() && *next_slot == i) {
      if (!slot(d.hits[i], d.hits[i + 1])) return false;
      ++i;
      ++next_slot;
    } else if (!hole(d.hits[i])) {
      return false;
    }
  }
  return true;
}

/// Calls `visit(k, d)` for each tool `k` of a drill table that has a diameter, 0 excluded.
template <typename Table, typename Visit>
void for_each_tool(Table& drills, Visit visit) {
  for (int k = 1; k < drill_slots; ++k) {
    if (drills[k].dia != 0) visit(k, drills[k]);
  }
}
