#include "film/aperture.h"

#include <cstdio>

#include "base/log.h"
#include "film/film_passes.h"

std::map<std::string, std::string> macro_defs;
std::mutex macro_defs_mutex;

bool aperture::matches(const aperture& standard) const {
  if (shape != standard.shape || vertices != standard.vertices || rotation != standard.rotation)
    return false;
  if (exact_given || standard.exact_given)
    return exact_given == standard.exact_given && exact == standard.exact;
  return x_size == standard.x_size && y_size == standard.y_size && hole == standard.hole &&
         hole_y == standard.hole_y;
}

bool aperture::matches_macro(int s, const std::string& key, const std::string& params) const {
  return shape == s && macro_key == key && macro_params == params;
}

void aperture::set(int s, float x, float y) {
  shape = s;
  x_size = x;
  y_size = y;
  hole = 0;
  hole_y = 0;
  vertices = 0;
  rotation = 0;
  exact_given = false;
  exact = {};
}

void aperture::set(const aperture& standard) {
  shape = standard.shape;
  x_size = standard.x_size;
  y_size = standard.y_size;
  hole = standard.hole;
  hole_y = standard.hole_y;
  vertices = standard.vertices;
  rotation = standard.rotation;
  exact_given = standard.exact_given;
  exact = standard.exact;
}

void aperture::set_macro(int s, const std::string& key, const std::string& params) {
  shape = s;
  macro_key = key;
  macro_params = params;
}

aperture in_panel_format(aperture a, const panel_format& format) {
  if (!format.given || a.exact_given) return a;
  const float sizes[4] = {a.x_size, a.y_size, a.hole, a.hole_y};
  for (int n = 0; n < 4; ++n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(sizes[n]));
    a.exact[static_cast<std::size_t>(n)] = decimal_length_in(
        read_decimal_length(text).value_or(decimal_length()), length_unit::inch, format.unit);
  }
  a.exact_given = true;
  return a;
}

namespace {

// Finds the panel D-code for a board aperture: an equal slot, else the board's own
// D-code when free, else the lowest free slot; -1 when the table is full.
template <typename Matches>
int choose_slot(const panel_layer& panel, int dcode, Matches matches, bool* found) {
  int first_free = -1;
  for (int n = first_panel_dcode; n < aperture_slots; ++n) {
    const aperture& slot = panel.apertures[n];
    if (matches(slot)) {
      *found = true;
      return n;
    }
    if (slot.shape == shape_free && first_free < 0) first_free = n;
  }
  *found = false;
  if (dcode >= first_panel_dcode && dcode < aperture_slots &&
      panel.apertures[dcode].shape == shape_free)
    return dcode;
  return first_free;
}

}  // namespace

bool add_aperture(panel_layer& panel, board_layer& source, int dcode, int shape, float x_size,
                  float y_size) {
  aperture standard;
  standard.set(shape, x_size, y_size);
  return add_aperture(panel, source, dcode, standard);
}

bool add_aperture(panel_layer& panel, board_layer& source, int dcode, const aperture& standard) {
  bool found = false;
  int n = choose_slot(panel, dcode,
                      [&](const aperture& a) { return a.matches(standard); }, &found);
  if (n < 0) return false;
  if (!found) panel.apertures[n].set(standard);
  source.dcode_map[dcode] = n;
  return true;
}

bool add_macro_aperture(panel_layer& panel, board_layer& source, int dcode, int shape,
                        const std::string& key, const std::string& params) {
  bool found = false;
  int n = choose_slot(panel, dcode,
                      [&](const aperture& a) { return a.matches_macro(shape, key, params); },
                      &found);
  if (n < 0) return false;
  if (!found) panel.apertures[n].set_macro(shape, key, params);
  source.dcode_map[dcode] = n;
  return true;
}
