// Film pass 1: the apertures, macros and format of one placed board's film.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "driver/log.h"
#include "driver/text_input.h"
#include "driver/units.h"
#include "gerber/block_reader.h"
#include "gerber/film_file.h"
#include "gerber/film_format.h"
#include "gerber/image_statement.h"
#include "gerber/macro_units.h"
#include "job/model.h"

namespace {

// An aperture definition as read from an ADD block.
struct aperture_definition {
  std::int64_t dcode = 0;
  // A standard aperture's shape and values; shape_macro for a macro aperture.
  aperture standard;
  std::string macro_name;
  std::string macro_params;
};

// What `parse_definition` made of an ADD block.
enum class definition_kind { standard, macro, refused };

// Reads a number of a definition as `strtof` does, except that "0X" is a 0 and the separator
// before the next value, never the start of a hexadecimal number.
bool read_value(scanner& s, float* value) {
  const char* p = s.pos();
  while (is_space(*p)) ++p;
  const char* digits = p + (*p == '+' || *p == '-');
  if (digits[0] == '0' && (digits[1] == 'X' || digits[1] == 'x')) {
    *value = *p == '-' ? -0.0f : 0.0f;
    s = scanner(digits + 1);
    return true;
  }
  return s.decimal(value);
}

// Reads "X" and a number into `value` when they follow; false when no number follows.
bool optional_number(scanner& s, float* value) { return s.literal("X") && read_value(s, value); }

// The values after the sizes: a polygon's rotation, then the hole of any shape, round or, with
// a second size, rectangular. False when a value is no number the panel film can state: not
// finite, a negative hole, a rectangular hole with one size 0, a polygon whose vertices are no
// whole number from 3 to 12; or when anything but blanks follows the values.
bool read_standard_tail(scanner& s, aperture* a) {
  bool polygon = a->shape == shape_polygon;
  if (polygon && a->vertices == 0) return false;
  // A polygon's hole follows its rotation; the other shapes' follows their sizes.
  if ((!polygon || optional_number(s, &a->rotation)) && optional_number(s, &a->hole) &&
      optional_number(s, &a->hole_y) && (a->hole > 0) != (a->hole_y > 0))
    return false;
  const char* rest = s.pos();
  while (is_space(*rest)) ++rest;
  return *rest == '\0' && std::isfinite(a->x_size) && std::isfinite(a->y_size) &&
         std::isfinite(a->rotation) && std::isfinite(a->hole) && std::isfinite(a->hole_y) &&
         a->hole >= 0 && a->hole_y >= 0;
}

// Tries the standard patterns in their order, then the macro pattern.
definition_kind parse_definition(const char* text, aperture_definition* def) {
  const struct {
    const char* letter;
    int shape;
    bool second_number;  // a Y size, or a polygon's vertices
  } standard[] = {{"C,", shape_circle, false},
                  {"R,", shape_rect, true},
                  {"O,", shape_obround, true},
                  {"P,", shape_polygon, true}};
  for (const auto& pattern : standard) {
    scanner s(text);
    aperture& a = def->standard;
    a = aperture();
    if (!(s.literal("ADD") && s.integer(&def->dcode) && s.literal(pattern.letter) &&
          read_value(s, &a.x_size)))
      continue;
    float second = 0;
    if (pattern.second_number && !optional_number(s, &second)) continue;
    a.shape = pattern.shape;
    if (a.shape != shape_polygon) {
      a.y_size = second;
    } else if (second >= min_polygon_vertices && second <= max_polygon_vertices &&
               second == std::floor(second)) {
      a.vertices = static_cast<int>(second);
    }
    // "nan", "inf" or a size beyond the float range is no size the panel film can state.
    return read_standard_tail(s, &a) ? definition_kind::standard : definition_kind::refused;
  }
  scanner s(text);
  std::string name;
  if (!(s.literal("ADD") && s.integer(&def->dcode) && s.word(&name)))
    return definition_kind::refused;
  // A macro aperture: the name up to the first comma, then its parameter list.
  size_t comma = name.find(',');
  def->standard.shape = shape_macro;
  def->macro_name = name.substr(0, comma);
  def->macro_params = comma == std::string::npos ? std::string() : name.substr(comma + 1);
  return definition_kind::macro;
}

}  // namespace

