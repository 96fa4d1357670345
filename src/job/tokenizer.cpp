#include "job/tokenizer.h"

#include "base/log.h"

const char* next_word(const char* pos, std::string& word) {
  word.clear();
  while (is_blank(*pos)) ++pos;
  if (is_line_end(*pos)) return nullptr;
  if (*pos == '"') {
    // A quoted word runs to the next quote or to the end of the text, line feed included.
    ++pos;
    while (*pos && *pos != '"') word.push_back(*pos++);
    if (*pos == '"') ++pos;
  } else {
    while (is_word_char(*pos)) word.push_back(*pos++);
  }
  while (is_blank(*pos)) ++pos;
  if (is_line_end(*pos)) return nullptr;
  return pos;
}

std::vector<std::string> split_words(const char* line) {
  std::vector<std::string> words;
  if (line && *line) {
    const char* pos = line;
    do {
      words.emplace_back();
      pos = next_word(pos, words.back());
    } while (pos);
  }
  log_debug("nargs=%d arg0=%s\n", static_cast<int>(words.size()),
            words.empty() ? "" : words[0].c_str());
  return words;
}
