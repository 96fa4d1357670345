#include "film/piece_translation.h"

#include <optional>
#include <ostream>
#include <streambuf>
#include <vector>

#include "base/log.h"
#include "gerber/block_reader.h"
#include "gerber/film_file.h"
#include "gerber/film_message_place.h"
#include "film/film_passes.h"

namespace {

// A stream buffer that appends what is written to a string.
class appending_buf : public std::streambuf {
 public:
  explicit appending_buf(std::string& text) : text_(text) {}

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) text_.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

 private:
  std::string& text_;
};

// Translates the piece's bytes into `text` with the arcs and modes given.
void translate_bytes(const panel_format& format, const board_layer& source, const placed_board& p,
                     const std::string& bytes, arc_collapse& arcs, mode_restore& modes,
                     std::string* text, polarity_state* polarity, int head_g71) {
  film_file in;
  in.open_memory(bytes.data(), bytes.size() - 1);
  reset_param_mode();  // every piece begins outside any parameter
  appending_buf buf(*text);
  std::ostream out(&buf);
  translate_blocks(format, out, in, source, p, *polarity, arcs, modes, head_g71);
}

}  // namespace

translated_piece translate_piece(const panel_format& format, const board_layer& source,
                                 const placed_board& p, std::string bytes, bool first,
                                 std::uint64_t offset) {
  // Messages point at the film's lines (a placement without its board has no film to name).
  std::optional<film_message_place> where;
  if (p.layers) where.emplace(p.layer_path(source), p.name, offset);
  translated_piece piece;
  piece.bytes = std::move(bytes);
  piece.text.reserve(piece.bytes.size() + piece.bytes.size() / 4);
  piece.arcs.emplace(source.x_decimals, source.y_decimals,
                     first ? arc_state() : arc_state::inherited());
  piece.modes = std::make_unique<piece_modes>(first ? draw_modes() : draw_modes::inherited());
  piece.head_g71 = first ? source.head_g71_blocks : 0;
  translate_bytes(format, source, p, piece.bytes, *piece.arcs, piece.modes->restore,
                  &piece.text, &piece.polarity, piece.head_g71);
  return piece;
}

void hand_on_piece(const panel_format& format, const board_layer& source, const placed_board& p,
                   translated_piece& piece, std::ostream& out, piece_start& start) {
  if (piece.arcs->depends_on(start.arcs) ||
      !piece.modes->restore.holds_for(start.film, start.panel)) {
    // A piece that begins inside a run of arcs, or where the modes or points of film and
    // panel part. Its messages were reported already, but one: the piece alone took the
    // board's origin for stated before it.
    std::string origin_failure;
    {
      std::vector<log_record> again;
      log_capture capture(&again);
      arc_collapse arcs(source.x_decimals, source.y_decimals, start.arcs);
      mode_restore modes(start.panel, start.film);
      piece.text.clear();
      piece.polarity.reset();
      translate_bytes(format, source, p, piece.bytes, arcs, modes, &piece.text,
                      &piece.polarity, piece.head_g71);
      if (piece.modes->restore.origin_failure().empty()) origin_failure = modes.origin_failure();
      start.arcs = arcs.after(start.arcs);
      start.film = modes.film();
    }
    if (!origin_failure.empty()) log_error("%s", origin_failure.c_str());
  } else {
    piece.arcs->settle_choices(start.arcs, &piece.text);
    start.arcs = piece.arcs->after(start.arcs);
    start.film = mode_restore::after(piece.modes->restore.film(), start.film);
    start.panel = mode_restore::after(piece.modes->panel, start.panel);
  }
  out.write(piece.text.data(), static_cast<std::streamsize>(piece.text.size()));
  if (piece.polarity) start.polarity = piece.polarity;
}
