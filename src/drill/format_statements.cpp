#include "drill/format_statements.h"

#include <string>
#include <vector>

#include "base/text_input.h"

namespace {

// True when only white space (the line end included) is left.
bool at_line_end(const char* p) {
  while (is_space(*p)) ++p;
  return *p == '\0';
}

// Reads a digit pattern "0...0.0...0" (1 to 9 zeros on each side) into the digit counts.
const char* read_digit_pattern(const char* p, drill_format* format) {
  int integers = 0;
  while (p[integers] == '0') ++integers;
  if (integers < 1 || integers > 9 || p[integers] != '.') return nullptr;
  p += integers + 1;
  int decimals = 0;
  while (p[decimals] == '0') ++decimals;
  if (decimals < 1 || decimals > 9) return nullptr;
  format->integers = integers;
  format->decimals = decimals;
  return p + decimals;
}

// The fields of "{a/ b / c / d}" without their surrounding blanks; empty when unclosed.
std::vector<std::string> braced_fields(const char* p) {
  std::vector<std::string> fields;
  std::string field;
  for (; *p && *p != '}'; ++p) {
    if (*p == '/') {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(*p);
    }
  }
  if (*p != '}' || !at_line_end(p + 1)) return {};
  fields.push_back(field);
  for (std::string& f : fields) {
    size_t first = f.find_first_not_of(" \t");
    size_t last = f.find_last_not_of(" \t");
    f = first == std::string::npos ? std::string() : f.substr(first, last - first + 1);
  }
  return fields;
}

// Reads "{I:D/ absolute / inch|metric / zeros}".
declaration read_format_fields(const char* p, drill_format* format) {
  std::vector<std::string> fields = braced_fields(p);
  if (fields.size() != 4 || fields[1] != "absolute") return declaration::malformed;
  drill_format f = *format;
  if (fields[0] == "-:-") {
    f.decimal = true;
  } else {
    const char* end = read_digit_counts(fields[0].c_str(), &f.integers, &f.decimals);
    if (!end || *end != '\0' || fields[0][1] != ':') return declaration::malformed;
  }
  if (fields[2] == "inch") {
    f.unit = length_unit::inch;
  } else if (fields[2] == "metric") {
    f.unit = length_unit::mm;
  } else {
    return declaration::malformed;
  }
  f.unit_declared = true;
  if (fields[3] == "suppress leading zeros" || fields[3] == "keep zeros") {
    f.zeros = omitted_zeros::leading;
  } else if (fields[3] == "suppress trailing zeros") {
    f.zeros = omitted_zeros::trailing;
  } else if (fields[3] == "decimal") {
    f.decimal = true;
  } else {
    return declaration::malformed;
  }
  *format = f;
  return declaration::read;
}

}  // namespace

declaration read_unit_statement(const char* text, drill_format* format) {
  drill_format f = *format;
  const char* p = text;
  if (starts_with(p, "M71") || starts_with(p, "M72")) {
    // The codes may name the zeros as the words do: "M71,TZ".
    f.unit = text[2] == '1' ? length_unit::mm : length_unit::inch;
    f.unit_declared = true;
    p += 3;
    if (starts_with(p, ",LZ") || starts_with(p, ",TZ")) {
      f.zeros = p[1] == 'L' ? omitted_zeros::trailing : omitted_zeros::leading;
      p += 3;
    }
    if (!at_line_end(p)) return declaration::malformed;
    *format = f;
    return declaration::read;
  }
  if (starts_with(p, "INCH")) {
    f.unit = length_unit::inch;
    p += 4;
  } else if (starts_with(p, "METRIC")) {
    f.unit = length_unit::mm;
    p += 6;
  } else {
    return declaration::none;
  }
  f.unit_declared = true;
  if (starts_with(p, ",LZ") || starts_with(p, ",TZ")) {
    // Leading zeros kept means trailing zeros omitted, and the other way round.
    f.zeros = p[1] == 'L' ? omitted_zeros::trailing : omitted_zeros::leading;
    p += 3;
  }
  if (*p == ',') p = read_digit_pattern(p + 1, &f);
  if (!p || !at_line_end(p)) return declaration::malformed;
  *format = f;
  return declaration::read;
}

declaration read_format_comment(const char* text, drill_format* format) {
  const char* p = text + 1;  // after the ';'
  while (*p == ' ' || *p == '\t') ++p;
  if (starts_with(p, "FILE_FORMAT=")) {
    drill_format f = *format;
    const char* end = read_digit_counts(p + 12, &f.integers, &f.decimals);
    if (!end || p[13] != ':' || !at_line_end(end)) return declaration::malformed;
    *format = f;
    return declaration::read;
  }
  if (starts_with(p, "FORMAT={")) return read_format_fields(p + 8, format);
  return declaration::none;
}
