#include "gerber/macro_number.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "base/text_input.h"

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::size_t plain_number_length(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (is_digit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return digits ? i : 0;
}

bool is_plain_number(std::string_view text) {
  return !text.empty() && plain_number_length(text) == text.size();
}

bool plain_number_value(std::string_view text, double* value) {
  if (!is_plain_number(text)) return false;
  *value = std::strtod(std::string(text).c_str(), nullptr);
  return true;
}

bool plain_count(std::string_view text, long* number) {
  text = trimmed(text);
  double value;
  if (!plain_number_value(text, &value)) return false;
  if (!(value >= 0 && value < 1e9) || value != std::floor(value)) return false;
  *number = static_cast<long>(value);
  return true;
}

bool is_macro_comment(std::string_view block) {
  std::string_view start = trimmed(block);
  return !start.empty() && start[0] == '0' &&
         (start.size() == 1 || (!is_digit(start[1]) && start[1] != '.'));
}

bool is_kept_macro_block(std::string_view block) {
  std::string_view start = trimmed(block);
  return start.empty() || start[0] == '$' || is_macro_comment(block);
}

std::vector<std::string_view> macro_fields(std::string_view block) {
  std::vector<std::string_view> fields;
  for (std::size_t from = 0;;) {
    std::size_t comma = block.find(',', from);
    fields.push_back(block.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return fields;
}
