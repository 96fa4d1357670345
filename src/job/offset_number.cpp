#include "job/offset_number.h"

#include "driver/text_input.h"

offset_number read_offset_number(const std::string& word) {
  offset_number number;
  number.value = read_decimal(word.c_str());
  std::size_t i = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
  const std::size_t first = i;
  while (i < word.size() && is_digit(word[i])) ++i;
  number.whole = i > first && i == word.size();
  return number;
}
