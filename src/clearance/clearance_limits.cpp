#include "clearance/clearance_limits.h"

#include "base/log.h"
#include "lengths/units.h"

namespace {

std::size_t index_of(clearance_kind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

const char* clearance_word(clearance_kind kind) {
  static const char* const words[] = {"vscore", "mill", "tabs", "marks"};
  return words[index_of(kind)];
}

std::int64_t default_clearance(clearance_kind kind) {
  // Common board-house guidelines: copper 0.3 to 0.5 mm from a scored or routed edge, more
  // near a tab, whose break tears the laminate; marks on the rails 1 mm clear.
  static const std::int64_t defaults[] = {400000, 300000, 500000, 1000000};
  return defaults[index_of(kind)];
}

std::int64_t clearance_rules::limit(clearance_kind kind) const {
  std::int64_t g = given[index_of(kind)];
  return g > 0 ? g : default_clearance(kind);
}

bool read_clearance_line(clearance_rules& r, const std::vector<std::string>& words,
                         job_unit unit) {
  if (words[0] != "clearance") return false;
  if (words.size() < 2) {
    log_error("load job: missing argument for %s", words[0].c_str());
    return true;
  }
  const std::string& what = words[1];
  if (what == "off") {
    r.off = true;
    return true;
  }
  if (what == "strict") {
    r.strict = true;
    return true;
  }
  for (clearance_kind kind : clearance_kinds) {
    if (what != clearance_word(kind)) continue;
    if (words.size() < 3) {
      log_error("load job: missing argument for %s", words[0].c_str());
      return true;
    }
    std::int64_t nm;
    if (!read_length_word(words[2], unit, &nm)) return true;
    if (nm <= 0) {
      log_error("load job: bad clearance %s", words[2].c_str());
      return true;
    }
    r.given[index_of(kind)] = nm;
    return true;
  }
  log_error("load job: bad clearance %s", what.c_str());
  return true;
}

std::vector<std::string> clearance_lines(const clearance_rules& r, job_unit unit) {
  std::vector<std::string> lines;
  for (clearance_kind kind : clearance_kinds) {
    std::int64_t g = r.given[index_of(kind)];
    if (g > 0)
      lines.push_back(std::string("clearance ") + clearance_word(kind) + " " +
                      length_word_text(g, unit));
  }
  if (r.off) lines.push_back("clearance off");
  if (r.strict) lines.push_back("clearance strict");
  return lines;
}
