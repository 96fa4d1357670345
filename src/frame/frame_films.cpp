#include "frame/frame_films.h"

#include <algorithm>

#include "base/log.h"
#include "milling/milled_panel.h"
#include "milling/milled_path_film.h"
#include "layout/panel_layout.h"
#include "frame/rail_marks.h"
#include "frame/vscore_lines.h"

namespace {

// A round aperture of `size` inches, in the panel format of `j`.
aperture round_aperture(const job& j, float size) {
  aperture a;
  a.set(shape_circle, size, 0);
  return in_panel_format(a, j.format);
}

// The panel slot of an aperture equal to `a`; -1 when there is none.
int slot_of(const panel_layer& panel, const aperture& a) {
  for (int n = first_panel_dcode; n < aperture_slots; ++n)
    if (panel.apertures[n].matches(a)) return n;
  return -1;
}

// The panel slot of an aperture equal to `a`, or the lowest free one, which gets `a`; -1 when
// the table is full.
int own_slot(panel_layer& panel, const aperture& a) {
  if (int n = slot_of(panel, a); n >= 0) return n;
  for (int n = first_panel_dcode; n < aperture_slots; ++n) {
    if (panel.apertures[n].shape != shape_free) continue;
    panel.apertures[n].set(a);
    return n;
  }
  return -1;
}

bool is_copper_side(const std::string& name) { return name == "top" || name == "bottom"; }
bool is_mask_side(const std::string& name) { return name == "top_mask" || name == "bottom_mask"; }

// The size of the flashes that film `name` gets for the fiducials, 0 for none.
float fiducial_size(const job& j, const std::string& name) {
  if (!j.fiducials) return 0;
  if (is_copper_side(name)) return nm_to_inches(j.fiducials->diameter);
  if (is_mask_side(name)) return nm_to_inches(j.fiducials->opening);
  return 0;
}

// True when film `name` gets the V-score lines.
bool holds_vscore(const job& j, const std::string& name) {
  if (!j.frame || !j.vscore) return false;
  return name == (j.vscore->on_outline ? "outline" : vscore_layer);
}

// True when film `name` gets the frame's lines: F or the V-score lines.
bool holds_lines(const job& j, const std::string& name) {
  return (j.frame && name == "outline") || holds_vscore(j, name);
}

// The size of the round aperture that film `name` gets from the frame, 0 for none: the
// frame's lines and the fiducials never share a film.
float frame_aperture_size(const job& j, const std::string& name) {
  return holds_lines(j, name) ? frame_line_size : fiducial_size(j, name);
}

// True when the panel film has the aperture that it gets from the frame.
bool has_frame_apertures(const job& j, const panel_layer& panel) {
  float size = frame_aperture_size(j, panel.name);
  return size == 0 || slot_of(panel, round_aperture(j, size)) >= 0;
}

std::string point(const job& j, std::int64_t x, std::int64_t y) {
  return "X" + panel_coordinate(j.format, x) + "Y" + panel_coordinate(j.format, y);
}

// Selects the aperture `a` for the blocks that follow; the panel's polarity turned dark first.
void select(std::ostream& out, const panel_layer& panel, const aperture& a,
            polarity_state& polarity) {
  if (polarity && *polarity != "LPD") {
    out << "%LPD*%\n";
    polarity = "LPD";
  }
  out << "D" << slot_of(panel, a) << "*\n";
}

}  // namespace

std::string panel_coordinate(const panel_format& format, std::int64_t nm) {
  return std::to_string(format.from_nm(nm));
}

void add_frame_layer_names(const job& j, std::vector<std::string>& names) {
  if (!j.frame) return;
  auto add = [&](const char* name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  if (j.vscore && !j.vscore->on_outline) add(vscore_layer);
  if (j.tooling_holes || (j.tab_lines.bites && j.frame->gap > 0)) add("npth");
}

bool add_frame_apertures(job& j) {
  if (!j.frame) return true;
  for (panel_layer& panel : j.panel_board.layers) {
    if (panel.kind() != layer_kind::film) continue;
    float size = frame_aperture_size(j, panel.name);
    if (size == 0 || own_slot(panel, round_aperture(j, size)) >= 0) continue;
    log_error("frame: too many apertures on %s", panel.file.c_str());
    return false;
  }
  // The texts' strokes, each of its own width.
  for (const drawn_text& t : j.drawn_texts) {
    panel_layer* panel = j.panel_board.find_layer(t.layer);
    if (!panel || own_slot(*panel, round_aperture(j, static_cast<float>(t.stroke) / 1000)) >= 0)
      continue;
    log_error("frame: too many apertures on %s", panel->file.c_str());
    return false;
  }
  return true;
}

void write_frame_blocks(std::ostream& out, const job& j, const milled_panel* milled,
                        const panel_layer& panel, polarity_state& polarity) {
  // A film whose table could not take the frame's apertures is not kept.
  if (!j.frame || !has_frame_apertures(j, panel)) return;
  const film_box& f = j.frame->outer;
  if (panel.name == "outline" && milled) {
    out << "G04 milled path *\n";
    select(out, panel, round_aperture(j, frame_line_size), polarity);
    out << milled_path_draws(milled->path, j.format);
  } else if (panel.name == "outline") {
    out << "G04 panel frame *\n";
    select(out, panel, round_aperture(j, frame_line_size), polarity);
    out << "G01*\n" << point(j, f.xmin, f.ymin) << "D02*\n" << point(j, f.xmax, f.ymin) << "D01*\n"
        << point(j, f.xmax, f.ymax) << "D01*\n" << point(j, f.xmin, f.ymax) << "D01*\n"
        << point(j, f.xmin, f.ymin) << "D01*\n";
  }
  if (holds_vscore(j, panel.name)) {
    out << "G04 v-score *\n";
    select(out, panel, round_aperture(j, frame_line_size), polarity);
    out << "G01*\n";
    for (const vscore_line& l : vscore_lines(*j.frame, lay_out_panel(j.places).boxes)) {
      if (l.vertical)
        out << point(j, l.at, f.ymin) << "D02*\n" << point(j, l.at, f.ymax) << "D01*\n";
      else
        out << point(j, f.xmin, l.at) << "D02*\n" << point(j, f.xmax, l.at) << "D01*\n";
    }
  }
  if (float size = fiducial_size(j, panel.name); size != 0) {
    out << "G04 fiducials *\n";
    select(out, panel, round_aperture(j, size), polarity);
    for (const rail_mark& m : fiducial_marks(*j.frame, j.fiducials->distance))
      out << point(j, m.x, m.y) << "D03*\n";
  }
  for (const drawn_text& t : j.drawn_texts) {
    if (t.layer != panel.name) continue;
    out << "G04 text *\n";
    select(out, panel, round_aperture(j, static_cast<float>(t.stroke) / 1000), polarity);
    out << "G01*\n";
    for (const auto& stroke : t.strokes) {
      for (std::size_t k = 0; k < stroke.size(); ++k)
        out << point(j, stroke[k].x, stroke[k].y) << (k == 0 ? "D02*\n" : "D01*\n");
    }
  }
}
