#include "board_scan/extents.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "base/log.h"
#include "base/message_place.h"
#include "base/text_input.h"
#include "gerber/block_reader.h"
#include "gerber/film_file.h"
#include "gerber/film_format.h"
#include "film/translate.h"
#include "lengths/decimal_length.h"
#include "lengths/units.h"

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

// The raw X and Y words of a film and the format they are to be read in.
struct raw_words {
  film_box raw;  // the words as written
  format_statement format;
  length_unit unit = length_unit::inch;
  std::optional<length_unit> stated;  // the units that a statement gave
  film_head head;
  coordinate_precision precision;  // of the coordinates and the standard apertures' sizes
  bool any_coordinate = false;  // an X, Y, I or J word has been read
  // A format or units statement after the coordinates that reads them otherwise: the film
  // passes read every coordinate by the last statement, a viewer each by the one before it.
  bool restated = false;

  // Notes the sizes of a standard aperture's definition "ADD10C,0.5X0.25".
  void add_definition(const char* text) {
    const char* p = text + 3;
    while (is_digit(*p)) ++p;
    char shape = *p;
    // A definition of digits alone ends at its code: nothing after it may be read.
    if (p == text + 3 || shape == '\0' || p[1] != ',' ||
        (shape != 'C' && shape != 'R' && shape != 'O' && shape != 'P'))
      return;
    p += 2;
    for (int k = 0; *p; ++k) {
      const char* end = p;
      while (*end && *end != 'X') ++end;
      // A polygon's second and third numbers are its vertices and rotation.
      bool size = shape != 'P' || k == 0 || k == 3;
      if (size) {
        if (std::optional<decimal_length> l = read_decimal_length(std::string_view(p, end - p)))
          precision.add_size(*l, unit);
      }
      p = *end ? end + 1 : end;
    }
  }

  // The X and Y words of a data block as the translation reads them.
  void add_block(const char* text) {
    if (std::optional<length_unit> g = head.data(text, stated)) unit = *g, stated = unit;
    if (starts_with(text, "G4") || starts_with(text, "G04")) return;  // comments
    for (const char* cp = text; *cp;) {
      char code = *cp;
      std::int64_t value;
      const char* next = word_number(cp + 1, &value);
      bool coordinate = code == 'X' || code == 'Y' || code == 'I' || code == 'J';
      bool is_x = code == 'X' || code == 'I';
      if (format.trailing_zeros && coordinate) {
        // A coordinate of too many digits stops the translation; here it counts for nothing.
        std::optional<std::int64_t> padded = trailing_zeros_value(
            value, digit_count(cp + 1, next), is_x ? format.x_digits() : format.y_digits());
        value = padded ? *padded : 0;
      }
      cp = next;
      if (coordinate) any_coordinate = true;
      if (coordinate)
        precision.add_coordinate(value, read_decimals(is_x ? format.x_decimals() : format.y_decimals()),
                                 unit);
      if (code == 'X') {
        raw.xmin = std::min(raw.xmin, value);
        raw.xmax = std::max(raw.xmax, value);
      } else if (code == 'Y') {
        raw.ymin = std::min(raw.ymin, value);
        raw.ymax = std::max(raw.ymax, value);
      }
    }
  }

  // The statements that say how the words are read; the last of each kind holds.
  void add_param(const char* text) {
    head.parameter(text);
    if (starts_with(text, "ADD")) {
      add_definition(text);
    } else if (starts_with(text, "FS")) {
      format_statement before = format;
      read_format_statement(text, &format);
      if (any_coordinate && (format.x != before.x || format.y != before.y ||
                             format.trailing_zeros != before.trailing_zeros))
        restated = true;
    } else if (auto u = read_units_statement(text)) {
      if (any_coordinate && *u != unit) restated = true;
      unit = *u;
      stated = unit;
    }
  }

  // The words in panel units: the conversions never reorder two values.
  film_box in_panel_units() const {
    if (raw.empty()) return film_box{};
    film_box box;
    box.xmin = to_mils(raw.xmin, format.x_decimals(), unit);
    box.xmax = to_mils(raw.xmax, format.x_decimals(), unit);
    box.ymin = to_mils(raw.ymin, format.y_decimals(), unit);
    box.ymax = to_mils(raw.ymax, format.y_decimals(), unit);
    return box;
  }

  // The words in nanometres, to the nearest one; a film without a format statement is read in
  // thousandths, as the translation reads it.
  film_box in_nanometres() const {
    if (raw.empty()) return film_box{};
    auto nm = [this](std::int64_t v, int decimals) {
      return length_to_nm(v, read_decimals(decimals), unit);
    };
    return {nm(raw.xmin, format.x_decimals()), nm(raw.ymin, format.y_decimals()),
            nm(raw.xmax, format.x_decimals()), nm(raw.ymax, format.y_decimals())};
  }
};

void note_linear_draw(const char* text, extents_record& extents) {
  std::int64_t g = read_decimal(text + 1);
  if (g == 1) {
    int x, y;
    if (!match_linear_draw(text, &x, &y)) {
      log_verbose("incorrect format: %s\n", text);
      return;
    }
    if (x > extents.xmax) extents.xmax = x;
    if (y > extents.ymax) extents.ymax = y;
    if (x < extents.xmin) extents.xmin = x;
    if (y < extents.ymin) extents.ymin = y;
  } else if (g != 4 && g != 36 && g != 37 && g != 54 && g != 75) {
    log_verbose("unknown G code %s\n", text);
  }
}

