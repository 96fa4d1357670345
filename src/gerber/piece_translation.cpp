#include "gerber/piece_translation.h"

#include <ostream>
#include <streambuf>
#include <vector>

#include "driver/log.h"
#include "gerber/block_reader.h"
#include "gerber/film_file.h"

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

// Translates the piece's bytes from the arc state `start` into `out`.
void translate_bytes(const job& j, const layer& board_layer, const place& p,
                     const std::string& bytes, arc_collapse& arcs, std::string* text,
                     polarity_state* polarity) {
  film_file in;
  in.open_memory(bytes.data(), bytes.size() - 1);
  reset_param_mode();  // every piece begins outside any parameter
  appending_buf buf(*text);
  std::ostream out(&buf);
  j.translate_blocks(out, in, board_layer, p, *polarity, arcs);
}

}  // namespace

translated_piece translate_piece(const job& j, const layer& board_layer, const place& p,
                                 std::string bytes, bool first) {
  translated_piece piece;
  piece.bytes = std::move(bytes);
  piece.text.reserve(piece.bytes.size() + piece.bytes.size() / 4);
  piece.arcs.emplace(board_layer.x_decimals, board_layer.y_decimals,
                     first ? arc_state() : arc_state::inherited());
  translate_bytes(j, board_layer, p, piece.bytes, *piece.arcs, &piece.text, &piece.polarity);
  if (!piece.arcs->may_depend()) piece.bytes = std::string();
  return piece;
}

void hand_on_piece(const job& j, const layer& board_layer, const place& p,
                   translated_piece& piece, std::ostream& out, arc_state& state,
                   polarity_state& polarity) {
  if (piece.arcs->depends_on(state)) {
    // Rare: a piece that begins inside a run of arcs. Its messages were reported already.
    std::vector<log_record> again;
    log_capture capture(&again);
    arc_collapse arcs(board_layer.x_decimals, board_layer.y_decimals, state);
    piece.text.clear();
    piece.polarity.reset();
    translate_bytes(j, board_layer, p, piece.bytes, arcs, &piece.text, &piece.polarity);
    state = arcs.after(state);
  } else {
    piece.arcs->settle_choices(state, &piece.text);
    state = piece.arcs->after(state);
  }
  out.write(piece.text.data(), static_cast<std::streamsize>(piece.text.size()));
  if (piece.polarity) polarity = piece.polarity;
}
