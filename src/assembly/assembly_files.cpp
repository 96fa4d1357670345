#include "assembly/assembly_files.h"

#include <cerrno>
#include <cstdlib>
#include <map>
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

std::string millimetres_4(std::int64_t nm) {
  // 100 nm to the ten-thousandth of a millimetre.
  std::int64_t e4 = nm / 100;
  std::int64_t rest = nm % 100;
  if (rest >= 50) ++e4;
  if (rest <= -50) --e4;
  std::string text;
  append_fixed(text, e4, 4);
  return text;
}

std::string degrees_text(std::int64_t rotation) {
  std::string text;
  append_fixed(text, rotation, 6);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string csv_field(const std::string& text) {
  bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
               (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void write_placement_rows(std::ostream& out, const std::vector<panel_part>& parts) {
  // Rows are made in one buffer and written in large pieces: a panel may hold 100 000 parts.
  std::string rows = "Designator,Val,Package,Mid X,Mid Y,Rotation,Layer\n";
  constexpr std::size_t piece = 1 << 16;
  for (const panel_part& p : parts) {
    rows += csv_field(p.designator);
    rows += ',';
    rows += csv_field(p.value);
    rows += ',';
    rows += csv_field(p.package);
    rows += ',';
    rows += millimetres_4(p.x);
    rows += ',';
    rows += millimetres_4(p.y);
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
  struct key_order {
    bool operator()(const std::pair<std::string, std::string>& a,
                    const std::pair<std::string, std::string>& b) const {
      if (a.first != b.first) return designator_before(a.first, b.first);
      if (a.second != b.second) return designator_before(a.second, b.second);
      return false;
    }
  };
  std::map<std::pair<std::string, std::string>, std::vector<const panel_part*>, key_order> rows;
  for (const panel_part& p : parts)
    if (!p.fiducial) rows[{p.value, p.package}].push_back(&p);
  out << "Val,Package,Quantity,Designators\n";
  for (const auto& [key, members] : rows) {
    std::string names;
    for (const panel_part* p : members) names += (names.empty() ? "" : ",") + p->designator;
    out << csv_field(key.first) << "," << csv_field(key.second) << "," << members.size() << ","
        << csv_field(names) << "\n";
  }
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
