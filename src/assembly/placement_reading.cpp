#include "assembly/placement_reading.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "lengths/units.h"

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ends_with_ci(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && lower(s.substr(s.size() - tail.size())) == tail;
}

// A code point as UTF-8.
void put_utf8(std::string& out, unsigned c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The file's text as UTF-8: UTF-16 with a byte order mark (as EasyEDA writes its lists)
// decoded, a UTF-8 byte order mark dropped.
std::string decoded(const std::string& bytes) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
    return bytes.substr(3);
  bool le = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
  bool be = bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
  if (!le && !be) return bytes;
  std::string out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t i) {
    return le ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
  };
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    unsigned c = static_cast<unsigned>(unit(i));
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      unsigned low = static_cast<unsigned>(unit(i + 2));
      if (low >= 0xDC00 && low < 0xE000) {
        put_utf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    put_utf8(out, c);
  }
  return out;
}

// The text's lines, without their line ends (LF, CR LF or a lone CR).
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool blank(const std::string& s) { return trimmed(s).empty(); }

// Whitespace-separated words.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > b) words.push_back(line.substr(b, i - b));
  }
  return words;
}

// The fields of a CSV line separated by `sep`: a field in double quotes may hold the
// separator, "" stands for one quote; blanks around a field are dropped.
std::vector<std::string> fields_of(const std::string& line, char sep) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false, was_quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && trimmed(field).empty() && !was_quoted) {
      field.clear();
      quoted = was_quoted = true;
    } else if (c == sep) {
      fields.push_back(was_quoted ? field : trimmed(field));
      field.clear();
      was_quoted = false;
    } else if (!(was_quoted && (c == ' ' || c == '\t'))) {
      field += c;
    }
  }
  fields.push_back(was_quoted ? field : trimmed(field));
  return fields;
}

// A decimal number as read: the digits without the point, and how many follow the point.
struct decimal {
  std::int64_t value = 0;
  int decimals = 0;
};

// Reads a decimal number ("-12.5", "+.25", "90") at the start of `word`; what follows it is
// left in `rest`. None when `word` does not begin with one, or it has more than 18 digits.
std::optional<decimal> read_decimal(const std::string& word, std::string* rest) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
  decimal d;
  int digits = 0;
  bool point = false;
  for (; i < word.size(); ++i) {
    char c = word[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    if (++digits > 18) return std::nullopt;
    d.value = d.value * 10 + (c - '0');
    if (point) ++d.decimals;
  }
  if (digits == 0) return std::nullopt;
  if (negative) d.value = -d.value;
  *rest = word.substr(i);
  return d;
}

// A length in `unit` as nanometres.
std::int64_t to_nm(const decimal& d, placement_unit unit) {
  switch (unit) {
    case placement_unit::mm: return length_to_nm(d.value, d.decimals, length_unit::mm);
    case placement_unit::inch: return length_to_nm(d.value, d.decimals, length_unit::inch);
    case placement_unit::mil: return length_to_nm(d.value, d.decimals + 3, length_unit::inch);
  }
  return 0;
}

// A coordinate word in nanometres: a number with the unit as its suffix ("10.16mm",
// "1050mil") or without one, then in `unit`; none for any other word or no unit at all.
std::optional<std::int64_t> read_coordinate(const std::string& word,
                                            std::optional<placement_unit> unit) {
  std::string rest;
  std::optional<decimal> d = read_decimal(trimmed(word), &rest);
  if (!d) return std::nullopt;
  if (!rest.empty()) unit = placement_unit_of(rest);
  if (!unit) return std::nullopt;
  return to_nm(*d, *unit);
}

