#include "lengths/length_word.h"

#include "base/log.h"
#include "base/text_input.h"
#include "lengths/length_text.h"
#include "lengths/units.h"

namespace {

// The most decimals a length word may have.
constexpr int max_decimals = 9;

// A number with a decimal point and no unit ("0.5", "-12.7", ".5"): meant as a unit's length.
bool is_plain_decimal(const std::string& word) {
  const char* p = word.c_str();
  if (*p == '+' || *p == '-') ++p;
  bool digits = false, point = false;
  for (; *p; ++p) {
    if (is_digit(*p))
      digits = true;
    else if (*p == '.' && !point)
      point = true;
    else
      return false;
  }
  return digits && point;
}

}  // namespace

length_word parse_length_word(const std::string& word, int* mils) {
  const char* p = word.c_str();
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (is_digit(*p)) ++p;
  bool whole = p != digits;
  if (*p == '\0') {
    if (!whole) return length_word::bad;
    // Whole thousandths, read as they always were.
    std::int64_t v = read_decimal(start);
    if (!fits_int32(v)) return length_word::out_of_range;
    *mils = static_cast<int>(v);
    return length_word::read;
  }
  const char* fraction = p;
  if (*p == '.') {
    fraction = ++p;
    while (is_digit(*p)) ++p;
  }
  int decimals = static_cast<int>(p - fraction);
  if (!whole && decimals == 0) return length_word::bad;
  length_unit unit;
  if (std::string(p) == "mm")
    unit = length_unit::mm;
  else if (std::string(p) == "in")
    unit = length_unit::inch;
  else
    return length_word::bad;
  if (decimals > max_decimals) return length_word::bad;
  note_length_unit(unit == length_unit::mm ? message_unit::mm : message_unit::inch);
  // The digits as one integer; more than can matter for a 32-bit result are out of range.
  std::int64_t value = 0;
  for (const char* d = digits; d < p; ++d) {
    if (*d == '.') continue;
    if (value >= number_limit) return length_word::out_of_range;
    value = value * 10 + (*d - '0');
  }
  if (*start == '-') value = -value;
  std::int64_t v = length_to_mils(value, decimals, unit);
  if (!fits_int32(v)) return length_word::out_of_range;
  *mils = static_cast<int>(v);
  return length_word::read;
}

bool read_length_word(const std::string& word, int* mils) {
  switch (parse_length_word(word, mils)) {
    case length_word::read:
      return true;
    case length_word::bad:
      if (is_plain_decimal(word))
        log_error("load job: bad number %s (a plain number is %s; write %smm or %sin)",
                  word.c_str(), plain_number_meaning().c_str(), word.c_str(), word.c_str());
      else
        log_error("load job: bad number %s", word.c_str());
      return false;
    case length_word::out_of_range:
      log_error("load job: number out of range %s", word.c_str());
      return false;
  }
  return false;
}
