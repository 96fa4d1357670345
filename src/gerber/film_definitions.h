// The definitions of one board film, read apart from the panel that takes them over: its
// aperture definitions, macros, format and units, in film order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/log.h"
#include "lengths/panel_format.h"
#include "lengths/units.h"
#include "film/aperture.h"

/// One statement of a film that film pass 1 takes over, with what its reading reported.
struct film_definition {
  /// What the statement does to the panel and the board layer.
  enum kind { nothing, standard_aperture, macro_aperture, macro_body, format, units } what =
      nothing;
  /// Messages of the film's reading up to this statement, in order.
  std::vector<log_record> logs;
  /// The block text (of an ADD block: for its messages).
  std::string text;
  /// Where the statement's reading began in the film, as `block_start` gives it.
  std::uint64_t offset = 0;
  /// An aperture's own D-code.
  int dcode = 0;
  /// A standard aperture, its sizes in inches (and, with a "panel_format" line, exact in the
  /// panel's unit).
  aperture standard;
  /// A macro aperture's macro name, or the name of a macro body; the parameters of a macro
  /// aperture, or the body of a macro in the panel's unit.
  std::string name;
  std::string value;
  /// A format statement's decimals.
  int x_decimals = 0;
  int y_decimals = 0;
  /// A format statement's zero mode, and every digit of X and Y.
  bool trailing_zeros = false;
  int x_digits = 0;
  int y_digits = 0;
  /// A units statement's units.
  length_unit unit = length_unit::inch;
};

/// Every statement of one film that film pass 1 takes over.
struct film_definitions {
  /// The statements in film order; the last one may carry only messages.
  std::vector<film_definition> statements;
  /// How many of the film's first `G71` blocks its head takes as its units statement.
  int head_g71_blocks = 0;
  /// The bytes of the film up to the end of the last of them.
  std::size_t head_g71_end = 0;
};

/// Reads the definitions of the film open in `in`, from outside any parameter. Messages of
/// the reading are kept in the statements, not printed. With a "panel_format" line in
/// `format`, the sizes of apertures and the lengths of macros are in its unit (aperture
/// sizes as exact decimals); without one, in inches. Safe on any thread.
film_definitions read_film_definitions(std::istream& in, const panel_format& format = {});