// A rotation word in millionths of a degree (more decimals rounded, halves away from zero).
std::optional<std::int64_t> read_rotation(const std::string& word) {
  std::string rest;
  std::optional<decimal> d = read_decimal(trimmed(word), &rest);
  if (!d || !(rest.empty() || lower(rest) == "deg" || rest == "\xC2\xB0")) return std::nullopt;
  if (d->decimals > 12) return std::nullopt;
  std::int64_t v = d->value;
  int e = d->decimals;
  for (; e < 6; ++e) {
    if (v > INT64_MAX / 10 || v < INT64_MIN / 10) return std::nullopt;
    v *= 10;
  }
  for (; e > 6; --e) {
    std::int64_t r = v % 10;
    v /= 10;
    if (r >= 5) ++v;
    if (r <= -5) --v;
  }
  if (v > 360000000000LL || v < -360000000000LL) return std::nullopt;
  return v;
}

// The side that a side or layer word names: Top, T, TopLayer, F, Front...; none for others.
std::optional<part_side> read_side(const std::string& word) {
  std::string w = lower(trimmed(word));
  for (const char* top : {"top", "t", "toplayer", "top layer", "f", "front", "f.cu", "1"})
    if (w == top) return part_side::top;
  for (const char* bottom :
       {"bottom", "b", "bot", "bottomlayer", "botlayer", "bottom layer", "back", "b.cu", "2"})
    if (w == bottom) return part_side::bottom;
  return std::nullopt;
}

// KiCad's major version from a "Printed by ... version" line: the first digits after
// "version"; 0 when there are none.
int version_of(const std::string& line) {
  std::size_t at = lower(line).find("version");
  if (at == std::string::npos) return 0;
  std::size_t d = line.find_first_of("0123456789", at);
  if (d == std::string::npos) return 0;
  int v = 0;
  while (d < line.size() && std::isdigit(static_cast<unsigned char>(line[d])) && v < 1000)
    v = v * 10 + (line[d++] - '0');
  return v;
}

// KiCad's .pos in ASCII: "###" header lines, "## Unit = mm" (or inches), a "# Ref Val Package
// PosX PosY Rot Side" line and rows of words; "## End" closes it.
bool is_kicad_ascii(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size() && i < 12; ++i)
    if (lines[i].starts_with("## Unit =") || lines[i].starts_with("## Unit=")) return true;
  return false;
}

placement_reading read_kicad_ascii(const std::vector<std::string>& lines) {
  placement_reading r;
  r.program = placement_program::kicad;
  std::optional<placement_unit> unit;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    long number = static_cast<long>(i) + 1;
    if (line.starts_with("#")) {
      if (lower(line).find("printed by") != std::string::npos) r.kicad_version = version_of(line);
      if (line.starts_with("## Unit")) {
        std::string u = lower(line.substr(line.find('=') + 1));
        unit = u.find("mm") != std::string::npos       ? std::optional(placement_unit::mm)
               : u.find("inch") != std::string::npos ? std::optional(placement_unit::inch)
                                                      : std::nullopt;
        if (!unit) {
          r.bad_line = number;
          return r;
        }
      }
      continue;
    }
    if (blank(line)) continue;
    std::vector<std::string> w = words_of(line);
    std::size_t n = w.size();
    board_part part;
    std::optional<std::int64_t> x, y, rot;
    std::optional<part_side> side;
    if (n >= 6) {
      x = read_coordinate(w[n - 4], unit);
      y = read_coordinate(w[n - 3], unit);
      rot = read_rotation(w[n - 2]);
      side = read_side(w[n - 1]);
    }
    if (!x || !y || !rot || !side) {
      r.bad_line = number;
      return r;
    }
    part.designator = w[0];
    part.value = w[1];
    for (std::size_t k = 2; k + 4 < n; ++k) part.package += (k > 2 ? " " : "") + w[k];
    part.x = *x;
    part.y = *y;
    part.rotation = *rot;
    part.side = *side;
    part.line = number;
    r.parts.push_back(std::move(part));
  }
  r.ok = true;
  return r;
}

// A column of a placement CSV, by what its header names.
enum class column { designator, value, package, x, y, rotation, side };

