// The panel tool table: drill slots with their holes, and each board's tool map.
#pragma once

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
  /// Diameter in the drill file's own units; 0 marks a free slot.
  float dia = 0;
  /// Holes drilled with this tool, in the order they were added.
  std::vector<hit> hits;
};
