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

// `magnitude` / 10^`decimals` as a plain number without decimal zeros at its end.
std::string plain_decimal(std::uint64_t magnitude, int decimals, bool negative) {
  if (magnitude == 0) return "0";
  std::string digits = std::to_string(magnitude);
  while (decimals > 0 && digits.back() == '0' && digits.size() > 1) {
    digits.pop_back();
    --decimals;
  }
  // Built character by character: the sign, the whole part, the point and the decimals.
  const std::size_t count = static_cast<std::size_t>(decimals);
  std::string text;
  if (negative && magnitude != 0) text.push_back('-');
  if (digits.size() <= count) {
    text.push_back('0');
  } else {
    for (std::size_t i = 0; i < digits.size() - count; ++i) text.push_back(digits[i]);
  }
  if (count > 0) {
    text.push_back('.');
    for (std::size_t i = digits.size(); i < count; ++i) text.push_back('0');
    for (std::size_t i = digits.size() > count ? digits.size() - count : 0; i < digits.size(); ++i)
      text.push_back(digits[i]);
  }
  return text;
}

}  // namespace

std::optional<job_unit> read_job_unit(const std::string& word) {
  if (word == "mil") return job_unit::mil;
  if (word == "mm") return job_unit::mm;
  if (word == "in") return job_unit::inch;
  return std::nullopt;
}

const char* job_unit_word(job_unit unit) {
  switch (unit) {
    case job_unit::mm: return "mm";
    case job_unit::inch: return "in";
    case job_unit::mil: break;
  }
  return "mil";
}

length_word parse_length_word(const std::string& word, job_unit plain_unit, std::int64_t* nm) {
  const char* p = word.c_str();
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (is_digit(*p)) ++p;
  bool whole = p != digits;
  if (*p == '\0' && plain_unit == job_unit::mil) {
    if (!whole) return length_word::bad;
    // Whole thousandths, read as they always were.
    std::int64_t v = read_decimal(start);
    if (!fits_int32(v)) return length_word::out_of_range;
    *nm = mils_to_nm(v);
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
  const std::string suffix(p);
  if (suffix == "mm" || (suffix.empty() && plain_unit == job_unit::mm))
    unit = length_unit::mm;
  else if (suffix == "in" || (suffix.empty() && plain_unit == job_unit::inch))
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
  std::int64_t v = length_to_nm(value, decimals, unit);
  if (!within_mil_range(v)) return length_word::out_of_range;
  *nm = v;
  return length_word::read;
}

bool read_length_word(const std::string& word, job_unit unit, std::int64_t* nm) {
  switch (parse_length_word(word, unit, nm)) {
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

std::string length_word_text(std::int64_t nm, job_unit unit) {
  const bool negative = nm < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(nm) : static_cast<std::uint64_t>(nm);
  switch (unit) {
    case job_unit::mil:
      if (magnitude % nm_per_mil == 0) return plain_decimal(magnitude / nm_per_mil, 0, negative);
      break;
    case job_unit::inch:
      // A billionth of an inch is 254 / 10^4 nm: the inches are exact in nine decimals where
      // nm * 10^4 / 254 is whole (every length a word can give stays far below 2^64 / 10^4).
      if ((magnitude * 10000) % 254 == 0)
        return plain_decimal(magnitude * 10000 / 254, 9, negative);
      break;
    case job_unit::mm:
      return plain_decimal(magnitude, 6, negative);
  }
  return plain_decimal(magnitude, 6, negative) + "mm";
}
