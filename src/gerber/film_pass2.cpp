// Film pass 2: the panel film of one film layer.
#include <charconv>

#include "driver/format.h"
#include "driver/log.h"
#include "gerber/block_reader.h"
#include "gerber/draw_modes.h"
#include "gerber/film_file.h"
#include "job/model.h"
#include "paths/output_file.h"

namespace {

// A size as the panel film states it: inches with three decimals.
void write_size(std::ostream& out, float size) {
  write_formatted(out, "%.3f", static_cast<double>(size));
}

// The aperture definition of panel slot `n`.
void write_definition(std::ostream& out, int n, const aperture& a) {
  if (a.shape == shape_macro) {
    if (a.macro_params.empty())
      write_formatted(out, "%%ADD%02dMACRO%02d*%%\n", n, n);
    else
      write_formatted(out, "%%ADD%02dMACRO%02d,%s*%%\n", n, n, a.macro_params.c_str());
    return;
  }
  write_formatted(out, "%%ADD%02d%c,", n, a.shape);
  write_size(out, a.x_size);
  if (a.shape == shape_rect || a.shape == shape_obround) {
    out << 'X';
    write_size(out, a.y_size);
  }
  if (a.shape == shape_polygon) {
    out << 'X' << a.vertices;
    // The rotation stands before the hole, so a hole needs it even when it is 0.
    if (a.rotation != 0 || a.hole > 0) {
      char digits[32];
      float rotation = a.rotation == 0 ? 0.0f : a.rotation;  // no "-0"
      auto end = std::to_chars(digits, digits + sizeof digits, rotation).ptr;
      out << 'X';
      out.write(digits, end - digits);
    }
  }
  if (a.hole > 0) {
    out << 'X';
    write_size(out, a.hole);
  }
  if (a.hole_y > 0) {
    out << 'X';
    write_size(out, a.hole_y);
  }
  out << "*%\n";
}

void write_header(std::ostream& out, const layer& panel) {
  out << "%FSLAX53Y53*MOIN*%\n";
  out << "%IR0*IPPOS*OFA0.00000B0.00000*MIA0B0*SFA1.00000B1.00000*%\n";
  for (int n = first_panel_dcode; n < aperture_slots; ++n) {
    const aperture& a = panel.apertures[n];
    if (a.shape != shape_macro) continue;
    write_formatted(out, "%%AMMACRO%02d*\n", n);
    auto body = macro_defs.find(a.macro_key);
    out << (body == macro_defs.end() ? "" : body->second.c_str()) << "%\n";
  }
  for (int n = first_panel_dcode; n < aperture_slots; ++n) {
    const aperture& a = panel.apertures[n];
    if (a.shape != shape_free) write_definition(out, n, a);
  }
}

}  // namespace

void job::film_pass2(const std::string& layer_name) {
  layer* panel = panel_board.find_layer(layer_name);
  log_debug("film_pass2 layer=%s", layer_name.c_str());
  std::string path = jobdir + "/" + panel_board.name + "/" + panel->file;
  log_debug("output filename=%s", path.c_str());
  output_file film;
  if (!film.open(path)) {
    log_error("film_pass2: can't open %s", path.c_str());
    return;
  }
  std::ostream& out = film.stream();
  write_header(out, *panel);

  polarity_state polarity;
  draw_modes modes;
  for (place& p : places) {
    board& b = *p.board;
    layer* board_layer = b.find_layer(layer_name);
    if (!board_layer) {
      log_debug("no layer %s for board %s", layer_name.c_str(), b.name.c_str());
      continue;
    }
    log_debug("merging board %s at %d,%d (%d) on layer %s", b.name.c_str(), p.xofs, p.yofs,
              p.extra, layer_name.c_str());
    std::string film_path = layer_path(b, *board_layer);
    log_debug("filename=%s", film_path.c_str());
    film_file in;
    if (!in.open(film_path)) {
      log_error("film_pass2: can't open %s", film_path.c_str());
      return;
    }
    write_formatted(out, "G04 merging %s at %d,%d *\n", film_path.c_str(), p.xofs, p.yofs);
    // A board that left the polarity clear must not erase the next one.
    if (polarity && *polarity != "LPD") {
      out << "%LPD*%\n";
      polarity = "LPD";
    }
    // Whatever the previous film left open, this one is read from its own start.
    reset_param_mode();
    do_translate(out, in, *board_layer, p, polarity, &modes);
  }
  out << "M02*\n";
  film.close();
}
