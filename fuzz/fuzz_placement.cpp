// Fuzz target: the placement-list reader over one file, under each name that changes how it
// is read (EAGLE's bottom list, a KiCad .pos, a CSV) and with and without the job's unit.
// Whatever it reads, every rotation stays within its bound and every part has a line of the
// file; a list of plain ASCII reads the same once written as UTF-16 with a byte order mark,
// as EasyEDA writes its lists.
#include <cstdint>
#include <string>

#include "assembly/placement_reading.h"
#include "fuzz_support.h"

namespace {

// The same parts, field by field.
bool same_parts(const placement_reading& a, const placement_reading& b) {
  if (a.ok != b.ok || a.parts.size() != b.parts.size()) return false;
  for (std::size_t k = 0; k < a.parts.size(); ++k) {
    const board_part &p = a.parts[k], &q = b.parts[k];
    if (p.designator != q.designator || p.value != q.value || p.package != q.package ||
        p.x != q.x || p.y != q.y || p.rotation != q.rotation || p.side != q.side ||
        p.line != q.line)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::as_text(data, size));
  static const char* const names[] = {"b.mnb", "b.pos", "Pick Place for b.csv"};
  const char* name = names[size % 3];
  const std::optional<placement_unit> unit =
      size % 2 ? std::optional<placement_unit>(placement_unit::mil) : std::nullopt;
  placement_reading r = read_placement(text, name, unit);
  long lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r';
  for (const board_part& p : r.parts) {
    if (p.rotation > 360'000'000'000LL || p.rotation < -360'000'000'000LL) __builtin_trap();
    if (p.line < 1 || p.line > lines) __builtin_trap();
  }
  if (!r.ok && !r.no_units && (r.bad_line < 1 || r.bad_line > lines + 1)) __builtin_trap();
  (void)is_placement_text(text, name);

  bool ascii = !text.empty();
  for (unsigned char c : text) ascii = ascii && c > 0 && c < 0x80;
  if (ascii && !(text.size() >= 2 && text[0] == '\xFF')) {
    std::string wide = "\xFF\xFE";
    for (char c : text) {
      wide += c;
      wide += '\0';
    }
    if (!same_parts(r, read_placement(wide, name, unit))) __builtin_trap();
  }
  return 0;
}
