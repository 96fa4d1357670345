#include "drill/drill_format.h"

namespace {

bool is_count_digit(char c) { return c >= '1' && c <= '9'; }

}  // namespace

const char* read_digit_counts(const char* text, int* integers, int* decimals) {
  if (!is_count_digit(text[0]) || (text[1] != '.' && text[1] != ':') ||
      !is_count_digit(text[2]))
    return nullptr;
  *integers = text[0] - '0';
  *decimals = text[2] - '0';
  return text + 3;
}

const std::string* read_declared_format(const std::vector<std::string>& words,
                                        drill_format* format) {
  drill_format f;
  f.unit_declared = true;
  const char* end = read_digit_counts(words[1].c_str(), &f.integers, &f.decimals);
  if (!end || *end != '\0') return &words[1];
  if (words[2] == "inch") {
    f.unit = length_unit::inch;
  } else if (words[2] == "mm") {
    f.unit = length_unit::mm;
  } else {
    return &words[2];
  }
  if (words.size() > 3) {
    if (words[3] == "leading") {
      f.zeros = omitted_zeros::leading;
    } else if (words[3] == "trailing") {
      f.zeros = omitted_zeros::trailing;
    } else {
      return &words[3];
    }
  }
  *format = f;
  return nullptr;
}

std::string declared_format_words(const drill_format& format) {
  std::string text{static_cast<char>('0' + format.integers), '.',
                   static_cast<char>('0' + format.decimals)};
  text += format.unit == length_unit::mm ? " mm" : " inch";
  text += format.zeros == omitted_zeros::trailing ? " trailing" : " leading";
  return text;
}