// The column that a header name stands for, and the unit in its name ("Center-X(mm)",
// "Mid X", "PosX", "Ref"...). Names are compared without case, blanks, '-', '_' and '.'.
std::optional<column> column_of(const std::string& header, std::optional<placement_unit>* unit) {
  std::string name = lower(trimmed(header));
  if (std::size_t open = name.find('('); open != std::string::npos && name.ends_with(")")) {
    *unit = placement_unit_of(name.substr(open + 1, name.size() - open - 2));
    name = name.substr(0, open);
  }
  std::string key;
  for (char c : name)
    if (c != ' ' && c != '-' && c != '_' && c != '.' && c != '\t') key += c;
  static const std::map<std::string, column> names = {
      {"designator", column::designator}, {"ref", column::designator},
      {"refdes", column::designator},     {"reference", column::designator},
      {"part", column::designator},       {"name", column::designator},
      {"val", column::value},             {"value", column::value},
      {"comment", column::value},         {"package", column::package},
      {"footprint", column::package},     {"posx", column::x},
      {"midx", column::x},                {"centerx", column::x},
      {"centrex", column::x},             {"x", column::x},
      {"locationx", column::x},           {"posy", column::y},
      {"midy", column::y},                {"centery", column::y},
      {"centrey", column::y},             {"y", column::y},
      {"locationy", column::y},           {"rot", column::rotation},
      {"rotation", column::rotation},     {"angle", column::rotation},
      {"side", column::side},             {"layer", column::side},
      {"tb", column::side}};
  auto it = names.find(key);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// The header of a placement CSV: which field holds each column, the separator and the units;
// for a text list of columns aligned by blanks (Altium's and CircuitMaker's text Pick Place),
// where each column starts instead of the separator.
struct csv_header {
  std::size_t line = 0;
  char sep = ',';
  std::map<column, std::size_t> at;
  std::optional<placement_unit> unit;
  bool kicad = false;
  bool aligned = false;
  std::vector<std::size_t> starts;
};

// The column names of a line of names aligned by blanks, and where each starts: the words of
// the line, a lone "X" or "Y" joined to the word before it ("Mid X", "Ref Y").
std::vector<std::pair<std::string, std::size_t>> aligned_names(const std::string& line) {
  std::vector<std::pair<std::string, std::size_t>> names;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t b = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i == b) break;
    std::string word = line.substr(b, i - b);
    std::string axis = lower(word.substr(0, word.find('(')));
    if ((axis == "x" || axis == "y") && !names.empty() && b > 0 && line[b - 1] == ' ' &&
        (b < 2 || line[b - 2] != ' ')) {
      names.back().first += ' ' + word;
      continue;
    }
    names.emplace_back(word, b);
  }
  return names;
}

// The fields of a row of a text list whose columns start at `starts`: the text from each
// column's start to the next one's, trimmed, a value in double quotes unquoted. None when a
// value runs across the start of the next column (then the row is read word by word: a
// quoted value one word, as many words as columns).
std::optional<std::vector<std::string>> aligned_fields(const std::string& line,
                                                       const std::vector<std::size_t>& starts) {
  auto unquoted = [](std::string v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
      std::string u;
      for (std::size_t k = 1; k + 1 < v.size(); ++k) {
        u += v[k];
        if (v[k] == '"' && v[k + 1] == '"') ++k;
      }
      return u;
    }
    return v;
  };
  bool fits = true;
  for (std::size_t k = 1; k < starts.size() && fits; ++k) {
    std::size_t at = starts[k];
    if (at < line.size() && line[at] != ' ' && line[at - 1] != ' ') fits = false;
  }
  std::vector<std::string> fields;
  if (fits) {
    for (std::size_t k = 0; k < starts.size(); ++k) {
      std::size_t b = std::min(starts[k], line.size());
      std::size_t e = k + 1 < starts.size() ? std::min(starts[k + 1], line.size()) : line.size();
      fields.push_back(unquoted(trimmed(line.substr(b, e - b))));
    }
    return fields;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size()) break;
    std::size_t b = i;
    if (line[i] == '"') {
      for (++i; i < line.size(); ++i) {
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
          ++i;
        } else if (line[i] == '"') {
          ++i;
          break;
        }
      }
    }
    while (i < line.size() && line[i] != ' ') ++i;
    fields.push_back(unquoted(line.substr(b, i - b)));
  }
  if (fields.size() != starts.size()) return std::nullopt;
  return fields;
}

