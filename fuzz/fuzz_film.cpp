// Fuzz target: the block reader, the extents scan, film pass 1 and the coordinate
// translation over one board film, placed at the origin, shifted, and near the range ends;
// and the film cut into pieces translated apart, as the worker threads translate them,
// against the film translated whole on one thread.
#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/text_input.h"
#include "fuzz_support.h"
#include "film/draw_modes.h"
#include "board_scan/extents.h"
#include "film/film_pieces.h"
#include "film/piece_translation.h"
#include "film/film_passes.h"
#include "job/model.h"
#include "run/pass_context_of.h"
#include "lengths/units.h"

namespace {

constexpr int shift_x = 1000;
constexpr int shift_y = -2000;

// One word of a translated data block: its letter and its number.
struct code_word {
  char letter;
  long long value;
};

// The words of one translated data block ("G01X-5Y20D01*"); false when it is not made of
// letters and numbers only, as every data block that translation writes is.
bool split_codes(std::string_view line, std::vector<code_word>* words) {
  if (line.empty() || line.back() != '*') return false;
  line.remove_suffix(1);
  std::size_t i = 0;
  while (i < line.size()) {
    char letter = line[i++];
    if (letter < 'A' || letter > 'Z') return false;
    std::size_t start = i;
    if (i < line.size() && line[i] == '-') ++i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    if (i == start) return false;
    words->push_back({letter, std::stoll(std::string(line.substr(start, i - start)))});
  }
  return true;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::reset_tool_state();
  const std::filesystem::path dir = fuzz::scratch_dir() / "film";
  fuzz::write_file(dir / "b" / "top.gbr", fuzz::as_text(data, size));

  auto j = std::make_unique<job>();
  j->jobdir = dir.string();
  j->set_output("panel");
  j->boards.emplace_back("b");
  board& b = j->boards.back();
  b.owner = j.get();
  b.add_layer("top", "top.gbr");
  const int offsets[][2] = {{0, 0}, {shift_x, shift_y}, {INT_MAX - 5000, INT_MIN + 5000}};
  for (const auto& o : offsets) {
    j->places.emplace_back(static_cast<int>(j->places.size()) + 1);
    place& p = j->places.back();
    p.owner = j.get();
    p.board = &b;
    // Thousandths of an inch, as a place line's plain numbers.
    p.xofs = std::int64_t{o[0]} * nm_per_mil;
    p.yofs = std::int64_t{o[1]} * nm_per_mil;
  }

  const std::string path = j->layer_path(b, b.layers.front());
  film_box box;
  const int errors_before_scan = error_count();
  scan_extents(path, &box);
  for (std::size_t n = 0; n < j->places.size(); ++n)
    film_pass1(pass_context_of(*j), placed_board_of(*j, b), "top");
  // The tool stops at the first error; only a film that the scan and pass 1 take is merged.
  const bool taken = error_count() == errors_before_scan;

  std::vector<std::string> translated;
  std::vector<bool> clean;
  for (const place& p : j->places) {
    polarity_state polarity;
    // The shifted placement starts where the one at the origin does, at its own origin, so
    // that the two differ by the offset alone. The last placement follows boards that left
    // G03, G75 and D01 in force, and the panel's point elsewhere, so that the film's modes
    // are stated in and before its blocks, and its origin before those that read it.
    draw_modes modes;
    if (&p == &j->places[1]) {
      modes.x = p.panel_x_shift();
      modes.y = p.panel_y_shift();
    }
    if (&p == &j->places.back()) modes = {3, 75, 1, 7, 9};
    std::ostringstream out;
    std::ifstream in;
    if (!open_input(in, path)) __builtin_trap();
    // The parameter mode is shared by every film read, so a film that leaves a parameter
    // open changes how the next one reads; the two compared translations start alike.
    if (&p != &j->places.back()) reset_param_mode();
    const int errors_before = error_count();
    do_translate(j->format, out, in, b.layers.front(), placed_board_of(*j, p), polarity, &modes);
    translated.push_back(out.str());
    clean.push_back(error_count() == errors_before);
  }

  // Every panel D-code that the film's map names is a defined slot of the panel table, and
  // every size that the panel film would write is a number.
  const panel_layer& panel = *j->panel_board.find_layer("top");
  for (const aperture& a : panel.apertures) {
    if (!std::isfinite(a.x_size) || !std::isfinite(a.y_size) || !std::isfinite(a.hole) ||
        !std::isfinite(a.hole_y) || !std::isfinite(a.rotation))
      __builtin_trap();
  }
  for (int code : b.layers.front().dcode_map) {
    if (code != 0 && (code < first_panel_dcode || code >= aperture_slots ||
                      panel.apertures[code].shape == shape_free))
      __builtin_trap();
  }

  // Taken and translated without an error at the origin, the film's X and Y values span the
  // board's box: the box reads the words as the translation does.
  if (taken && clean[0]) {
    film_box written;
    for (std::string_view line : lines_of(translated[0])) {
      std::vector<code_word> words;
      if (line.substr(0, 1) == "%" || !split_codes(line, &words)) continue;
      for (const code_word& w : words) {
        if (w.letter == 'X') written.xmin = std::min<std::int64_t>(written.xmin, w.value);
        if (w.letter == 'X') written.xmax = std::max<std::int64_t>(written.xmax, w.value);
        if (w.letter == 'Y') written.ymin = std::min<std::int64_t>(written.ymin, w.value);
        if (w.letter == 'Y') written.ymax = std::max<std::int64_t>(written.ymax, w.value);
      }
    }
    // A board drawn from the film's starting point holds the origin in its box, though a tiny
    // arc from it may collapse and write no word of it.
    if (!written.empty() && box.xmin <= 0 && box.xmax >= 0 && box.ymin <= 0 && box.ymax >= 0) {
      written.xmin = std::min<std::int64_t>(written.xmin, 0);
      written.xmax = std::max<std::int64_t>(written.xmax, 0);
      written.ymin = std::min<std::int64_t>(written.ymin, 0);
      written.ymax = std::max<std::int64_t>(written.ymax, 0);
    }
    if (!written.empty() && (written.xmin != box.xmin || written.xmax != box.xmax ||
                             written.ymin != box.ymin || written.ymax != box.ymax))
      __builtin_trap();
  }

  // Translated without an error, the shifted placement differs from the one at the origin in
  // its X and Y values only, each by its offset; every aperture it selects is in the table.
  if (clean[0] && clean[1]) {
    std::vector<std::string_view> at_origin = lines_of(translated[0]);
    std::vector<std::string_view> shifted = lines_of(translated[1]);
    if (at_origin.size() != shifted.size()) __builtin_trap();
    for (std::size_t n = 0; n < at_origin.size(); ++n) {
      if (at_origin[n].substr(0, 1) == "%") {
        if (shifted[n] != at_origin[n]) __builtin_trap();
        continue;
      }
      std::vector<code_word> a, s;
      if (!split_codes(at_origin[n], &a) || !split_codes(shifted[n], &s) || a.size() != s.size())
        __builtin_trap();
      for (std::size_t k = 0; k < a.size(); ++k) {
        long long expected = a[k].value + (a[k].letter == 'X'   ? shift_x
                                           : a[k].letter == 'Y' ? shift_y
                                                                : 0);
        if (s[k].letter != a[k].letter || s[k].value != expected) __builtin_trap();
        if (a[k].letter == 'D' && a[k].value >= first_panel_dcode &&
            (a[k].value >= aperture_slots || panel.apertures[a[k].value].shape == shape_free))
          __builtin_trap();
      }
    }
  }
  // Cut into pieces and translated apart, the film gives the bytes of the film translated
  // whole, after boards that left other modes and point in force, and after none.
  if (taken) {
    const place& p = j->places[1];
    const draw_modes befores[] = {draw_modes(), {3, 75, 1, 7, 9}, {2, 74, 3, 1000, -2000}};
    for (const draw_modes& before : befores) {
      draw_modes modes = before;
      polarity_state polarity;
      std::ostringstream whole;
      std::ifstream in;
      if (!open_input(in, path)) __builtin_trap();
      reset_param_mode();
      const int errors_before = error_count();
      do_translate(j->format, whole, in, b.layers.front(), placed_board_of(*j, p), polarity, &modes);
      if (error_count() != errors_before) break;
      for (std::size_t target : {1, 64}) {
        piece_start start;
        start.panel = before;
        std::ostringstream cut;
        film_pieces pieces(target);
        if (!pieces.open(path)) __builtin_trap();
        // As the panel pass does: a head G71 is read in the first piece, with the film's head.
        if (b.layers.front().head_g71_blocks > 0) pieces.long_first_piece(b.layers.front().head_g71_end);
        std::string bytes;
        for (bool first = true; pieces.next(&bytes); first = false) {
          translated_piece piece = translate_piece(j->format, b.layers.front(), placed_board_of(*j, p), bytes, first);
          hand_on_piece(j->format, b.layers.front(), placed_board_of(*j, p), piece, cut, start);
        }
        // The panel's modes and point that the next board would start from.
        const draw_modes& left = start.panel;
        auto code = [](std::int64_t c) { return c == 0 ? 2 : c; };
        if (cut.str() != whole.str() || start.polarity != polarity ||
            left.interpolation != modes.interpolation || left.quadrant != modes.quadrant ||
            code(left.draw_code) != code(modes.draw_code) || left.x != modes.x ||
            left.y != modes.y)
          __builtin_trap();
      }
    }
  }
  return 0;
}
