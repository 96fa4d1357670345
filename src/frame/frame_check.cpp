#include "frame/frame_check.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "base/log.h"
#include "base/memory_files.h"
#include "base/text_input.h"
#include "lengths/length_text.h"
#include "frame/frame_outline.h"
#include "milling/milled_panel.h"
#include "job/model.h"
#include "layout/panel_layout.h"
#include "frame/rail_marks.h"
#include "frame/vscore_lines.h"

namespace {

// Cuts the outer contour out of every placed board's outline film; false after the error.
bool cut_outlines(job& j) {
  for (place& p : j.places) {
    board& b = *p.board;
    const board_layer* outline = b.find_layer("outline");
    if (b.outline_in_frame || !outline) continue;  // a board placed before; refused before
    if (frame_has_gap(j)) {
      // The milled path takes the place of every board's edge, its cut-outs included.
      b.outline_in_frame = std::string();
      continue;
    }
    std::string path = j.layer_path(b, *outline);
    input_stream in;
    if (!open_input(in, path)) {
      log_system_error(errno, "frame: can't open %s", path.c_str());
      return false;
    }
    std::string film{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    outline_cut cut = cut_outer_contour(film, b.box);
    if (!cut.rectangle) {
      log_error("frame: board %s is not a rectangle; place it with a gap and tabs",
                b.name.c_str());
      return false;
    }
    b.outline_in_frame = std::move(cut.text);
  }
  return true;
}

// True when F's corners fit the 32-bit range and the digits of the panel's format.
bool fits_panel(const job& j, const film_box& f) {
  for (std::int64_t v : {f.xmin, f.ymin, f.xmax, f.ymax})
    if (!within_mil_range(v) || !j.format.fits(j.format.from_nm(v))) return false;
  return true;
}

// False (after the error) when the marks on the rails do not fit on them.
bool marks_fit(const job& j) {
  const panel_frame& frame = *j.frame;
  std::vector<rail_mark> holes;
  if (j.tooling_holes) {
    holes = tooling_marks(frame, j.tooling_holes->distance);
    for (const rail_mark& h : holes) {
      if (mark_fits(frame, h, j.tooling_holes->diameter)) continue;
      log_error("frame: tooling holes do not fit on the rails (%s across at %s from their ends, "
                "rails %s wide)",
                length_text(double(j.tooling_holes->diameter)).c_str(),
                length_text(double(j.tooling_holes->distance)).c_str(),
                length_text(double(frame.width)).c_str());
      return false;
    }
  }
  if (j.fiducials) {
    // The mask opening is the fiducial's reach where it is the larger.
    std::int64_t size = std::max(j.fiducials->diameter, j.fiducials->opening);
    for (const rail_mark& m : fiducial_marks(frame, j.fiducials->distance)) {
      bool fits = mark_fits(frame, m, size);
      for (const rail_mark& h : holes)
        fits = fits && !marks_overlap(m, size, h, j.tooling_holes->diameter);
      if (fits) continue;
      log_error("frame: fiducials do not fit on the rails (%s across at %s from their ends, "
                "rails %s wide%s)",
                length_text(double(size)).c_str(), length_text(double(j.fiducials->distance)).c_str(),
                length_text(double(frame.width)).c_str(),
                mark_fits(frame, m, size) ? ", meeting a tooling hole" : "");
      return false;
    }
  }
  return true;
}

}  // namespace

bool frame_boards_have_outlines(const job& j) {
  if (!j.frame) return true;
  for (const place& p : j.places) {
    if (p.board->find_layer("outline")) continue;
    log_error("frame: board %s has no outline layer", p.board->name.c_str());
    return false;
  }
  return true;
}

bool frame_panel(job& j, std::optional<milled_panel>& milled) {
  if (!j.frame) return true;
  if (!cut_outlines(j)) return false;
  panel_layout layout = lay_out_panel(j.places);
  if (frame_has_gap(j)) {
    if (!frame_outlines(j)) return false;
  } else if (layout.outline.empty()) {
    log_error("frame: no boards to frame");
    return false;
  } else {
    frame_boards(*j.frame, layout.outline);
  }
  if (!fits_panel(j, j.frame->outer)) {
    log_error("frame: coordinate out of range");
    return false;
  }
  if (frame_has_gap(j) && !mill_frame(j, milled)) return false;
  // Without a gap U is made of the boxes, so the rails touch boards along each of their inner
  // edges and only V-score lines part them; with one, the boards edge to edge need them.
  if (!j.vscore && (!frame_has_gap(j) || milled->edge_to_edge)) {
    log_error("frame: boards placed edge to edge need vscore");
    return false;
  }
  for (const vscore_line& line : vscore_lines(*j.frame, layout.boxes)) {
    const placed_box* cut = board_cut_by(line, layout.boxes);
    if (!cut) continue;
    log_error("frame: a v-score line at %s would cut board %s", vscore_place(line, j.unit).c_str(),
              cut->where->board->name.c_str());
    return false;
  }
  return marks_fit(j);
}
