// The box around a board's film coordinates.
#include "lengths/film_box.h"

#include <algorithm>

void film_box::add(const film_box& other) {
  xmin = std::min(xmin, other.xmin);
  ymin = std::min(ymin, other.ymin);
  xmax = std::max(xmax, other.xmax);
  ymax = std::max(ymax, other.ymax);
}