bool scan_film(std::istream& in, extents_record& extents, raw_words* words,
               std::uint64_t* opened_at, std::optional<std::uint64_t>* stray_at,
               std::optional<std::uint64_t>* restated_at) {
  std::string block;
  int result;
  bool any_block = false;
  bool left_open = false;  // the last block read leaves a parameter open
  block_text wanted = words ? block_text::all : block_text::params_and_g;
  while ((result = read_block(in, block, wanted)) != BLOCK_EOF) {
    any_block = true;
    if (result & BLOCK_OPENS) *opened_at = block_start();
    if ((result & BLOCK_STRAY) && !*stray_at) *stray_at = block_start();
    left_open = is_param_block(result) && !(result & BLOCK_CLOSES);
    const char* text = block_words(block.c_str());
    if (is_param_block(result)) {
      if (words) {
        words->add_param(text);
        if (words->restated && !*restated_at) *restated_at = block_start();
      }
      continue;
    }
    text = data_words(text);
    if (words) words->add_block(text);
    if (text[0] != 'G') continue;  // modal draws without a G word count for nothing
    note_linear_draw(text, extents);
  }
  // A `%` after the last block opened the parameter that the film ends inside.
  if (param_mode == PARAM_INSIDE && !left_open) *opened_at = block_start();
  // Text after the last block that no `*` ends (read whole only when the words are read).
  if (words && param_mode == PARAM_OUTSIDE && !is_blank(block) && !*stray_at)
    *stray_at = block_start();
  return any_block;
}

}  // namespace

namespace {

// Mode 1 of `read_gerber` into the record given; false when the film cannot be opened.
bool read_gerber_into(const std::string& path, const std::string& board,
                      extents_record& extents, film_box* box, film_box* exact = nullptr,
                      coordinate_precision* precision = nullptr) {
  film_file in;
  if (!in.open(path)) {
    log_system_error(errno, "read_gerber: can't open %s\n", path.c_str());
    return false;
  }
  reset_param_mode();
  raw_words words;
  std::uint64_t opened_at = 0;  // where the last parameter opened
  std::optional<std::uint64_t> stray_at;  // where text outside the blocks stands first
  std::optional<std::uint64_t> restated_at;  // where a statement reads the coordinates anew
  bool any_block =
      scan_film(in, extents, box ? &words : nullptr, &opened_at, &stray_at, &restated_at);
  if (box) {
    box->add(words.in_panel_units());
    if (exact) exact->add(words.in_nanometres());
    if (precision) precision->add(words.precision);
    if (!any_block) {
      // An empty film would merge as nothing, as if the board had no such layer.
      message_place where(path, board, [] { return 1L; });
      log_error("read_gerber: %s holds no Gerber blocks", path.c_str());
    } else if (param_mode == PARAM_INSIDE) {
      // The film passes would read the rest of the film, and nothing after it, as one
      // parameter.
      message_place where(path, board, [&] { return line_at_offset(path, opened_at); });
      log_error("read_gerber: %s ends inside a parameter", path.c_str());
    } else if (stray_at) {
      // Prose around a block or two (a text file given as a film) would merge as nothing.
      message_place where(path, board, [&] { return line_at_offset(path, *stray_at); });
      log_error("read_gerber: %s holds text that is no Gerber block", path.c_str());
    } else if (restated_at) {
      // The panel would read the coordinates before the statement by the statement.
      message_place where(path, board, [&] { return line_at_offset(path, *restated_at); });
      log_error("read_gerber: %s changes its format or units after its coordinates",
                path.c_str());
    }
  }
  extents.ymid = static_cast<int>((static_cast<std::int64_t>(extents.ymin) + extents.ymax) / 2);
  log_verbose("xmin=%d ymin=%d xmax=%d ymax=%d ymid=%d\n", extents.xmin, extents.ymin, extents.xmax,
              extents.ymax, extents.ymid);
  return true;
}

// Mode 0 of `read_gerber`: the four bounds reset, the middle left.
void reset_bounds(extents_record& extents) {
  extents.xmin = extents.ymin = 1000000000;
  extents.xmax = extents.ymax = -1000000000;
}

}  // namespace

int read_gerber(const std::string& path, int mode) {
  if (mode == 0)
    reset_bounds(extents);
  else
    read_gerber_into(path, "", extents, nullptr);
  return 0;
}

film_scan scan_film_file(const std::string& path, bool merged, const std::string& board) {
  film_scan scan;
  reset_bounds(scan.extents);
  scan.opened = read_gerber_into(path, board, scan.extents, merged ? &scan.box : nullptr,
                                 merged ? &scan.exact : nullptr, merged ? &scan.precision : nullptr);
  log_debug("xmin=%d ymin=%d xmax=%d ymax=%d", scan.extents.xmin, scan.extents.ymin,
            scan.extents.xmax, scan.extents.ymax);
  return scan;
}

void film_scan::hand_on(extents_record& record, film_box* board_box,
                        film_box* board_exact) const {
  int ymid = record.ymid;
  record = extents;
  // A film that could not be opened leaves the middle of the film before it.
  if (!opened) record.ymid = ymid;
  if (board_box) board_box->add(box);
  if (board_exact) board_exact->add(exact);
}

void scan_extents(const std::string& path, film_box* box) {
  scan_film_file(path, box != nullptr).hand_on(extents, box);
}
