#include "definitions/turned_definitions.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "lengths/quarter_turn.h"
#include "definitions/macro_turn.h"

aperture turned_aperture(const aperture& standard, int quarter_turns) {
  aperture a = standard;
  if (turn_swaps_axes(quarter_turns)) {
    if (a.shape == shape_rect || a.shape == shape_obround) {
      std::swap(a.x_size, a.y_size);
      std::swap(a.exact[0], a.exact[1]);
    }
    if (a.hole_y > 0) {
      std::swap(a.hole, a.hole_y);
      std::swap(a.exact[2], a.exact[3]);
    }
  }
  if (a.shape == shape_polygon && quarter_turns != 0) {
    a.rotation += static_cast<float>(turn_degrees(quarter_turns));
    if (a.rotation >= 360) a.rotation -= 360;
  }
  return a;
}

film_definitions turned_definitions(const film_definitions& defs, int quarter_turns) {
  if (quarter_turns == 0) return defs;
  film_definitions out = defs;
  const std::string suffix = "@" + std::to_string(turn_degrees(quarter_turns));
  // The name each macro of the film goes by on the turned placement, as far as the film has
  // defined it.
  std::map<std::string, std::string> names;
  for (film_definition& d : out.statements) {
    switch (d.what) {
      case film_definition::standard_aperture:
        d.standard = turned_aperture(d.standard, quarter_turns);
        break;
      case film_definition::macro_body: {
        std::optional<std::string> body = turned_macro_body(d.value, quarter_turns);
        if (!body) {
          d.logs.push_back({log_record::error, "film_pass1: can't turn macro " + d.name});
          names[d.name] = d.name + suffix;
          d.what = film_definition::nothing;
          break;
        }
        names[d.name] = *body == d.value ? d.name : d.name + suffix;
        d.name = names[d.name];
        d.value = *body;
        break;
      }
      case film_definition::macro_aperture: {
        auto turned_name = names.find(d.name);
        if (turned_name != names.end()) d.name = turned_name->second;
        break;
      }
      default:
        break;
    }
  }
  return out;
}
