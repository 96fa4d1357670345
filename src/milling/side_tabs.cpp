#include "milling/side_tabs.h"

#include <optional>

#include "lengths/length_word.h"

namespace {

std::optional<box_side> side_of(const std::string& word) {
  if (word == "left") return box_side::left;
  if (word == "right") return box_side::right;
  if (word == "bottom") return box_side::bottom;
  if (word == "top") return box_side::top;
  return std::nullopt;
}

// A length as a place line reads its offsets (nanometres), at least `least`.
bool read_at_least(const std::string& word, job_unit unit, std::int64_t least,
                   std::int64_t* value) {
  std::int64_t nm;
  if (parse_length_word(word, unit, &nm) != length_word::read || nm < least) return false;
  *value = nm;
  return true;
}

// One quarter turn counter-clockwise of a side and of a place along it, on a box `width` by
// `height`: the bottom becomes the right side and the top the left, measured alike; the right
// becomes the top and the left the bottom, measured from the other end.
box_side turn_once(box_side side, std::int64_t height, std::int64_t* a, std::int64_t* b) {
  auto reverse = [&](std::int64_t length) {
    const std::int64_t from = length - *b, to = length - *a;
    *a = from;
    *b = to;
  };
  switch (side) {
    case box_side::bottom:
      return box_side::right;
    case box_side::top:
      return box_side::left;
    case box_side::right:
      reverse(height);
      return box_side::top;
    case box_side::left:
      reverse(height);
      return box_side::bottom;
  }
  return side;
}

}  // namespace

const char* side_word(box_side side) {
  switch (side) {
    case box_side::left:
      return "left";
    case box_side::right:
      return "right";
    case box_side::bottom:
      return "bottom";
    case box_side::top:
      return "top";
  }
  return "left";
}

const std::string* read_side_tab_words(const std::vector<std::string>& words, job_unit unit,
                                       side_tab_lines* lines) {
  std::optional<box_side> side = side_of(words[1]);
  if (!side) return &words[1];
  if (words[0] == "tab") {
    wanted_tab t;
    t.side = *side;
    if (!read_at_least(words[2], unit, 0, &t.at)) return &words[2];
    if (words.size() > 3 && !read_at_least(words[3], unit, 1, &t.width)) return &words[3];
    t.words = words[0] + " " + words[1] + " " + words[2] + (words.size() > 3 ? " " + words[3] : "");
    lines->tabs.push_back(t);
    return nullptr;
  }
  kept_free k;
  k.side = *side;
  if (!read_at_least(words[2], unit, 0, &k.from)) return &words[2];
  if (!read_at_least(words[3], unit, k.from + 1, &k.to)) return &words[3];
  lines->free_parts.push_back(k);
  return nullptr;
}

side_tab_lines turned_side_tabs(const side_tab_lines& lines, std::int64_t width,
                                std::int64_t height, int quarter_turns) {
  side_tab_lines out = lines;
  std::int64_t w = width, h = height;
  for (int q = 0; q < quarter_turns; ++q) {
    for (wanted_tab& t : out.tabs) {
      std::int64_t a = t.at, b = t.at;
      t.side = turn_once(t.side, h, &a, &b);
      t.at = a;
    }
    for (kept_free& k : out.free_parts) k.side = turn_once(k.side, h, &k.from, &k.to);
    std::swap(w, h);
  }
  return out;
}

std::vector<std::string> side_tab_words(const side_tab_lines& lines, job_unit unit) {
  auto length = [unit](std::int64_t nm) { return length_word_text(nm, unit); };
  std::vector<std::string> out;
  for (const wanted_tab& t : lines.tabs)
    out.push_back(std::string("tab ") + side_word(t.side) + " " + length(t.at) +
                  (t.width > 0 ? " " + length(t.width) : ""));
  for (const kept_free& k : lines.free_parts)
    out.push_back(std::string("no_tab ") + side_word(k.side) + " " + length(k.from) + " " +
                  length(k.to));
  return out;
}
