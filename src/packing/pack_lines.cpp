#include "packing/pack_lines.h"

#include "base/text_input.h"
#include "lengths/length_word.h"

namespace {

// A length as a place line reads its offsets, at least `least`.
bool read_length_at_least(const std::string& word, job_unit unit, std::int64_t least,
                          std::int64_t* value) {
  std::int64_t nm;
  if (parse_length_word(word, unit, &nm) != length_word::read || nm < least) return false;
  *value = nm;
  return true;
}

}  // namespace

const std::string* read_pack_words(const std::vector<std::string>& words, job_unit unit,
                                   pack_request* pack) {
  if (!read_length_at_least(words[1], unit, 1, &pack->width)) return &words[1];
  if (!read_length_at_least(words[2], unit, 1, &pack->height)) return &words[2];
  pack->width_word = words[1];
  pack->height_word = words[2];
  bool spaced = false;
  bool turned = false;
  for (std::size_t i = 3; i < words.size(); ++i) {
    const std::string& clause = words[i];
    if (clause == "space" && !spaced) {
      spaced = true;
      if (i + 1 >= words.size()) return &clause;
      if (!read_length_at_least(words[i + 1], unit, 0, &pack->space)) return &words[i + 1];
      ++i;
    } else if (clause == "rotate" && !turned) {
      turned = true;
      pack->may_turn = true;
    } else {
      return &clause;
    }
  }
  return nullptr;
}

bool read_copies_count(const std::string& word, int* count) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word) {
    if (!is_digit(c)) return false;
  }
  const int value = std::stoi(word);
  if (value < 1 || value > copies_count_limit) return false;
  *count = value;
  return true;
}
