#include "gerber/film_definitions.h"

#include <cstdio>
#include <optional>

#include "base/text_input.h"
#include "gerber/aperture_definition.h"
#include "gerber/block_reader.h"
#include "gerber/film_format.h"
#include "gerber/image_statement.h"
#include "definitions/macro_units.h"

namespace {

// The statements read so far, each with the messages reported before it.
class statement_list {
 public:
  explicit statement_list(film_definitions* out) : out_(out), capture_(&pending_) {}
  // Adds a statement; it carries the messages reported since the previous one.
  film_definition& add(film_definition::kind what, const char* text) {
    out_->statements.emplace_back();
    film_definition& d = out_->statements.back();
    d.what = what;
    d.text = text;
    d.offset = block_start();
    d.logs.swap(pending_);
    return d;
  }
  // Keeps the messages reported after the last statement.
  void close() {
    if (!pending_.empty()) add(film_definition::nothing, "");
  }

 private:
  film_definitions* out_;
  std::vector<log_record> pending_;
  log_capture capture_;
};

// With a "panel_format" line: the definition's sizes as exact decimals in the panel's unit,
// from the film's text (from the size read where the text is no plain decimal).
void take_exact_sizes(aperture_definition& def, length_unit unit, length_unit panel_unit) {
  aperture& a = def.standard;
  const float sizes[4] = {a.x_size, a.y_size, a.hole, a.hole_y};
  for (int n = 0; n < 4; ++n) {
    decimal_length size;
    if (!def.size_texts[n].empty()) {
      std::optional<decimal_length> read = read_decimal_length(def.size_texts[n]);
      if (!read) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(sizes[n]));
        read = read_decimal_length(text);
      }
      if (read) size = *read;
    }
    a.exact[n] = decimal_length_in(size, unit, panel_unit);
  }
  a.exact_given = true;
}

}  // namespace

film_definitions read_film_definitions(std::istream& in, const panel_format& format) {
  film_definitions defs;
  statement_list list(&defs);
  // Whatever the previous film left open, this one is read from its own start.
  reset_param_mode();
  // Inches until a units statement says otherwise.
  length_unit unit = length_unit::inch;
  std::optional<length_unit> stated;  // the units that a statement gave
  bool definitions_read = false;
  film_head head;

  std::string block;
  int result;
  // The data blocks of the head may be its units statement; after it only parameters count.
  while ((result = read_block(in, block, head.open() ? block_text::all : block_text::params)) !=
         BLOCK_EOF) {
    if (!is_param_block(result)) {
      const char* words = data_words(block.c_str());
      const int g71_before = head.g71_blocks();
      if (std::optional<length_unit> g = head.data(words, stated)) {
        if (head.g71_blocks() != g71_before) {
          // The first piece of the panel pass must hold this block.
          std::streamoff at = in.tellg();
          if (at > 0) defs.head_g71_end = static_cast<std::size_t>(at);
        }
        unit = *g;
        stated = unit;
        list.add(film_definition::units, words).unit = unit;
      }
      continue;
    }
    const char* text = block_words(block.c_str());
    head.parameter(text);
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
      definitions_read = true;
      if (kind == definition_kind::macro) {
        film_definition& d = list.add(film_definition::macro_aperture, text);
        d.dcode = static_cast<int>(def.dcode);
        d.name = def.macro_name;
        d.value = def.macro_params;
      } else {
        if (format.given) take_exact_sizes(def, unit, format.unit);
        if (unit == length_unit::mm) {
          def.standard.x_size = mm_to_inches(def.standard.x_size);
          def.standard.y_size = mm_to_inches(def.standard.y_size);
          def.standard.hole = mm_to_inches(def.standard.hole);
          def.standard.hole_y = mm_to_inches(def.standard.hole_y);
        }
        film_definition& d = list.add(film_definition::standard_aperture, text);
        d.dcode = static_cast<int>(def.dcode);
        d.standard = def.standard;
      }
    } else if (starts_with(text, "AM")) {
      log_debug("aperture macro c=%x %s", result, text);
      // The name runs to the block's end and may hold blanks; those at its ends are passed over.
      std::string name = text + 2;
      name.erase(name.find_last_not_of(" \t") + 1);
      name.erase(0, name.find_first_not_of(" \t"));
      const std::uint64_t macro_start = block_start();
      // The body runs to the block that closes the parameter; at least one block is read.
      std::string body;
      std::string part;
      int r;
      do {
        r = read_block(in, part);
        body += part.c_str();
        body += '*';
      } while (r != BLOCK_EOF && !(r & BLOCK_CLOSES));
      log_debug("macro_def=%s", body.c_str());
      // Messages and the statement point at the macro's first block.
      set_block_start(macro_start);
      definitions_read = true;
      if (format.given) {
        std::optional<std::string> converted = macro_body_in_unit(body, unit, format.unit);
        if (!converted) {
          if (format.unit == length_unit::inch)
            log_error("film_pass1: can't convert macro %s to inches", name.c_str());
          else
            log_error("film_pass1: can't convert macro %s to millimetres", name.c_str());
          continue;
        }
        body = *converted;
      } else if (unit == length_unit::mm) {
        std::optional<std::string> inches = macro_body_in_inches(body);
        if (!inches) {
          log_error("film_pass1: can't convert macro %s to inches", name.c_str());
          continue;
        }
        body = *inches;
      }
      body = macro_body_read_as_decimal(body);
      film_definition& d = list.add(film_definition::macro_body, text);
      d.name = name;
      d.value = body;
    } else if (starts_with(text, "FS")) {
      format_statement format;
      if (!read_format_statement(text, &format)) {
        log_error("unrecognized format statement %s", text);
        continue;
      }
      log_debug("FS: %lld %lld %s", format.x, format.y, text);
      film_definition& d = list.add(film_definition::format, text);
      d.x_decimals = format.x_decimals();
      d.y_decimals = format.y_decimals();
      d.trailing_zeros = format.trailing_zeros;
      d.x_digits = format.x_digits();
      d.y_digits = format.y_digits();
    } else if (starts_with(text, "MO")) {
      std::optional<length_unit> read = read_units_statement(text);
      // The definitions already read would be in other units than the coordinates.
      if (!read || (definitions_read && *read != unit)) {
        log_error("film_pass1: unsupported units %s", text);
        continue;
      }
      unit = *read;
      stated = unit;
      list.add(film_definition::units, text).unit = unit;
    } else if (is_image_transform(text)) {
      // The panel film states one image for every board; this board's would be dropped.
      log_error("film_pass1: unsupported image statement %s", text);
    } else {
      log_debug("ignoring c=%x %s", result, text);
    }
  }
  list.close();
  defs.head_g71_blocks = head.g71_blocks();
  return defs;
}
