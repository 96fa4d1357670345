#include "job/grid_line.h"

#include "base/text_input.h"
#include "lengths/length_word.h"
#include "lengths/units.h"

namespace {

// A count of columns or rows: digits only, from 1 to the limit.
bool read_count(const std::string& word, int* count) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word) {
    if (!is_digit(c)) return false;
  }
  const int value = std::stoi(word);
  if (value < 1 || value > grid_count_limit) return false;
  *count = value;
  return true;
}

// An offset or a spacing, a length as a place line reads its offsets, in range.
bool read_offset(const std::string& word, job_unit unit, std::int64_t* value) {
  return parse_length_word(word, unit, value) == length_word::read;
}

}  // namespace

const std::string* read_grid_words(const std::vector<std::string>& words, job_unit unit,
                                   grid_line* grid, bool* unknown) {
  // A word where a clause would stand that is no clause word.
  auto stray = [&](const std::string& word) {
    if (unknown) *unknown = word != "space" && word != "at" && word != "rotate";
    return &word;
  };
  if (!read_count(words[2], &grid->columns)) return &words[2];
  if (!read_count(words[3], &grid->rows)) return &words[3];
  grid->columns_word = words[2];
  grid->rows_word = words[3];
  bool spaced = false;
  bool moved = false;
  std::size_t i = 4;
  // Each clause word once, in either order, followed by its numbers.
  while (i < words.size()) {
    const std::string& clause = words[i];
    if (clause == "space" && !spaced) {
      spaced = true;
      if (i + 1 >= words.size()) return &clause;
      if (!read_offset(words[i + 1], unit, &grid->space_x)) return &words[i + 1];
      grid->space_y = grid->space_x;
      i += 2;
      // A second number, when the next word is no clause word and no mistyped one.
      if (i < words.size() && words[i] != "at" && words[i] != "rotate" &&
          !(is_letter(words[i][0]))) {
        if (!read_offset(words[i], unit, &grid->space_y)) return &words[i];
        ++i;
      }
    } else if (clause == "at" && !moved) {
      moved = true;
      if (i + 2 >= words.size()) return &clause;
      if (!read_offset(words[i + 1], unit, &grid->at_x)) return &words[i + 1];
      if (!read_offset(words[i + 2], unit, &grid->at_y)) return &words[i + 2];
      i += 3;
    } else if (clause == "rotate") {
      // The last clause: every copy turns alike.
      if (i + 1 >= words.size()) return &clause;
      if (i + 2 < words.size()) return stray(words[i + 2]);
      grid->rotation_word = words[i + 1];
      i += 2;
    } else {
      return stray(clause);
    }
  }
  return nullptr;
}

std::optional<std::int64_t> grid_offset(std::int64_t start, std::int64_t low, std::int64_t high,
                                        std::int64_t space, int index) {
  // Every operation is checked: the box is bounded by the number reader, not by the range of
  // an offset.
  if (index == 0) {
    if (!within_mil_range(start)) return std::nullopt;
    return start;
  }
  std::int64_t size;
  std::int64_t step;
  std::int64_t offset;
  if (__builtin_sub_overflow(high, low, &size) || __builtin_add_overflow(size, space, &step) ||
      __builtin_mul_overflow(step, static_cast<std::int64_t>(index), &offset) ||
      __builtin_add_overflow(offset, start, &offset) || !within_mil_range(offset))
    return std::nullopt;
  return offset;
}
