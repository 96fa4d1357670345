// Film pass 2: the panel film of one film layer.
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>

#include "lengths/decimal_length.h"
#include "base/format.h"
#include "base/log.h"
#include "base/ordered_work.h"
#include "film/draw_modes.h"
#include "film/film_pieces.h"
#include "film/piece_translation.h"
#include "film/film_passes.h"
#include "paths/output_file.h"

namespace {

// A size as the panel film states it: inches with three decimals.
void write_size(std::ostream& out, float size) {
  write_formatted(out, "%.3f", static_cast<double>(size));
}

// Size `k` of the aperture (X, Y, hole, hole's Y) as the panel film states it: inches with
// three decimals, or with a "panel_format" line the exact size in its unit, three decimals at
// least (an aperture that the panel itself adds in inches brought to that unit).
void write_size(std::ostream& out, const aperture& a, int k, float size,
                const panel_format& format) {
  if (a.exact_given || format.given)
    out << decimal_length_text(in_panel_format(a, format).exact[static_cast<std::size_t>(k)], 3);
  else
    write_size(out, size);
}

// The aperture definition of panel slot `n`.
void write_definition(std::ostream& out, int n, const aperture& a, const panel_format& format) {
  if (a.shape == shape_macro) {
    if (a.macro_params.empty())
      write_formatted(out, "%%ADD%02dMACRO%02d*%%\n", n, n);
    else
      write_formatted(out, "%%ADD%02dMACRO%02d,%s*%%\n", n, n, a.macro_params.c_str());
    return;
  }
  write_formatted(out, "%%ADD%02d%c,", n, a.shape);
  write_size(out, a, 0, a.x_size, format);
  if (a.shape == shape_rect || a.shape == shape_obround) {
    out << 'X';
    write_size(out, a, 1, a.y_size, format);
  }
  if (a.shape == shape_polygon) {
    out << 'X' << a.vertices;
    // The rotation stands before the hole, so a hole needs it even when it is 0.
    if (a.rotation != 0 || a.hole > 0) {
      // The shortest digits that read back as the float, never in exponent form, which a
      // Gerber number cannot take; the largest float needs 39 digits.
      char digits[64];
      float rotation = a.rotation == 0 ? 0.0f : a.rotation;  // no "-0"
      auto end =
          std::to_chars(digits, digits + sizeof digits, rotation, std::chars_format::fixed).ptr;
      out << 'X';
      out.write(digits, end - digits);
    }
  }
  if (a.hole > 0) {
    out << 'X';
    write_size(out, a, 2, a.hole, format);
  }
  if (a.hole_y > 0) {
    out << 'X';
    write_size(out, a, 3, a.hole_y, format);
  }
  out << "*%\n";
}

// The format and units statements: today's one line without a "panel_format" line, else the
// format of the line, then its units on a line of their own.
void write_format(std::ostream& out, const panel_format& format) {
  if (!format.given) {
    out << "%FSLAX53Y53*MOIN*%\n";
    return;
  }
  write_formatted(out, "%%FSLAX%d%dY%d%d*%%\n", format.integers, format.decimals,
                  format.integers, format.decimals);
  out << (format.unit == length_unit::mm ? "%MOMM*%\n" : "%MOIN*%\n");
}

void write_header(std::ostream& out, const panel_layer& panel, const panel_format& format) {
  write_format(out, format);
  for (const std::string& attribute : panel.file_attributes) out << attribute << "\n";
  if (panel.image_statements) out << "%IR0*IPPOS*OFA0.00000B0.00000*MIA0B0*SFA1.00000B1.00000*%\n";
  for (int n = first_panel_dcode; n < aperture_slots; ++n) {
    const aperture& a = panel.apertures[n];
    if (a.shape != shape_macro) continue;
    write_formatted(out, "%%AMMACRO%02d*\n", n);
    std::string text;
    {
      std::lock_guard<std::mutex> lock(macro_defs_mutex);
      auto body = macro_defs.find(a.macro_key);
      if (body != macro_defs.end()) text = body->second.c_str();
    }
    out << text << "%\n";
  }
  for (int n = first_panel_dcode; n < aperture_slots; ++n) {
    const aperture& a = panel.apertures[n];
    if (a.shape != shape_free) write_definition(out, n, a, format);
  }
}

}  // namespace

namespace {

// One step of film pass 2, in panel order: the start of a placement's film, a piece of it, or
// a film that cannot be opened.
struct pass2_step {
  enum kind { missing_layer, start, piece, unopened } what = start;
  const placed_board* p = nullptr;
  board_layer* own = nullptr;
  std::string path;
  std::string bytes;  // a piece, with the `*` behind it
  bool first = false;
  std::uint64_t offset = 0;  // of the piece in the film
  int error = 0;             // why the film could not be opened
  std::optional<translated_piece> translated;
};

}  // namespace

