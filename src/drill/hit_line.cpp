#include "drill/hit_line.h"

#include "drill/drill_number.h"
#include "base/text_input.h"

namespace {

// Reads one word's number into `mils` and `in_panel`; null when the format cannot read it.
const char* read_word(const char* p, const drill_format& format, const panel_format& panel,
                      std::int64_t* mils, std::int64_t* in_panel, bool* by_default) {
  written_number n;
  exact_length length;
  p = read_written_number(p, &n);
  if (!p || !number_length(n, format, &length)) return nullptr;
  *mils = to_mils(length.value, length.decimals, length.unit);
  // A panel in thousandths of an inch takes the same rule.
  *in_panel = panel.in_mils() ? *mils : panel.from(length.value, length.decimals, length.unit);
  *by_default = read_by_default(n, format);
  return p;
}

// Reads "X..", "Y.." or "X..Y.." at `p`.
const char* read_point(const char* p, const drill_format& format, const panel_format& panel,
                       point_words* point) {
  point_words w;
  if (*p == 'X') {
    w.has_x = true;
    p = read_word(p + 1, format, panel, &w.x, &w.panel_x, &w.x_by_default);
    if (!p) return nullptr;
  }
  if (*p == 'Y') {
    w.has_y = true;
    p = read_word(p + 1, format, panel, &w.y, &w.panel_y, &w.y_by_default);
    if (!p) return nullptr;
  }
  if (!w.has_x && !w.has_y) return nullptr;
  *point = w;
  return p;
}

// Text after a line's words is passed over when both words were written, as long as it holds
// no further coordinate, G code or tool change; after a lone X or Y only white space may follow.
bool only_trailing_text(const char* p, const point_words& last) {
  if (*p == '.') return false;
  bool both = last.has_x && last.has_y;
  for (; *p; ++p) {
    if (!both && !is_space(*p)) return false;
    if (*p == 'X' || *p == 'Y' || *p == 'G' || *p == 'T') return false;
  }
  return true;
}

}  // namespace

bool read_hit_line(const char* text, const drill_format& format, hit_line* line,
                   const panel_format& panel) {
  hit_line l;
  const char* p = read_point(text, format, panel, &l.start);
  if (!p) return false;
  if (starts_with(p, "G85")) {
    l.slot = true;
    p = read_point(p + 3, format, panel, &l.end);
    if (!p) return false;
  }
  if (!only_trailing_text(p, l.slot ? l.end : l.start)) return false;
  *line = l;
  return true;
}

bool read_move_words(const char* text, const drill_format& format, point_words* point,
                     const panel_format& panel) {
  point_words w;
  const char* p = read_point(text, format, panel, &w);
  if (!p || !only_trailing_text(p, w)) return false;
  *point = w;
  return true;
}
