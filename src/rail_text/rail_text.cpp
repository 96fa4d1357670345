#include "rail_text/rail_text.h"

#include <algorithm>
#include <cmath>

#include "lengths/length_word.h"
#include "lengths/units.h"
#include "rail_text/stroke_font.h"

const std::string* read_text_words(const std::vector<std::string>& words, job_unit unit,
                                   rail_text_request* r) {
  r->text = words[1];
  bool layered = false, railed = false, sized = false;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::string& clause = words[i];
    if (i + 1 >= words.size() || (clause != "on" && clause != "at" && clause != "size"))
      return &clause;
    const std::string& value = words[i + 1];
    if (clause == "on" && !layered) {
      layered = true;
      r->layer = value;
      ++i;
    } else if (clause == "at" && !railed) {
      railed = true;
      if (value != "lower" && value != "upper" && value != "left" && value != "right")
        return &value;
      r->rail = value;
      ++i;
      if (i + 1 < words.size()) {
        const std::string& align = words[i + 1];
        if (align == "left" || align == "centre" || align == "right") {
          r->align = align == "left" ? text_align::left
                                     : align == "centre" ? text_align::centre : text_align::right;
          ++i;
        }
      }
    } else if (clause == "size" && !sized) {
      sized = true;
      // The cap height in thousandths of an inch, the unit the font is laid out in.
      std::int64_t nm;
      if (parse_length_word(value, unit, &nm) != length_word::read || nm_to_mils(nm) <= 0)
        return &value;
      r->size = nm_to_mils(nm);
      ++i;
    } else {
      return &clause;
    }
  }
  return nullptr;
}

std::optional<std::string> expand_text(const std::string& text, const text_values& values,
                                       std::string* unknown) {
  const std::pair<const char*, const std::string*> names[] = {
      {"job", &values.job},     {"date", &values.date},
      {"boards", &values.boards}, {"count", &values.count},
      {"panel_size", &values.panel_size}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "${") != 0) {
      out += text[i++];
      continue;
    }
    const std::size_t end = text.find('}', i + 2);
    const std::string name =
        text.substr(i + 2, end == std::string::npos ? std::string::npos : end - i - 2);
    const std::string* value = nullptr;
    for (const auto& [word, v] : names) {
      if (name == word) value = v;
    }
    if (!value || end == std::string::npos) {
      *unknown = name;
      return std::nullopt;
    }
    out += *value;
    i = end + 1;
  }
  return out;
}

std::int64_t text_stroke_width(std::int64_t size) { return std::max<std::int64_t>(4, (size + 4) / 8); }

std::optional<drawn_text> set_on_rail(const std::string& text, const rail_text_request& r,
                                      const film_box& rail, bool along_x, bool mirrored,
                                      const std::vector<rail_keep_out>& keep_outs, char* missing) {
  std::vector<text_stroke> strokes;
  double width = 0;
  if (!lay_out_text(text, double(r.size), &strokes, &width, missing)) return std::nullopt;
  *missing = '\0';
  const double across = double(along_x ? rail.ymax - rail.ymin : rail.xmax - rail.xmin);
  const double low = double(along_x ? rail.xmin : rail.ymin);
  const double high = double(along_x ? rail.xmax : rail.ymax);
  // Along the rail: a rail's width kept free at each end.
  double start = low + across;
  if (r.align == text_align::centre) start = low + (high - low - width) / 2;
  if (r.align == text_align::right) start = high - across - width;
  drawn_text out;
  out.layer = r.layer;
  out.stroke = text_stroke_width(r.size);
  const double size = double(r.size);
  film_box used;
  for (const text_stroke& s : strokes) {
    std::vector<text_mark_point> points;
    for (const text_point& p : s) {
      const double along = start + (mirrored ? width - p.x : p.x);
      text_mark_point q;
      if (along_x) {
        q = {std::llround(along), std::llround(double(rail.ymin) + (across - size) / 2 + p.y)};
      } else {
        // Reading upward: the letters' tops face the left.
        q = {std::llround(double(rail.xmin) + (across + size) / 2 - p.y), std::llround(along)};
      }
      used.add(film_box{q.x, q.y, q.x, q.y});
      points.push_back(q);
    }
    out.strokes.push_back(std::move(points));
  }
  if (used.empty()) return out;
  const std::int64_t half = (out.stroke + 1) / 2;
  if (used.xmin - half < rail.xmin || used.xmax + half > rail.xmax || used.ymin - half < rail.ymin ||
      used.ymax + half > rail.ymax)
    return std::nullopt;
  for (const rail_keep_out& k : keep_outs) {
    const std::int64_t reach = (k.diameter + 1) / 2 + half;
    if (k.x + reach > used.xmin && k.x - reach < used.xmax && k.y + reach > used.ymin &&
        k.y - reach < used.ymax)
      return std::nullopt;
  }
  return out;
}
