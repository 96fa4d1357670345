#include "drill/commented_tools.h"

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_input.h"
#include "drill/tool_line.h"

std::optional<commented_tool> read_commented_tool(const char* comment) {
  std::istringstream words_in(comment);
  std::vector<std::string> words;
  for (std::string w; words_in >> w;) words.push_back(w);
  if (words.size() < 4 || words[0].size() < 2 || words[0][0] != 'T') return std::nullopt;
  commented_tool t;
  long number = 0;
  for (std::size_t k = 1; k < words[0].size(); ++k) {
    if (!is_digit(words[0][k]) || number > max_tool_number) return std::nullopt;
    number = number * 10 + (words[0][k] - '0');
  }
  if (number < 1 || number > max_tool_number || words[1] != "Holesize") return std::nullopt;
  t.number = static_cast<int>(number);
  std::size_t k = 2;
  while (k < words.size() && words[k] != "=") ++k;
  if (k + 1 >= words.size()) return std::nullopt;
  std::optional<decimal_length> size = read_decimal_length(words[k + 1]);
  if (!size || size->digits <= 0) return std::nullopt;
  t.size = *size;
  bool plating = false, unit = false;
  for (std::size_t j = k + 2; j < words.size(); ++j) {
    if (words[j] == "PLATED" || words[j] == "NON_PLATED") {
      plating = true;
      t.unplated = words[j] == "NON_PLATED";
    } else if (words[j] == "MILS" || words[j] == "MM") {
      unit = true;
      t.mils = words[j] == "MILS";
    }
  }
  if (!plating || !unit) return std::nullopt;
  return t;
}

bool holds_unplated_commented_tools(std::istream& in) {
  std::streambuf* buf = in.rdbuf();
  if (!buf) return false;
  using traits = std::char_traits<char>;
  std::string line;
  for (;;) {
    int c = buf->sgetc();
    while (c == ' ' || c == '\t') c = buf->snextc();
    if (c == traits::eof()) return false;
    if (c != ';') {
      // No comment: the rest of the line is passed over in one stretch.
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      if (in.eof()) return false;
      continue;
    }
    read_text_line(in, line);
    std::optional<commented_tool> t = read_commented_tool(line.c_str() + 1);
    if (t && t->unplated) return true;
  }
}
