#include "job/tab_keywords.h"

#include <charconv>

#include "base/log.h"
#include "lengths/length_word.h"
#include "milling/mill_gaps.h"

namespace {

// A dimension word that must be above zero; false after the error.
bool read_size(const std::string& keyword, const std::string& word, job_unit unit,
               std::int64_t* nm) {
  std::int64_t value;
  if (!read_length_word(word, unit, &value)) return false;
  if (value <= 0) {
    log_error("load job: bad %s size %s", keyword.c_str(), word.c_str());
    return false;
  }
  *nm = value;
  return true;
}

bool read_tabs(tab_request& r, const std::vector<std::string>& words, job_unit unit) {
  tab_rules rules;
  if (!read_size(words[0], words[1], unit, &rules.width)) return false;
  std::size_t at = 2;
  if (at < words.size() && words[at] != "max") {
    const std::string& w = words[at];
    int count = 0;
    auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), count);
    if (error != std::errc() || end != w.data() + w.size() || count <= 0) {
      log_error("load job: bad tabs count %s", w.c_str());
      return false;
    }
    rules.count = count;
    ++at;
  }
  if (at < words.size()) {
    if (words[at] != "max" || at + 2 != words.size()) {
      log_error("load job: bad tabs %s", words[at].c_str());
      return false;
    }
    if (!read_size("tabs max", words[at + 1], unit, &rules.max_gap)) return false;
  }
  r.tabs = rules;
  return true;
}

bool read_mill(tab_request& r, const std::vector<std::string>& words, job_unit unit) {
  std::int64_t diameter;
  if (!read_size(words[0], words[1], unit, &diameter)) return false;
  r.mill = diameter;
  return true;
}

bool read_mouse_bites(tab_request& r, const std::vector<std::string>& words, job_unit unit) {
  bite_rules rules;
  if (!read_size(words[0], words[1], unit, &rules.diameter) || !read_size(words[0], words[2], unit, &rules.pitch))
    return false;
  if (words.size() > 3) {
    std::int64_t inset;
    if (!read_length_word(words[3], unit, &inset)) return false;
    if (inset < 0) {
      log_error("load job: bad mouse_bites inset %s", words[3].c_str());
      return false;
    }
    rules.inset = inset;
  }
  // Holes that overlap their neighbours cannot be drilled.
  if (rules.pitch < rules.diameter) {
    log_error("load job: mouse_bites pitch %s is less than the diameter %s", words[2].c_str(),
              words[1].c_str());
    return false;
  }
  r.bites = rules;
  return true;
}

}  // namespace

std::int64_t tab_request::mill_diameter() const { return mill ? *mill : default_mill_diameter; }

bool read_tab_line(tab_request& r, const std::vector<std::string>& words, job_unit unit) {
  struct line_kind {
    const char* keyword;
    std::size_t needed;  // words after the keyword
    bool (*read)(tab_request&, const std::vector<std::string>&, job_unit);
  };
  static const line_kind kinds[] = {
      {"tabs", 1, read_tabs}, {"mill", 1, read_mill}, {"mouse_bites", 2, read_mouse_bites}};
  for (const line_kind& k : kinds) {
    if (words[0] != k.keyword) continue;
    if (words.size() - 1 < k.needed)
      log_error("load job: missing argument for %s", k.keyword);
    else
      k.read(r, words, unit);
    return true;
  }
  return false;
}

std::vector<std::string> tab_lines(const tab_request& r, job_unit unit) {
  auto length = [unit](std::int64_t nm) { return length_word_text(nm, unit); };
  std::vector<std::string> lines;
  if (r.tabs) {
    std::string line = "tabs " + length(r.tabs->width);
    if (r.tabs->count > 0) line += " " + std::to_string(r.tabs->count);
    if (r.tabs->max_gap != tab_rules{}.max_gap) line += " max " + length(r.tabs->max_gap);
    lines.push_back(line);
  }
  if (r.mill) lines.push_back("mill " + length(*r.mill));
  if (r.bites) {
    std::string line = "mouse_bites " + length(r.bites->diameter) + " " + length(r.bites->pitch);
    if (r.bites->inset != 0) line += " " + length(r.bites->inset);
    lines.push_back(line);
  }
  return lines;
}
