#include "gerber/image_statement.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/text_input.h"
#include "gerber/macro_number.h"

namespace {

// Reads a plain decimal number (sign, digits, at most one point) at `p` and moves past it;
// false when none stands there.
bool read_number(const char*& p, double* value) {
  std::string_view rest(p);
  std::size_t length = plain_number_length(rest);
  if (length == 0 || !plain_number_value(rest.substr(0, length), value)) return false;
  p += length;
  return true;
}

// Reads the optional words `letters` in their order, each a letter and a number, up to the end
// of the text; every word left out takes `absent`. False when anything else stands there.
bool read_words(const char* p, const char* letters, double absent, double* values) {
  for (int n = 0; letters[n]; ++n) {
    values[n] = absent;
    if (*p == letters[n] && !read_number(++p, &values[n])) return false;
  }
  return *p == '\0';
}

// True when the words `letters` after the statement's two letters all hold `identity`.
bool words_hold(const char* text, const char* letters, double identity) {
  double values[4];
  if (!read_words(text + 2, letters, identity, values)) return false;
  for (int n = 0; letters[n]; ++n) {
    if (values[n] != identity) return false;
  }
  return true;
}

// True when the text after the two letters is a single number equal to `identity`.
bool number_is(const char* text, double identity) {
  const char* p = text + 2;
  double value;
  return read_number(p, &value) && *p == '\0' && value == identity;
}

}  // namespace

bool is_image_transform(const char* text) {
  if (starts_with(text, "OF")) return !words_hold(text, "AB", 0);
  if (starts_with(text, "SF")) return !words_hold(text, "AB", 1);
  if (starts_with(text, "MI")) return !words_hold(text, "AB", 0);
  if (starts_with(text, "IR")) return !number_is(text, 0);
  // A justification puts the image's lower left corner or centre at the origin, plus any
  // offset: no form of it leaves the image where the film draws it.
  if (starts_with(text, "IJ")) return true;
  if (starts_with(text, "IO")) return !words_hold(text, "AB", 0);
  if (starts_with(text, "IP")) return std::strcmp(text, "IPPOS") != 0;
  if (starts_with(text, "AS")) return std::strcmp(text, "ASAXBY") != 0;
  if (starts_with(text, "SR")) {
    // One repeat in X and in Y leaves the image as it is, whatever the steps.
    double values[4];
    return !(read_words(text + 2, "XYIJ", 1, values) && values[0] == 1 && values[1] == 1);
  }
  if (starts_with(text, "LM")) return std::strcmp(text, "LMN") != 0;
  if (starts_with(text, "LR")) return !number_is(text, 0);
  if (starts_with(text, "LS")) return !number_is(text, 1);
  return false;
}
