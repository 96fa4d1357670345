// Coordinate translation: one board film rewritten into the panel film.
#include "film/translate.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "base/log.h"
#include "base/text_input.h"
#include "lengths/units.h"
#include "film/arc_collapse.h"
#include "gerber/block_reader.h"
#include "film/draw_modes.h"
#include "gerber/film_format.h"
#include "definitions/turned_words.h"
#include "film/film_passes.h"

const char* skip_number(const char* text) {
  while ((*text >= '0' && *text <= '9') || *text == '+' || *text == '-' || *text == '.') ++text;
  return text;
}

namespace {

// Writes a decimal integer at `out`: a minus sign when negative, no leading zeros.
inline char* put_number(char* out, std::int64_t value) {
  return std::to_chars(out, out + 21, value).ptr;
}

// A G or D number as "%02d" writes it: at least two digits.
inline char* put_code(char* out, char letter, std::int64_t value) {
  *out++ = letter;
  if (value >= 0 && value <= 9) *out++ = '0';
  return put_number(out, value);
}

// Collects the translated film and hands it to the panel film in large pieces.
class batched_writer {
 public:
  explicit batched_writer(std::ostream& out) : out_(out) {}
  ~batched_writer() { flush(); }
  // Room for `size` more bytes; the caller writes there and hands back its end.
  char* room(size_t size) {
    if (used_ + size > text_.size()) text_.resize(used_ + size + limit);
    return text_.data() + used_;
  }
  void done(const char* end) {
    used_ = static_cast<size_t>(end - text_.data());
    if (used_ >= limit) flush();
  }
  void flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(used_));
    flushed_ += used_;
    used_ = 0;
  }
  // How many bytes stand before `p`, a place in the room handed out, in all that was written.
  size_t position(const char* p) const { return flushed_ + static_cast<size_t>(p - text_.data()); }

 private:
  static constexpr size_t limit = 1 << 16;
  std::ostream& out_;
  std::string text_;
  size_t used_ = 0;
  size_t flushed_ = 0;
};

// Writes the G words of a block's text alone at `out`, but G70 where `drop_g70`; returns the
// end of what it wrote.
char* write_g_codes(char* out, const char* text, bool drop_g70) {
  for (const char* cp = text; *cp;) {
    char code = *cp;
    std::int64_t value;
    cp = word_number(cp + 1, &value);
    if (code == 'G' && value != 71 && !(drop_g70 && value == 70))  // G71 was refused
      out = put_code(out, 'G', value);
  }
  return out;
}

}  // namespace

void do_translate(const panel_format& format, std::ostream& out, std::istream& in,
                  const board_layer& source, const placed_board& p, polarity_state& polarity,
                  draw_modes* modes) {
  arc_collapse arcs(source.x_decimals, source.y_decimals);
  draw_modes panel_start;  // a film translated alone starts the panel
  mode_restore film_modes(modes ? *modes : panel_start);
  translate_blocks(format, out, in, source, p, polarity, arcs, film_modes,
                   source.head_g71_blocks);
}

