#include "assembly/assembly_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <string_view>
#include <optional>
#include <utility>

#include "base/log.h"
#include "job/model.h"
#include "lengths/quarter_turn.h"
#include "paths/output_file.h"

namespace {

// Appends `value` / 10^decimals with exactly `decimals` digits after the point (at least one
// before it), made in a small buffer from the end and appended at once.
void append_fixed(std::string& out, std::int64_t value, int decimals) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  char text[32];
  char* end = text + sizeof text;
  char* at = end;
  int n = 0;
  do {
    if (n == decimals && decimals > 0) *--at = '.';
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++n;
  } while (magnitude != 0 || n <= decimals);
  if (value < 0) *--at = '-';
  out.append(at, static_cast<std::size_t>(end - at));
}

// Appends `text` as a CSV field (see csv_field).
void append_field(std::string& out, const std::string& text) {
  bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
               (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  std::size_t from = 0;
  for (std::size_t q = text.find('"'); q != std::string::npos; q = text.find('"', q + 1)) {
    out.append(text, from, q + 1 - from);
    out += '"';
    from = q + 1;
  }
  out.append(text, from, std::string::npos);
  out += '"';
}

// Appends nanometres as millimetres with 4 decimals (see millimetres_4).
void append_mm(std::string& out, std::int64_t nm) {
  std::int64_t e4 = nm / 100;
  std::int64_t rest = nm % 100;
  if (rest >= 50) ++e4;
  if (rest <= -50) --e4;
  append_fixed(out, e4, 4);
}

// Appends millionths of a degree as degrees_text does.
void append_degrees(std::string& out, std::int64_t rotation) {
  std::size_t at = out.size();
  append_fixed(out, rotation, 6);
  while (out.size() > at && out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
}

}  // namespace

std::string millimetres_4(std::int64_t nm) {
  std::string text;
  append_mm(text, nm);
  return text;
}

std::string degrees_text(std::int64_t rotation) {
  std::string text;
  append_degrees(text, rotation);
  return text;
}

std::string csv_field(const std::string& text) {
  std::string out;
  append_field(out, text);
  return out;
}

namespace {

// Text made in pieces and handed to a stream once a piece is full: a panel may hold 100 000
// parts, and its rows are made with no stream in between.
class row_buffer {
 public:
  explicit row_buffer(std::ostream& out) : out_(out) { text_.reserve(piece + 4096); }
  ~row_buffer() { flush(); }
  std::string& text() { return text_; }
  // Hands a full piece on.
  void row_done() {
    if (text_.size() >= piece) flush();
  }
  void flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr std::size_t piece = 1 << 16;
  std::ostream& out_;
  std::string text_;
};

// True when a designator needs no quotes as it stands and none with a placement's number
// ("_3") after it.
bool plain_designator(const std::string& d) {
  return d.find_first_of(",\"\r\n") == std::string::npos &&
         (d.empty() || (d.front() != ' ' && d.back() != ' '));
}

// One row of placement.csv: its designator and value already as fields.
void append_row(std::string& rows, const panel_part& p) {
  append_field(rows, p.designator);
  rows += ',';
  append_field(rows, p.value);
  rows += ',';
  append_field(rows, p.package);
  rows += ',';
  append_mm(rows, p.x);
  rows += ',';
  append_mm(rows, p.y);
  rows += ',';
  append_degrees(rows, p.rotation);
  rows += p.side == part_side::top ? ",Top\n" : ",Bottom\n";
}

// A board's part as its rows want it: ",value,package," as fields, whether the designator
// goes as it stands.
struct row_head {
  std::string fields;
  bool plain = true;
  // What ends the row for each quarter turn of its placement: ",rotation,Layer" and the line
  // end, the rotation turned.
  std::string tails[4];
};

std::map<const board*, std::vector<row_head>> row_heads(const part_plan& plan) {
  std::map<const board*, std::vector<row_head>> heads;
  for (const auto& [b, parts] : plan.boards) {
    std::vector<row_head>& list = heads[b];
    list.reserve(parts.size());
    for (const board_part& part : parts) {
      row_head h;
      h.fields += ',';
      append_field(h.fields, part.value);
      h.fields += ',';
      append_field(h.fields, part.package);
      h.fields += ',';
      h.plain = plain_designator(part.designator);
      for (int turns = 0; turns < 4; ++turns) {
        std::string& tail = h.tails[turns];
        tail += ',';
        append_degrees(tail, turned_rotation(part.rotation, turns));
        tail += part.side == part_side::top ? ",Top\n" : ",Bottom\n";
      }
      list.push_back(std::move(h));
    }
  }
  return heads;
}

// The placement's number as its parts' designators carry it ("_3"), or nothing for a board
// that keeps its own.
std::string designator_suffix(const part_plan& plan, const place& p) {
  std::string suffix;
  if (plan.keeps.count(p.board)) return suffix;
  suffix += '_';
  append_fixed(suffix, p.seq, 0);
  return suffix;
}

}  // namespace

namespace {

// "00" to "99", for putting two digits at a time.
constexpr struct digit_pairs {
  char text[200];
  constexpr digit_pairs() : text() {
    for (int k = 0; k < 100; ++k) {
      text[2 * k] = static_cast<char>('0' + k / 10);
      text[2 * k + 1] = static_cast<char>('0' + k % 10);
    }
  }
} pairs;

// Puts the decimal digits of `v` at `at`, two at a time from the end; returns the end.
char* put_digits(char* at, std::uint64_t v) {
  int n = 1;
  for (std::uint64_t p = 10; n < 20 && v >= p; p *= 10) ++n;
  char* end = at + n;
  char* d = end;
  while (v >= 100) {
    std::uint64_t q = v / 100;
    std::size_t r = static_cast<std::size_t>(v - q * 100);
    d -= 2;
    d[0] = pairs.text[2 * r];
    d[1] = pairs.text[2 * r + 1];
    v = q;
  }
  if (v >= 10) {
    d[-2] = pairs.text[2 * v];
    d[-1] = pairs.text[2 * v + 1];
  } else {
    d[-1] = static_cast<char>('0' + v);
  }
  return end;
}

// Puts nanometres as append_mm does; returns the end.
char* put_mm(char* at, std::int64_t nm) {
  std::int64_t e4 = nm / 100;
  std::int64_t rest = nm % 100;
  if (rest >= 50) ++e4;
  if (rest <= -50) --e4;
  std::uint64_t magnitude = e4 < 0 ? 0 - static_cast<std::uint64_t>(e4)
                                   : static_cast<std::uint64_t>(e4);
  if (e4 < 0) *at++ = '-';
  at = put_digits(at, magnitude / 10000);
  std::size_t fraction = static_cast<std::size_t>(magnitude % 10000);
  at[0] = '.';
  at[1] = pairs.text[2 * (fraction / 100)];
  at[2] = pairs.text[2 * (fraction / 100) + 1];
  at[3] = pairs.text[2 * (fraction % 100)];
  at[4] = pairs.text[2 * (fraction % 100) + 1];
  return at + 5;
}

char* put(char* at, const std::string& text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// The most that put_mm puts.
constexpr std::size_t number_room = 32;

}  // namespace

void write_placement_rows(std::ostream& out, const job& j, const part_plan& plan) {
  std::map<const board*, std::vector<row_head>> heads = row_heads(plan);
  // The rows are put straight into a buffer that is handed on in pieces.
  constexpr std::size_t piece = 1 << 16;
  std::string buffer(2 * piece, '\0');
  std::size_t used = 0;
  auto flush = [&] {
    out.write(buffer.data(), static_cast<std::streamsize>(used));
    used = 0;
  };
  auto room = [&](std::size_t size) {
    if (used + size > buffer.size()) flush();
    if (size > buffer.size()) buffer.resize(size);
    return buffer.data() + used;
  };
  const std::string header = "Designator,Val,Package,Mid X,Mid Y,Rotation,Layer\n";
  used = static_cast<std::size_t>(put(room(header.size()), header) - buffer.data());
  std::string name;
  for (const place& p : j.places) {
    auto it = plan.boards.find(p.board);
    if (it == plan.boards.end()) continue;
    const std::vector<board_part>& parts = it->second;
    const std::vector<row_head>& head = heads.at(p.board);
    part_move move = part_move_of(p);
    std::string suffix = designator_suffix(plan, p);
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const board_part& part = parts[k];
      const row_head& h = head[k];
      std::size_t quoted = 0;
      if (!h.plain) {
        name.clear();
        append_field(name, part.designator + suffix);
        quoted = name.size();
      }
      const std::string& tail = h.tails[move.quarter_turns & 3];
      char* at = room(part.designator.size() + suffix.size() + quoted + h.fields.size() +
                      2 * number_room + tail.size());
      if (h.plain) {
        at = put(at, part.designator);
        at = put(at, suffix);
      } else {
        at = put(at, name);
      }
      at = put(at, h.fields);
      turn_point t = turned(part.x, part.y, move.quarter_turns);
      at = put_mm(at, t.x + move.dx);
      *at++ = ',';
      at = put_mm(at, t.y + move.dy);
      at = put(at, tail);
      used = static_cast<std::size_t>(at - buffer.data());
    }
  }
  std::string rows;
  for (const panel_part& f : plan.fiducials) append_row(rows, f);
  used = static_cast<std::size_t>(put(room(rows.size()), rows) - buffer.data());
  flush();
}

void write_bom_rows(std::ostream& out, const job& j, const part_plan& plan) {
  // The groups of value and package, each with its designators in placement.csv's order.
  using key = std::pair<std::string_view, std::string_view>;
  struct group {
    std::size_t quantity = 0;
    std::string names;
  };
  std::map<key, group> groups;
  std::map<const board*, std::vector<group*>> group_of;  // each board part's group
  for (const auto& [b, parts] : plan.boards) {
    std::vector<group*>& of = group_of[b];
    for (const board_part& part : parts) of.push_back(&groups[{part.value, part.package}]);
  }
  for (const place& p : j.places) {
    auto it = plan.boards.find(p.board);
    if (it == plan.boards.end()) continue;
    const std::vector<group*>& of = group_of.at(p.board);
    std::string suffix = designator_suffix(plan, p);
    for (std::size_t k = 0; k < it->second.size(); ++k) {
      group& g = *of[k];
      if (g.quantity++ > 0) g.names += ',';
      g.names += it->second[k].designator;
      g.names += suffix;
    }
  }
  std::vector<std::pair<const key*, const group*>> rows;
  for (const auto& [k, g] : groups) rows.emplace_back(&k, &g);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    const key &x = *a.first, &y = *b.first;
    if (x.first != y.first) return designator_before(std::string(x.first), std::string(y.first));
    return designator_before(std::string(x.second), std::string(y.second));
  });
  row_buffer buffer(out);
  std::string& text = buffer.text();
  text += "Val,Package,Quantity,Designators\n";
  for (const auto& [k, g] : rows) {
    append_field(text, std::string(k->first));
    text += ',';
    append_field(text, std::string(k->second));
    text += ',';
    text += std::to_string(g->quantity);
    text += ',';
    append_field(text, g->names);
    text += '\n';
    buffer.row_done();
  }
}

bool wants_assembly_files(const job& j) {
  for (const place& p : j.places)
    for (const board_layer& l : p.board->layers)
      if (l.kind() == layer_kind::placement) return true;
  return false;
}

bool write_assembly_files(const job& j, const part_plan& plan) {
  for (const char* name : {placement_file, bom_file}) {
    std::string path = j.panel_path(name);
    output_file out;
    if (!out.open(path)) {
      log_system_error(errno, "Can't create %s", path.c_str());
      return false;
    }
    if (name == placement_file)
      write_placement_rows(out.stream(), j, plan);
    else
      write_bom_rows(out.stream(), j, plan);
    if (!out.close()) return false;
  }
  return true;
}