void film_pass2(const run_context& run, const std::string& layer_name) {
  const panel_format& format = run.format;
  panel_layer* panel = run.find_panel_layer(layer_name);
  log_debug("film_pass2 layer=%s", layer_name.c_str());
  std::string path = run.panel_path(panel->file);
  log_debug("output filename=%s", path.c_str());
  output_file film;
  if (!film.open(path)) {
    log_system_error(errno, "film_pass2: can't open %s", path.c_str());
    return;
  }
  std::ostream& out = film.stream();
  write_header(out, *panel, format);

  // The pieces of the films are translated side by side and written in film order; a window
  // of pieces bounds what waits in memory.
  piece_start start;  // the panel's polarity and draw modes run on from board to board
  bool stopped = false;
  auto work = [&](pass2_step& s) {
    const placed_board& b = *s.p;
    switch (s.what) {
      case pass2_step::missing_layer:
        log_debug("no layer %s for board %s", layer_name.c_str(), b.name.c_str());
        break;
      case pass2_step::start:
      case pass2_step::unopened:
        log_debug("merging board %s at %d,%d (%d) on layer %s", b.name.c_str(),
                  static_cast<int>(nm_to_mils(s.p->xofs)), static_cast<int>(nm_to_mils(s.p->yofs)),
                  static_cast<int>(nm_to_mils(s.p->extra)), layer_name.c_str());
        log_debug("filename=%s", s.path.c_str());
        if (s.what == pass2_step::unopened)
          log_system_error(s.error, "film_pass2: can't open %s", s.path.c_str());
        break;
      case pass2_step::piece:
        s.translated = translate_piece(format, *s.own, *s.p, std::move(s.bytes), s.first,
                                        s.offset);
        break;
    }
    return std::move(s);
  };
  auto hand_on = [&](pass2_step& s) {
    if (s.what == pass2_step::unopened) stopped = true;
    if (s.what == pass2_step::start) {
      // The offsets to the nearest thousandth of an inch, as this comment has always given them.
      write_formatted(out, "G04 merging %s at %d,%d *\n", s.path.c_str(),
                      static_cast<int>(nm_to_mils(s.p->xofs)), static_cast<int>(nm_to_mils(s.p->yofs)));
      // A board that left the polarity clear must not erase the next one.
      if (start.polarity && *start.polarity != "LPD") {
        out << "%LPD*%\n";
        start.polarity = "LPD";
      }
      start.arcs = arc_state();
      start.film = draw_modes();
    }
    if (s.what == pass2_step::piece)
      hand_on_piece(format, *s.own, *s.p, *s.translated, out, start);
  };
  // The pieces of small films, a placement's start and its piece, go to the threads many at a
  // time: as many as make up an eighth of a piece.
  int threads = worker_threads(run.placements.size());
  ordered_pipeline<pass2_step, pass2_step> pass(threads, static_cast<std::size_t>(threads) + 1,
                                                work, hand_on, film_piece_bytes() / 8);
  constexpr std::size_t step_weight = 64;  // of a step that is no piece
  for (const placed_board& p : run.placements) {
    pass2_step step;
    step.p = &p;
    step.own = p.find_layer(layer_name);
    if (!step.own) {
      step.what = pass2_step::missing_layer;
      pass.submit(std::move(step), step_weight);
      continue;
    }
    step.path = p.layer_path(*step.own);
    film_pieces pieces;
    if (step.own->head_g71_blocks > 0) pieces.long_first_piece(step.own->head_g71_end);
    if (layer_name == "outline" && p.outline_in_frame && *p.outline_in_frame) {
      // Inside a frame the board's outer contour is left out.
      pieces.open_text(**p.outline_in_frame);
    } else if (!pieces.open(step.path)) {
      step.what = pass2_step::unopened;
      step.error = errno;
      pass.submit(std::move(step), step_weight);
      break;
    }
    board_layer* own = step.own;
    pass.submit(std::move(step), step_weight);
    std::string bytes;
    for (bool first = true; pieces.next(&bytes); first = false) {
      pass2_step piece;
      piece.what = pass2_step::piece;
      piece.p = &p;
      piece.own = own;
      piece.bytes = std::move(bytes);
      piece.first = first;
      piece.offset = pieces.offset();
      std::size_t weight = piece.bytes.size();
      pass.submit(std::move(piece), weight);
      bytes = std::string();
    }
  }
  pass.finish();
  if (stopped) return;
  if (run.frame_blocks) run.frame_blocks(out, *panel, start.polarity);
  out << "M02*\n";
  film.close();
}
