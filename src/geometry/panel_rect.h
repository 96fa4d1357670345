// A rectangle of the panel with fractions: a rail, or a tab that reaches a curved edge.
#pragma once

/// A rectangle of the panel in thousandths of an inch.
struct panel_rect {
  double xmin = 0;
  double ymin = 0;
  double xmax = 0;
  double ymax = 0;
};
