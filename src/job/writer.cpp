// The job file writer and the job dump.
#include <cerrno>
#include <fstream>

#include "base/log.h"
#include "lengths/quarter_turn.h"
#include "base/text_input.h"
#include "job/model.h"
#include "packing/panel_packing.h"

namespace {

constexpr const char* saved_file = "saved.txt";

}  // namespace

void job::save(const std::string& filename) {
  log_debug("job::save: filename=%s", filename.c_str());
  log_debug("\tjobdir=%s", jobdir.c_str());
  log_debug("\tjobfile=%s", jobfile.c_str());
  std::ofstream out(saved_file, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open()) {
    log_system_error(errno, "save job: can't create %s", filename.c_str());
    return;
  }
  if (!output_dir.empty()) out << "output " << output_name << "\n";
  // Before every line whose plain numbers it governs.
  if (unit_given) out << "units " << job_unit_word(unit) << "\n";
  if (want_map) out << "map\n";
  if (want_picture) out << "picture\n";
  if (drill_header) out << "drill_header\n";
  if (allow_overlap) out << "allow_overlap\n";
  if (all_layers) out << "all_layers\n";
  auto length = [this](std::int64_t nm) { return length_word_text(nm, unit); };
  if (format.given && !format.chosen) out << "panel_format " << panel_format_words(format) << "\n";
  if (frame) {
    const char* rails = frame->rails == frame_rails::x ? " x" : frame->rails == frame_rails::y ? " y" : "";
    out << "frame " << length(frame->width) << rails;
    if (frame->gap > 0) out << " gap " << length(frame->gap);
    out << "\n";
  }
  if (vscore) out << (vscore->on_outline ? "vscore outline\n" : "vscore\n");
  if (fiducials)
    out << "fiducials " << length(fiducials->diameter) << " " << length(fiducials->opening)
        << " " << length(fiducials->distance) << "\n";
  if (tooling_holes)
    out << "tooling_holes " << length(tooling_holes->diameter) << " "
        << length(tooling_holes->distance) << "\n";
  for (const std::string& line : ::tab_lines(tab_lines, unit)) out << line << "\n";
  for (const std::string& line : clearance_lines(clearance, unit)) out << line << "\n";
  if (pack) out << pack->text << "\n";
  for (const rail_text_request& t : texts) {
    static const char* const aligns[] = {"left", "centre", "right"};
    out << "text \"" << t.text << "\" on " << t.layer;
    if (!t.rail.empty()) out << " at " << t.rail << " " << aligns[static_cast<int>(t.align)];
    out << " size " << length(mils_to_nm(t.size)) << "\n";  // the size is thousandths
  }
  for (const board& b : boards) {
    out << "board " << b.name << " " << b.source << "\n";
    for (const board_layer& l : b.layers)
      if (!l.found) out << "layer " << l.name << " " << l.file << "\n";
    if (b.from) {
      bool blank = b.from->find_first_of(" \t") != std::string::npos;
      out << "from " << (blank ? "\"" + *b.from + "\"" : *b.from) << "\n";
    }
    if (b.find_layers) out << "find_layers\n";
    for (const std::string& line : side_tab_words(b.side_tabs, unit)) out << line << "\n";
    if (b.origin) out << "origin " << (b.origin == board_origin::corner ? "corner" : "file")
                      << "\n";
    if (b.placement_units)
      out << "placement_units "
          << (*b.placement_units == placement_unit::mm     ? "mm"
              : *b.placement_units == placement_unit::inch ? "in"
                                                           : "mil")
          << "\n";
    if (b.drill_declared)
      out << "drill_format " << declared_format_words(*b.drill_declared) << "\n";
    out << "/board\n";
  }
  for (const place& p : places) {
    // A grid's copies stand for its line, written once where its first copy stands.
    if (p.grid) {
      if (p.column == 0 && p.row == 0) out << p.grid->text << "\n";
      continue;
    }
    // Packed copies are written as the place lines the packing chose; before it, their line.
    if (p.copies) {
      if (p.packed)
        out << packed_place_line(p) << "\n";
      else if (p.extra == nm_per_mil)
        out << p.copies->text << "\n";
      continue;
    }
    out << "place " << p.board->name << " " << length(p.xofs) << " " << length(p.yofs) << " "
        << length(p.extra);
    if (p.rotation_given) out << " rotate " << turn_degrees(p.quarter_turns);
    out << "\n";
  }
  out.flush();
  bool ok = out.good();
  out.close();
  if (!ok || out.fail()) log_system_error(errno, "can't write %s", saved_file);
}

void job::dump() {
  save(saved_file);
  std::ifstream in;
  if (!open_input(in, saved_file)) return;
  std::string line;
  while (read_text_line(in, line)) {
    size_t end = line.find('\n');
    if (end != std::string::npos) line.resize(end);
    log_debug("%s", line.c_str());
  }
}
