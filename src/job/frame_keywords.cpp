#include "job/frame_keywords.h"

#include "base/log.h"
#include "lengths/length_word.h"
#include "job/model.h"

namespace {

// A dimension word that must be above zero; false after the error.
bool read_size(const std::string& keyword, const std::string& word, job_unit unit,
               std::int64_t* nm) {
  if (!read_length_word(word, unit, nm)) return false;
  if (*nm > 0) return true;
  log_error("load job: bad %s size %s", keyword.c_str(), word.c_str());
  return false;
}

bool read_frame(job& j, const std::vector<std::string>& words) {
  std::int64_t width;
  if (!read_size(words[0], words[1], j.unit, &width)) return false;
  frame_rails rails = frame_rails::all;
  std::size_t at = 2;
  if (words.size() > at && words[at] != "gap") {
    if (words[at] == "x") {
      rails = frame_rails::x;
    } else if (words[at] == "y") {
      rails = frame_rails::y;
    } else if (words[at] != "all") {
      log_error("load job: bad rails %s", words[at].c_str());
      return false;
    }
    ++at;
  }
  std::int64_t gap = 0;
  if (words.size() > at) {
    if (words[at] != "gap" || words.size() != at + 2) {
      log_error("load job: bad frame %s", words[at].c_str());
      return false;
    }
    if (!read_size("gap", words[at + 1], j.unit, &gap)) return false;
  }
  panel_frame frame;
  frame.width = width;
  frame.rails = rails;
  frame.gap = gap;
  j.frame = frame;
  return true;
}

bool read_vscore(job& j, const std::vector<std::string>& words) {
  vscore_request v;
  if (words.size() > 1) {
    if (words[1] != "outline") {
      log_error("load job: bad vscore %s", words[1].c_str());
      return false;
    }
    v.on_outline = true;
  }
  j.vscore = v;
  return true;
}

bool read_fiducials(job& j, const std::vector<std::string>& words) {
  fiducial_request f;
  if (!read_size(words[0], words[1], j.unit, &f.diameter) ||
      !read_size(words[0], words[2], j.unit, &f.opening) || !read_length_word(words[3], j.unit, &f.distance))
    return false;
  j.fiducials = f;
  return true;
}

bool read_tooling_holes(job& j, const std::vector<std::string>& words) {
  tooling_request t;
  if (!read_size(words[0], words[1], j.unit, &t.diameter) || !read_length_word(words[2], j.unit, &t.distance))
    return false;
  j.tooling_holes = t;
  return true;
}

}  // namespace

bool read_frame_line(job& j, const std::vector<std::string>& words) {
  struct line_kind {
    const char* keyword;
    std::size_t needed;  // words after the keyword
    bool (*read)(job&, const std::vector<std::string>&);
  };
  static const line_kind kinds[] = {{"frame", 1, read_frame},
                                    {"vscore", 0, read_vscore},
                                    {"fiducials", 3, read_fiducials},
                                    {"tooling_holes", 2, read_tooling_holes}};
  for (const line_kind& k : kinds) {
    if (words[0] != k.keyword) continue;
    if (words.size() - 1 < k.needed)
      log_error("load job: missing argument for %s", k.keyword);
    else
      k.read(j, words);
    return true;
  }
  return false;
}

void check_frame_lines(const job& j) {
  keywords_have_frame(j,
                      {{"frame", j.frame.has_value()},
                       {"vscore", j.vscore.has_value()},
                       {"fiducials", j.fiducials.has_value()},
                       {"tooling_holes", j.tooling_holes.has_value()}},
                      false);
}

bool keywords_have_frame(const job& j, const std::vector<given_keyword>& given, bool gap) {
  for (const auto& [keyword, present] : given) {
    if (!present) continue;
    if (!j.frame) {
      log_error("load job: %s needs frame", keyword);
      return false;
    }
    if (gap && j.frame->gap == 0) {
      log_error("load job: %s needs a frame gap", keyword);
      return false;
    }
  }
  return true;
}
