#include "drill/hole_placement.h"

#include "driver/text_input.h"
#include "job/model.h"

bool place_hole(std::int64_t x, std::int64_t y, const place& p, hit* h) {
  if (!fits_int32(x) || !fits_int32(y) || !fits_int32(x + p.xofs) || !fits_int32(y + p.yofs))
    return false;
  *h = {static_cast<int>(x + p.xofs), static_cast<int>(y + p.yofs)};
  return true;
}
