#include "drill/hole_placement.h"

#include "driver/text_input.h"
#include "job/model.h"

bool place_hole(std::int64_t x, std::int64_t y, const place& p, hit* h) {
  if (!fits_int32(x) || !fits_int32(y) || !fits_int32(x + p.x_shift()) ||
      !fits_int32(y + p.y_shift()))
    return false;
  *h = {static_cast<int>(x + p.x_shift()), static_cast<int>(y + p.y_shift())};
  return true;
}
