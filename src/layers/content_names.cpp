#include "layers/content_names.h"

#include <cctype>
#include <vector>

namespace {

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

word_reading said_by(word_reading r, const std::string& what) {
  r.words = what;
  return r;
}

// A film: the first layer name statement, else the first G04 comment that names the layer.
word_reading film_content(const std::string& text) {
  std::size_t ln = text.find("%LN");
  if (ln != std::string::npos) {
    std::size_t end = text.find_first_of("*%", ln + 3);
    if (end != std::string::npos) {
      std::string name = trimmed(text.substr(ln + 3, end - ln - 3));
      word_reading r = read_words(name_words(name), false, "");
      if (r.what != word_reading::none) return said_by(r, "%LN" + name + "*%");
    }
  }
  for (const std::string& raw : lines_of(text)) {
    std::string line = trimmed(raw);
    if (!line.starts_with("G04")) continue;
    std::string comment = trimmed(line.substr(3));
    if (!comment.empty() && comment.back() == '*') comment.pop_back();
    comment = trimmed(comment);
    const std::string order = "Layer_Physical_Order=";
    if (comment.starts_with(order)) {
      std::string digits = comment.substr(order.size());
      if (digits.empty() || digits.size() > 2 ||
          digits.find_first_not_of("0123456789") != std::string::npos || digits == "0")
        continue;
      word_reading r;
      r.what = word_reading::copper_number;
      r.number = std::stoi(digits);
      return said_by(r, comment);
    }
    // "Layer: TopLayer", "Layer: Top Copper", "LAYER NAME = ..."
    std::string l = lower(comment);
    std::size_t colon = comment.find_first_of(":=");
    if (l.starts_with("layer") && colon != std::string::npos &&
        trimmed(l.substr(5, colon - 5)).find_first_not_of("name_ ") == std::string::npos) {
      std::string name = trimmed(comment.substr(colon + 1));
      word_reading r = read_words(name_words(name), false, "");
      if (r.what != word_reading::none) return said_by(r, comment);
    }
  }
  return {};
}

// A drill file: comments that say the plating and nothing else, as Altium ("TYPE=PLATED"),
// Allegro (a tool's line ending "PLATED" or "NON_PLATED") and others ("; Plated") write them.
word_reading drill_content(const std::string& text) {
  bool plated = false, unplated = false;
  std::string plated_said, unplated_said;
  for (const std::string& raw : lines_of(text)) {
    std::string line = trimmed(raw);
    if (line.empty() || line[0] != ';') continue;
    std::string comment = trimmed(line.substr(1));
    std::string plating;  // the words that say it
    if (comment.starts_with("TYPE=")) {
      plating = comment.substr(5);
    } else if (comment.size() > 1 && comment[0] == 'T' && std::isdigit(static_cast<unsigned char>(comment[1]))) {
      // ";T01 Holesize 1. = 10.000000 Tolerance = +2.0/-2.0 PLATED MILS Quantity = 12"
      for (const char* word : {" NON_PLATED ", " PLATED "}) {
        std::string padded = " " + comment + " ";
        if (padded.find(word) != std::string::npos) {
          plating = trimmed(word);
          break;
        }
      }
    } else {
      // The whole comment speaks of plating: "Plated", "Non-Plated Through Holes".
      std::vector<std::string> words = name_words(comment);
      bool only = !words.empty();
      for (const std::string& w : words)
        only &= w == "plated" || w == "non" || w == "nonplated" || w == "unplated" || w == "un" ||
                w == "npth" || w == "pth" || w == "holes" || w == "hole" || w == "through" ||
                w == "thru";
      if (only) plating = comment;
    }
    if (plating.empty()) continue;
    word_reading r = read_words(name_words(plating), true, "");
    if (r.what != word_reading::named || r.weak) continue;
    if (r.layer == "npth") {
      if (!unplated) unplated_said = comment;
      unplated = true;
    } else {
      if (!plated) plated_said = comment;
      plated = true;
    }
  }
  if (plated == unplated) return {};  // neither, or a file of both kinds
  word_reading r;
  r.what = word_reading::named;
  r.layer = unplated ? "npth" : "drill";
  r.words = unplated ? unplated_said : plated_said;
  return r;
}

}  // namespace

word_reading read_content_name(const std::string& text, bool drill) {
  return drill ? drill_content(text) : film_content(text);
}