// The unit that a line before the header states ("Units used: mil", as Altium writes it).
std::optional<placement_unit> stated_unit(const std::vector<std::string>& lines, std::size_t header) {
  for (std::size_t i = 0; i < header; ++i) {
    std::string line = lower(trimmed(lines[i]));
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = trimmed(line.substr(0, colon));
    if (name == "units used" || name == "units" || name == "unit")
      if (std::optional<placement_unit> u = placement_unit_of(line.substr(colon + 1))) return u;
  }
  return std::nullopt;
}

// The column indices of `names` (header fields) in `h`, and the unit that a name gives; true
// when they name a designator, X, Y, rotation and side column.
bool name_columns(const std::vector<std::string>& names, csv_header* h) {
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::optional<placement_unit> unit;
    std::optional<column> c = column_of(names[k], &unit);
    if (!c) continue;
    // The first column of a kind counts: Mid X before Ref X and Pad X.
    if (h->at.emplace(*c, k).second && unit) h->unit = unit;
  }
  for (column c : {column::designator, column::x, column::y, column::rotation, column::side})
    if (!h->at.count(c)) return false;
  return true;
}

// The header among the first lines: the first line whose fields name a designator, X, Y,
// rotation and side column (a Pick Place file has a few lines before it), separated by a
// comma, a tab or a semicolon, or aligned by blanks with the designator first (Altium's text
// Pick Place). A header that names no unit takes the one a line before it states.
std::optional<csv_header> find_header(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size() && i < 40; ++i) {
    const std::string& line = lines[i];
    csv_header h;
    h.line = i;
    h.sep = line.find('\t') != std::string::npos  ? '\t'
            : line.find(',') != std::string::npos ? ','
                                                  : ';';
    std::vector<std::string> fields = fields_of(line, h.sep);
    if (fields.size() >= 5 && name_columns(fields, &h)) {
      h.kicad = lower(trimmed(fields[0])) == "ref" && h.at.count(column::x) &&
                lower(trimmed(fields[h.at[column::x]])) == "posx";
    } else if (line.find_first_of("\t,;") == std::string::npos) {
      h = csv_header();
      h.line = i;
      h.aligned = true;
      std::vector<std::string> names;
      for (const auto& [name, start] : aligned_names(line)) {
        names.push_back(name);
        h.starts.push_back(start);
      }
      if (names.size() < 5 || !name_columns(names, &h) || h.at[column::designator] != 0)
        continue;
    } else {
      continue;
    }
    if (!h.unit) h.unit = stated_unit(lines, i);
    return h;
  }
  return std::nullopt;
}

placement_reading read_csv(const std::vector<std::string>& lines, const csv_header& h,
                           std::optional<placement_unit> units) {
  placement_reading r;
  r.program = h.kicad ? placement_program::kicad : placement_program::other;
  // The header's unit (or the one a line before it states), else the job's, else KiCad's own
  // millimetres; values may name theirs.
  std::optional<placement_unit> unit = h.unit ? h.unit : units;
  if (!unit && h.kicad) {
    unit = placement_unit::mm;
    r.unit_assumed = true;
  }
  std::size_t needed = 0;
  for (const auto& [c, k] : h.at) needed = std::max(needed, k + 1);
  for (std::size_t i = h.line + 1; i < lines.size(); ++i) {
    long number = static_cast<long>(i) + 1;
    if (blank(lines[i])) continue;
    std::vector<std::string> f;
    r.bad_line = number;
    if (!h.aligned) {
      f = fields_of(lines[i], h.sep);
    } else if (std::optional<std::vector<std::string>> a = aligned_fields(lines[i], h.starts)) {
      f = std::move(*a);
    } else {
      return r;
    }
    if (f.size() < needed) return r;
    auto field = [&](column c) {
      auto it = h.at.find(c);
      return it == h.at.end() ? std::string() : f[it->second];
    };
    std::optional<std::int64_t> x = read_coordinate(field(column::x), unit);
    std::optional<std::int64_t> y = read_coordinate(field(column::y), unit);
    std::optional<std::int64_t> rot = read_rotation(field(column::rotation));
    std::optional<part_side> side = read_side(field(column::side));
    if (!x || !y) {
      // A number without a unit where none is known: the job must name it.
      std::string rest;
      if (!unit && read_decimal(trimmed(field(column::x)), &rest) && rest.empty())
        r.no_units = true;
      return r;
    }
    if (!rot || !side || field(column::designator).empty()) return r;
    board_part part;
    part.designator = field(column::designator);
    part.value = field(column::value);
    part.package = field(column::package);
    part.x = *x;
    part.y = *y;
    part.rotation = *rot;
    part.side = *side;
    part.line = number;
    r.parts.push_back(std::move(part));
  }
  r.ok = true;
  r.bad_line = 1;
  return r;
}

