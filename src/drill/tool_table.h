// The panel tool table: drill slots with their holes, and each board's tool map.
#pragma once

#include <cstddef>
#include <vector>

/// Number of slots of a drill table and entries of a tool map; slot 0 stands for no tool.
constexpr int drill_slots = 100;

/// A hole position on the panel, before the job's hole offset.
struct hit {
  int x = 0;
  int y = 0;
};

/// One slot of a drill table.
struct drill {
  /// Diameter in inches; 0 marks a free slot.
  float dia = 0;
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