void job::film_pass1(board& b, const std::string& layer_name) {
  log_debug("film_pass1 in_board=%s", b.name.c_str());
  layer* board_layer = b.find_layer(layer_name);
  layer* panel_layer = panel_board.find_layer(layer_name);
  if (!board_layer) {
    log_debug("no layer %s for board %s", layer_name.c_str(), b.name.c_str());
    return;
  }
  std::string path = layer_path(b, *board_layer);
  log_debug("filename=%s", path.c_str());
  film_file in;
  if (!in.open(path)) {
    log_error("film_pass1: can't open %s", path.c_str());
    return;
  }
  // Whatever the previous film left open, this one is read from its own start.
  reset_param_mode();
  // Inches until a units statement says otherwise.
  board_layer->unit = length_unit::inch;
  bool definitions_read = false;

  std::string block;
  int result;
  while ((result = read_block(in, block, block_text::params)) != BLOCK_EOF) {
    if (!is_param_block(result)) continue;
    const char* text = block.c_str();
    if (starts_with(text, "ADD")) {
      aperture_definition def;
      definition_kind kind = parse_definition(text, &def);
      if (kind == definition_kind::refused) {
        log_error("unrecognized apperture definition %s", text);
        continue;
      }
      if (def.dcode < first_panel_dcode || def.dcode >= aperture_slots) {
        log_error("film_pass1: D-code out of range %s", text);
        continue;
      }
      int dcode = static_cast<int>(def.dcode);
      definitions_read = true;
      bool added;
      if (kind == definition_kind::macro) {
        std::string key = path + "." + def.macro_name;
        log_debug("macro aperture %d %s", dcode, key.c_str());
        if (!macro_defs.count(key)) {
          log_error("film_pass1: undefined aperture macro %s", text);
          continue;
        }
        added = add_macro_aperture(*panel_layer, *board_layer, dcode, shape_macro, key,
                                   def.macro_params);
      } else {
        if (board_layer->unit == length_unit::mm) {
          def.standard.x_size = mm_to_inches(def.standard.x_size);
          def.standard.y_size = mm_to_inches(def.standard.y_size);
          def.standard.hole = mm_to_inches(def.standard.hole);
          def.standard.hole_y = mm_to_inches(def.standard.hole_y);
        }
        added = add_aperture(*panel_layer, *board_layer, dcode, def.standard);
      }
      if (!added) log_error("film_pass1: too many apertures %s", text);
    } else if (starts_with(text, "AM")) {
      log_debug("aperture macro c=%x %s", result, text);
      std::string key = path + "." + (text + 2);
      // The body runs to the block that closes the parameter; at least one block is read.
      std::string body;
      std::string part;
      int r;
      do {
        r = read_block(in, part);
        body += part.c_str();
        body += '*';
      } while (r != BLOCK_EOF && !(r & BLOCK_CLOSES));
      log_debug("macro_name=%s", key.c_str());
      log_debug("macro_def=%s", body.c_str());
      definitions_read = true;
      if (board_layer->unit == length_unit::mm) {
        std::optional<std::string> inches = macro_body_in_inches(body);
        if (!inches) {
          log_error("film_pass1: can't convert macro %s to inches", text + 2);
          continue;
        }
        body = *inches;
      }
      macro_defs[key] = body;
    } else if (starts_with(text, "FS")) {
      format_statement format;
      if (!read_format_statement(text, &format)) {
        log_error("unrecognized format statement %s", text);
        continue;
      }
      log_debug("FS: %lld %lld %s", format.x, format.y, text);
      board_layer->x_decimals = format.x_decimals();
      board_layer->y_decimals = format.y_decimals();
    } else if (starts_with(text, "MO")) {
      std::optional<length_unit> unit = read_units_statement(text);
      // The definitions already read would be in other units than the coordinates.
      if (!unit || (definitions_read && *unit != board_layer->unit)) {
        log_error("film_pass1: unsupported units %s", text);
        continue;
      }
      board_layer->unit = *unit;
    } else if (is_image_transform(text)) {
      // The panel film states one image for every board; this board's would be dropped.
      log_error("film_pass1: unsupported image statement %s", text);
    } else {
      log_debug("ignoring c=%x %s", result, text);
    }
  }
}
