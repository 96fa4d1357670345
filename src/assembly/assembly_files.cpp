#include "assembly/assembly_files.h"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <string_view>
#include <optional>
#include <utility>

#include "base/log.h"
#include "job/model.h"
#include "paths/output_file.h"

namespace {

// Appends `value` / 10^decimals with exactly `decimals` digits after the point, digit by digit.
void append_fixed(std::string& out, std::int64_t value, int decimals) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0 || n <= decimals);
  if (value < 0) out += '-';
  for (int i = n - 1; i >= 0; --i) {
    out += digits[i];
    if (i == decimals && decimals > 0) out += '.';
  }
}

}  // namespace

std::string degrees_text(std::int64_t rotation) {
  std::string text;
  append_fixed(text, rotation, 6);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

namespace {

// Appends `text` as a CSV field (see csv_field).
void append_field(std::string& out, const std::string& text) {
  bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
               (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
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

}  // namespace

std::string millimetres_4(std::int64_t nm) {
  std::string text;
  append_mm(text, nm);
  return text;
}

std::string csv_field(const std::string& text) {
  std::string out;
  append_field(out, text);
  return out;
}

void write_placement_rows(std::ostream& out, const std::vector<panel_part>& parts) {
  // Rows are made in one buffer and written in large pieces: a panel may hold 100 000 parts.
  std::string rows = "Designator,Val,Package,Mid X,Mid Y,Rotation,Layer\n";
  constexpr std::size_t piece = 1 << 16;
  for (const panel_part& p : parts) {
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
    rows += degrees_text(p.rotation);
    rows += p.side == part_side::top ? ",Top\n" : ",Bottom\n";
    if (rows.size() >= piece) {
      out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
      rows.clear();
    }
  }
  out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
}

void write_bom_rows(std::ostream& out, const std::vector<panel_part>& parts) {
  // The parts grouped by value and package as they stand, then the groups put in order.
  using key = std::pair<std::string_view, std::string_view>;
  std::map<key, std::vector<const panel_part*>> groups;
  for (const panel_part& p : parts)
    if (!p.fiducial) groups[{p.value, p.package}].push_back(&p);
  std::vector<std::pair<const key*, const std::vector<const panel_part*>*>> rows;
  for (const auto& [k, members] : groups) rows.emplace_back(&k, &members);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    const key &x = *a.first, &y = *b.first;
    if (x.first != y.first) return designator_before(std::string(x.first), std::string(y.first));
    return designator_before(std::string(x.second), std::string(y.second));
  });
  std::string text = "Val,Package,Quantity,Designators\n";
  for (const auto& [k, members] : rows) {
    std::string names;
    for (const panel_part* p : *members) {
      if (!names.empty()) names += ',';
      names += p->designator;
    }
    append_field(text, std::string(k->first));
    text += ',';
    append_field(text, std::string(k->second));
    text += ',';
    text += std::to_string(members->size());
    text += ',';
    append_field(text, names);
    text += '\n';
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool wants_assembly_files(const job& j) {
  for (const place& p : j.places)
    for (const layer& l : p.board->layers)
      if (l.kind() == layer_kind::placement) return true;
  return false;
}

bool write_assembly_files(const job& j, const std::vector<panel_part>& parts) {
  for (const char* name : {placement_file, bom_file}) {
    std::string path = j.panel_path(name);
    output_file out;
    if (!out.open(path)) {
      log_system_error(errno, "Can't create %s", path.c_str());
      return false;
    }
    if (name == placement_file)
      write_placement_rows(out.stream(), parts);
    else
      write_bom_rows(out.stream(), parts);
    if (!out.close()) return false;
  }
  return true;
}
