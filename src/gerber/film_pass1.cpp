// Film pass 1: the apertures, macros and format of one placed board's film.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "driver/log.h"
#include "driver/text_input.h"
#include "gerber/block_reader.h"
#include "gerber/film_file.h"
#include "gerber/film_format.h"
#include "gerber/image_statement.h"
#include "job/model.h"

namespace {

// An aperture definition as read from an ADD block.
struct aperture_definition {
  std::int64_t dcode = 0;
  int shape = shape_free;
  float x_size = 0;
  float y_size = 0;
  std::string macro_name;
  std::string macro_params;
};

// Tries the four ADD patterns in their order; false when none fills all its conversions.
bool parse_definition(const char* text, aperture_definition* def) {
  const struct {
    const char* letter;
    int shape;
    bool two_sizes;
  } standard[] = {{"C,", shape_circle, false}, {"R,", shape_rect, true}, {"O,", shape_obround, true}};
  for (const auto& pattern : standard) {
    scanner s(text);
    if (!(s.literal("ADD") && s.integer(&def->dcode) && s.literal(pattern.letter) &&
          s.decimal(&def->x_size)))
      continue;
    def->y_size = 0;
    if (pattern.two_sizes && !(s.literal("X") && s.decimal(&def->y_size))) continue;
    // "nan", "inf" or a size beyond the float range is no size the panel film can state.
    if (!std::isfinite(def->x_size) || !std::isfinite(def->y_size)) return false;
    def->shape = pattern.shape;
    return true;
  }
  scanner s(text);
  std::string name;
  if (!(s.literal("ADD") && s.integer(&def->dcode) && s.word(&name))) return false;
  // A macro aperture: the name up to the first comma, then its parameter list.
  size_t comma = name.find(',');
  def->shape = shape_macro;
  def->macro_name = name.substr(0, comma);
  def->macro_params = comma == std::string::npos ? std::string() : name.substr(comma + 1);
  return true;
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

  std::string block;
  int result;
  while ((result = read_block(in, block, block_text::params)) != BLOCK_EOF) {
    if (!is_param_block(result)) continue;
    const char* text = block.c_str();
    if (starts_with(text, "ADD")) {
      aperture_definition def;
      if (!parse_definition(text, &def)) {
        log_error("unrecognized apperture definition %s", text);
        continue;
      }
      if (def.dcode < first_panel_dcode || def.dcode >= aperture_slots) {
        log_error("film_pass1: D-code out of range %s", text);
        continue;
      }
      int dcode = static_cast<int>(def.dcode);
      bool added;
      if (def.shape == shape_macro) {
        std::string key = path + "." + def.macro_name;
        log_debug("macro aperture %d %s", dcode, key.c_str());
        if (!macro_defs.count(key)) {
          log_error("film_pass1: undefined aperture macro %s", text);
          continue;
        }
        added = add_macro_aperture(*panel_layer, *board_layer, dcode, shape_macro, key,
                                   def.macro_params);
      } else {
        added = add_aperture(*panel_layer, *board_layer, dcode, def.shape, def.x_size, def.y_size);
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
    } else if (starts_with(text, "MO") && std::strcmp(text, "MOIN") != 0) {
      // The panel film declares inches; a metric board would land at the wrong size.
      log_error("film_pass1: unsupported units %s", text);
    } else if (is_image_transform(text)) {
      // The panel film states one image for every board; this board's would be dropped.
      log_error("film_pass1: unsupported image statement %s", text);
    } else {
      log_debug("ignoring c=%x %s", result, text);
    }
  }
}