// A row of EAGLE's mountsmd lists: name, x, y, rotation in millimetres and degrees, then the
// value and the package (a part without a value has only the package).
bool eagle_row(const std::vector<std::string>& w, board_part* part) {
  if (w.size() < 5) return false;
  std::optional<std::int64_t> x = read_coordinate(w[1], placement_unit::mm);
  std::optional<std::int64_t> y = read_coordinate(w[2], placement_unit::mm);
  std::optional<std::int64_t> rot = read_rotation(w[3]);
  if (!x || !y || !rot) return false;
  part->designator = w[0];
  part->x = *x;
  part->y = *y;
  part->rotation = *rot;
  part->package = w.back();
  for (std::size_t k = 4; k + 1 < w.size(); ++k) part->value += (k > 4 ? " " : "") + w[k];
  return true;
}

bool is_eagle(const std::vector<std::string>& lines) {
  board_part part;
  for (const std::string& line : lines) {
    if (blank(line)) continue;
    return eagle_row(words_of(line), &part);
  }
  return false;
}

placement_reading read_eagle(const std::vector<std::string>& lines, const std::string& file) {
  placement_reading r;
  part_side side = ends_with_ci(file, ".mnb") ? part_side::bottom : part_side::top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (blank(lines[i])) continue;
    board_part part;
    if (!eagle_row(words_of(lines[i]), &part)) {
      r.bad_line = static_cast<long>(i) + 1;
      return r;
    }
    part.side = side;
    part.line = static_cast<long>(i) + 1;
    r.parts.push_back(std::move(part));
  }
  r.ok = true;
  return r;
}

}  // namespace

std::optional<placement_unit> placement_unit_of(const std::string& word) {
  std::string w = lower(trimmed(word));
  if (w == "mm" || w == "millimeters" || w == "millimetres") return placement_unit::mm;
  if (w == "in" || w == "inch" || w == "inches") return placement_unit::inch;
  if (w == "mil" || w == "mils" || w == "thou") return placement_unit::mil;
  return std::nullopt;
}

placement_reading read_placement(const std::string& bytes, const std::string& file_name,
                                 std::optional<placement_unit> units) {
  std::vector<std::string> lines = lines_of(decoded(bytes));
  if (is_kicad_ascii(lines)) return read_kicad_ascii(lines);
  if (std::optional<csv_header> h = find_header(lines)) return read_csv(lines, *h, units);
  if (is_eagle(lines)) return read_eagle(lines, file_name);
  placement_reading r;
  r.bad_line = 1;
  for (std::size_t i = 0; i < lines.size() && blank(lines[i]); ++i) r.bad_line = static_cast<long>(i) + 2;
  return r;
}

bool is_placement_text(const std::string& head, const std::string& file_name) {
  std::vector<std::string> lines = lines_of(decoded(head));
  // The head may end inside a line: that line is not judged.
  if (!head.empty() && head.back() != '\n' && lines.size() > 1) lines.pop_back();
  bool eagle_name = ends_with_ci(file_name, ".mnt") || ends_with_ci(file_name, ".mnb");
  return is_kicad_ascii(lines) || find_header(lines) || (eagle_name && is_eagle(lines));
}
