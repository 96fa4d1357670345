// Coordinate translation: one board film rewritten into the panel film.
#include "gerber/translate.h"


#include "driver/format.h"
#include "driver/log.h"
#include "driver/text_input.h"
#include "gerber/block_reader.h"
#include "job/model.h"

const char* skip_number(const char* text) {
  while ((*text >= '0' && *text <= '9') || *text == '+' || *text == '-' || *text == '.') ++text;
  return text;
}

std::int64_t scale_decimals(std::int64_t value, int decimals) {
  static const std::int64_t powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (decimals > 3 && decimals <= 9) return value / powers[decimals - 3];
  if (decimals >= 1 && decimals < 3) return value * powers[3 - decimals];
  return value;
}

namespace {

// A G or D number as "%02d" writes it: at least two digits.
void append_code(std::string& line, char letter, std::int64_t value) {
  line.push_back(letter);
  if (value >= 0 && value <= 9) line.push_back('0');
  append_number(line, value);
}

}  // namespace

void job::do_translate(std::ostream& out, std::istream& in, const layer& board_layer,
                       const place& p, polarity_state& polarity) {
  std::string block;
  std::string line;
  int result;
  while ((result = read_block(in, block)) != BLOCK_EOF) {
    const char* text = block.c_str();
    if (is_param_block(result)) {
      // Layer polarity is the only parameter the panel film takes over.
      if (starts_with(text, "LP")) {
        line.assign("%").append(text).append("*%\n");
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        polarity = text;
      }
      continue;
    }
    if (starts_with(text, "G4") || starts_with(text, "G04")) continue;  // comments

    line.clear();
    for (const char* cp = text; *cp;) {
      char code = *cp;
      std::int64_t value = read_decimal(cp + 1);
      switch (code) {
        case 'D':
          if (value >= first_panel_dcode) {
            if (value >= aperture_slots || board_layer.dcode_map[value] == 0) {
              log_error("do_translate: undefined aperture D%lld", static_cast<long long>(value));
              break;
            }
            value = board_layer.dcode_map[value];
          }
          append_code(line, 'D', value);
          break;
        case 'G':
          append_code(line, 'G', value);
          break;
        case 'X':
        case 'Y':
        case 'I':
        case 'J': {
          bool is_x = code == 'X' || code == 'I';
          std::int64_t v = scale_decimals(value, is_x ? board_layer.x_decimals
                                                      : board_layer.y_decimals);
          if (code == 'X') v += p.xofs;
          if (code == 'Y') v += p.yofs;
          if (!fits_int32(v)) {
            log_error("do_translate: coordinate out of range %s", text);
            break;
          }
          line.push_back(code);
          append_number(line, v);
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
      cp = skip_number(cp + 1);
    }
    line.append("*\n");
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}