void translate_blocks(const panel_format& format, std::ostream& out, std::istream& in,
                      const board_layer& source, const placed_board& p, polarity_state& polarity,
                      arc_collapse& arcs, mode_restore& film_modes, int head_g71) {
  std::string block;
  batched_writer writer(out);
  // The placement's offset and the board's shift in the panel's unit.
  const std::int64_t x_shift = p.move.dx;
  const std::int64_t y_shift = p.move.dy;
  const int quarter_turns = p.move.quarter_turns;
  film_modes.place_at(x_shift, y_shift, quarter_turns, &format);
  const bool in_mils = format.in_mils();
  // A board's G70 states the inches that its coordinates were brought from: a millimetre
  // panel drops it, or a reader would take the panel's coordinates for inches.
  const bool drop_g70 = format.unit == length_unit::mm;
  const std::array<int, aperture_slots>& dcode_map = source.dcode_map_for(quarter_turns);
  turned_words turned(quarter_turns);  // a turned placement's X, Y, I and J words
  int result;
  while ((result = read_block(in, block)) != BLOCK_EOF) {
    const char* text = block_words(block.c_str());
    // Each word takes at least one character of the block and writes at most 22; the end of
    // the block, a draw code, a mode statement and a move before it take 60 more.
    char* line = writer.room(22 * block.size() + 64);
    if (is_param_block(result)) {
      // Layer polarity is the only parameter the panel film takes over.
      if (starts_with(text, "LP")) {
        *line++ = '%';
        for (const char* t = text; *t;) *line++ = *t++;
        *line++ = '*';
        *line++ = '%';
        *line++ = '\n';
        writer.done(line);
        polarity = text;
      }
      continue;
    }
    text = data_words(text);
    if (starts_with(text, "G4") || starts_with(text, "G04")) continue;  // comments
    if (head_g71 > 0 && std::strcmp(text, "G71") == 0) {
      --head_g71;  // the film's units statement, already taken
      continue;
    }
    // A later G71 in a film whose units are millimetres already says what %MOMM said.
    const bool g71_agrees = source.unit == length_unit::mm;
    if (g71_agrees && std::strcmp(text, "G71") == 0) continue;

    char* const block_start = line;
    block_motion motion;
    auto write_turned = [&] {
      char* end = turned.write(line, x_shift, y_shift,
                               arcs.quadrant_mode_for(motion.quadrant_mode) == 74, format);
      if (end) {
        line = end;
        return;
      }
      motion.failed = true;
      log_error("do_translate: coordinate out of range %s", text);
    };
    for (const char* cp = text; *cp;) {
      char code = *cp;
      std::int64_t value;
      const char* next = word_number(cp + 1, &value);
      if (!turned.empty() && !turned_words::is_coordinate(code)) write_turned();
      switch (code) {
        case 'D':
          if (value < first_panel_dcode) {
            motion.draw_code = value;
          } else {
            motion.selects_aperture = true;
            if (value >= aperture_slots || dcode_map[value] == 0) {
              log_error("do_translate: undefined aperture D%lld", static_cast<long long>(value));
              break;
            }
            value = dcode_map[value];
          }
          line = put_code(line, 'D', value);
          break;
        case 'G':
          // Millimetre coordinates would be taken for inches from here on.
          if (value == 71) {
            if (!g71_agrees) log_error("do_translate: unsupported units G71");
            break;
          }
          if (value == 70 && drop_g70) break;
          motion.note_g(value);
          line = put_code(line, 'G', value);
          break;
        case 'X':
        case 'Y':
        case 'I':
        case 'J': {
          bool is_x = code == 'X' || code == 'I';
          if (source.trailing_zeros) {
            std::optional<std::int64_t> padded = trailing_zeros_value(
                value, digit_count(cp + 1, next), is_x ? source.x_digits : source.y_digits);
            if (!padded) {
              motion.failed = true;
              log_error("do_translate: coordinate out of range %s", text);
              break;
            }
            value = *padded;
          }
          const int decimals = is_x ? source.x_decimals : source.y_decimals;
          // Without a panel_format line, the thousandths of an inch of today's fast path.
          std::int64_t v = in_mils ? to_mils(value, decimals, source.unit)
                                   : format.from(value, decimals, source.unit);
          motion.note_word(code, value, v);
          if (quarter_turns != 0) {
            turned.add(code, v);
            break;
          }
          if (code == 'X') v += x_shift;
          if (code == 'Y') v += y_shift;
          if (!format.fits(v)) {
            motion.failed = true;
            log_error("do_translate: coordinate out of range %s", text);
            break;
          }
          *line++ = code;
          line = put_number(line, v);
          break;
        }
        case 'M':
          break;
        default:
          log_error("do_translate: unrecognized command code %c\n", code);
          log_error("\tline=%s n=%lld line=%x *cp=%x\n", text, static_cast<long long>(value),
                    trace_id(text), static_cast<unsigned>(static_cast<int>(code)));
          break;
      }
      cp = next;
    }
    if (!turned.empty()) write_turned();
    // A tiny arc that the rounding made end where it starts is written without its words, so
    // that no reader takes it for a full circle, or gives up on it; its G codes stay in force.
    arc_outcome arc = arcs.collapses(motion);
    std::optional<quadrant_choice> choice;
    if (arc == arc_outcome::collapsed_unless_multi_quadrant) {
      choice.emplace();
      choice->neutral = film_modes.collapse_is_neutral(motion);
      choice->kept.assign(block_start, line);
      choice->kept += "*\n";
      line = write_g_codes(block_start, text, drop_g70);
      choice->length = static_cast<size_t>(line - block_start) + 2;
    } else if (arc == arc_outcome::collapsed) {
      line = write_g_codes(block_start, text, drop_g70);
    }
    line = film_modes.restore(block_start, line, motion, arc != arc_outcome::drawn, text);
    if (choice) {
      // The collapsed block ends the text; a move may stand before it.
      choice->offset = writer.position(line) - (choice->length - 2);
      arcs.note_choice(std::move(*choice));
    }
    *line++ = '*';
    *line++ = '\n';
    writer.done(line);
  }
}
