#include "lengths/quarter_turn.h"

#include <algorithm>

std::optional<int> quarter_turns_of(const std::string& degrees) {
  if (degrees == "0") return 0;
  if (degrees == "90") return 1;
  if (degrees == "180") return 2;
  if (degrees == "270") return 3;
  return std::nullopt;
}

void turn_box(std::int64_t* xmin, std::int64_t* ymin, std::int64_t* xmax, std::int64_t* ymax,
              int quarter_turns) {
  turn_point a = turned(*xmin, *ymin, quarter_turns);
  turn_point b = turned(*xmax, *ymax, quarter_turns);
  *xmin = std::min(a.x, b.x);
  *xmax = std::max(a.x, b.x);
  *ymin = std::min(a.y, b.y);
  *ymax = std::max(a.y, b.y);
}
