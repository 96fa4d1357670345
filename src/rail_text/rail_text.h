// Text on the rails: "text "TEXT" [on LAYER] [at RAIL [left|centre|right]] [size H]", its
// variables, and its strokes set on a rail of the frame.
#pragma once

#include "lengths/length_word.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board_scan/extents.h"

/// Where along its rail a text stands.
enum class text_align { left, centre, right };

/// What a text line asks for.
struct rail_text_request {
  /// The text as given, variables and all.
  std::string text;
  /// The panel film it is drawn on.
  std::string layer = "top_silk";
  /// The rail: "lower", "upper", "left" or "right"; empty for the first rail of the frame.
  std::string rail;
  text_align align = text_align::left;
  /// The height of a capital letter, in thousandths of an inch.
  std::int64_t size = 50;
};

/// The default cap height of a text, in thousandths of an inch.
constexpr std::int64_t default_text_size = 50;

/// Reads the words of a text line (the keyword and the text first) into `r`; the word that is
/// a clause word repeated or without its value, no rail or alignment word, or a size that is no
/// length above 0, or null when the line is read.
const std::string* read_text_words(const std::vector<std::string>& words, job_unit unit,
                                   rail_text_request* r);

/// The values of the variables of a text.
struct text_values {
  std::string job, date, boards, count, panel_size;
};

/// `text` with every ${job}, ${date}, ${boards}, ${count} and ${panel_size} replaced; none when
/// a "${" begins another name (the name's text, up to its "}", goes to `unknown`).
std::optional<std::string> expand_text(const std::string& text, const text_values& values,
                                       std::string* unknown);

/// A point of a drawn text on the panel, in thousandths of an inch.
struct text_mark_point {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

/// A text as it is drawn on its film: strokes of a round aperture `stroke` wide.
struct drawn_text {
  std::string layer;
  std::int64_t stroke = 0;
  std::vector<std::vector<text_mark_point>> strokes;
};

/// The width of the strokes of a text of cap height `size`: an eighth of it, at least 4.
std::int64_t text_stroke_width(std::int64_t size);

/// A round keep-out on a rail (a fiducial, a tooling hole): centre and diameter.
struct rail_keep_out {
  std::int64_t x = 0, y = 0, diameter = 0;
};

/// Sets `text` (without variables) on `rail`, a box along X (`along_x`) or along Y, at the
/// request's alignment and size, its cap height centred across the rail, a rail's width from
/// the rail's ends; mirrored for a bottom film (`mirrored`), so that it reads from below; along
/// Y it reads upward. None when it does not fit inside the rail or touches a keep-out; `missing`
/// gets a character without a glyph (and none is returned).
std::optional<drawn_text> set_on_rail(const std::string& text, const rail_text_request& r,
                                      const film_box& rail, bool along_x, bool mirrored,
                                      const std::vector<rail_keep_out>& keep_outs, char* missing);
