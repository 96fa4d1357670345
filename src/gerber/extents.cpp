#include "gerber/extents.h"

#include <cstdint>

#include "driver/log.h"
#include "driver/text_input.h"
#include "gerber/block_reader.h"
#include "gerber/film_file.h"

extents_record extents;

namespace {

// Matches "G%dX%dY%dD%d" with every number inside the 32-bit range.
bool match_linear_draw(const char* text, int* x, int* y) {
  scanner s(text);
  std::int64_t g, xv, yv, d;
  if (!(s.literal("G") && s.integer(&g) && s.literal("X") && s.integer(&xv) && s.literal("Y") &&
        s.integer(&yv) && s.literal("D") && s.integer(&d)))
    return false;
  if (!fits_int32(g) || !fits_int32(xv) || !fits_int32(yv) || !fits_int32(d)) return false;
  *x = static_cast<int>(xv);
  *y = static_cast<int>(yv);
  return true;
}

void scan_film(std::istream& in) {
  std::string block;
  int result;
  while ((result = read_block(in, block, block_text::params_and_g)) != BLOCK_EOF) {
    if (is_param_block(result)) continue;
    const char* text = block.c_str();
    if (text[0] != 'G') continue;  // modal draws without a G word count for nothing
    std::int64_t g = read_decimal(text + 1);
    if (g == 1) {
      int x, y;
      if (!match_linear_draw(text, &x, &y)) {
        log_verbose("incorrect format: %s\n", text);
        continue;
      }
      if (x > extents.xmax) extents.xmax = x;
      if (y > extents.ymax) extents.ymax = y;
      if (x < extents.xmin) extents.xmin = x;
      if (y < extents.ymin) extents.ymin = y;
    } else if (g != 4 && g != 36 && g != 37 && g != 54 && g != 75) {
      log_verbose("unknown G code %s\n", text);
    }
  }
}

}  // namespace

int read_gerber(const std::string& path, int mode) {
  if (mode == 0) {
    extents.xmin = extents.ymin = 1000000000;
    extents.xmax = extents.ymax = -1000000000;
    return 0;
  }
  film_file in;
  if (!in.open(path)) {
    log_error("read_gerber: can't open %s\n", path.c_str());
    return 0;
  }
  reset_param_mode();
  scan_film(in);
  extents.ymid = static_cast<int>((static_cast<std::int64_t>(extents.ymin) + extents.ymax) / 2);
  log_verbose("xmin=%d ymin=%d xmax=%d ymax=%d ymid=%d\n", extents.xmin, extents.ymin, extents.xmax,
              extents.ymax, extents.ymid);
  return 0;
}

void scan_extents(const std::string& path) {
  read_gerber(path, 0);
  read_gerber(path, 1);
  log_debug("xmin=%d ymin=%d xmax=%d ymax=%d", extents.xmin, extents.ymin, extents.xmax,
            extents.ymax);
}
