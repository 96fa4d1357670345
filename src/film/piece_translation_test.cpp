#include "film/piece_translation.h"
#include "film/film_passes.h"
#include "run/pass_context_of.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "lengths/panel_format.h"
#include "gerber/block_reader.h"
#include "film/draw_modes.h"
#include "gerber/film_definitions.h"
#include "film/film_pieces.h"
#include "scratch_test.h"

namespace {

// A random film of the blocks that matter for cutting and for arcs: modal and explicit
// interpolation, both quadrant modes, tiny arcs that the rescaling collapses, coordinates
// left out, parameters over several lines (a `*` inside them), polarity changes, comments.
std::string random_film(std::mt19937& rng, int blocks) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::string film = "%FSLAX24Y24*%\n%ADD10C,0.010*%\n%ADD11R,0.02X0.03*%\n";
  int x = 10000, y = 10000;
  for (int i = 0; i < blocks; ++i) {
    switch (pick(12)) {
      case 0: film += pick(2) ? "G02*\n" : "G03*\n"; break;
      case 1: film += "G01*\n"; break;
      case 2: film += pick(2) ? "G75*\n" : "G74*\n"; break;
      case 3: film += pick(2) ? "%LPC*%\n" : "%LPD*%\n"; break;
      case 4: film += "%AMBOX*\n21,1,0.1,0.1,0,0,0*\n1,1,0.05,0,0*%\n"; break;
      case 5: film += "G04 a comment X1Y2*\n"; break;
      case 6: film += pick(2) ? "D10*\n" : "G54D11*\n"; break;
      default: {
        // A move or a draw, often by less than a thousandth of an inch.
        int dx = pick(3) == 0 ? pick(9) - 4 : pick(4000) - 2000;
        int dy = pick(3) == 0 ? pick(9) - 4 : pick(4000) - 2000;
        x += dx;
        y += dy;
        std::string block;
        if (pick(6) == 0) block += pick(2) ? "G02" : "G03";
        if (pick(5) != 0) block += "X" + std::to_string(x);
        if (pick(5) != 0) block += "Y" + std::to_string(y);
        if (pick(2)) block += "I" + std::to_string(pick(200)) + "J" + std::to_string(pick(200));
        int d = pick(6);
        if (d == 0) block += "D02";
        else if (d == 1) block += "D03";
        else if (d < 4) block += "D01";
        film += block + (pick(8) == 0 ? "*\r\n" : "*\n");
      }
    }
  }
  return film + "M02*\n";
}

class PieceTranslation : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    reset_param_mode();
    board_layer_.x_decimals = 4;
    board_layer_.y_decimals = 4;
    board_layer_.dcode_map[10] = 10;
    board_layer_.dcode_map[11] = 12;
    place_.xofs = 500 * nm_per_mil;
    place_.yofs = -300 * nm_per_mil;
  }

  // The films translated whole one after the other, as film pass 2 writes them.
  std::string whole(const std::vector<std::string>& films, polarity_state* polarity) {
    std::ostringstream out;
    draw_modes panel;
    for (const std::string& film : films) {
      std::istringstream in(film);
      reset_param_mode();
      do_translate(j_.format, out, in, board_layer_, placed_board_of(j_, place_), *polarity, &panel);
    }
    return out.str();
  }
  std::string whole(const std::string& film, polarity_state* polarity) {
    return whole(std::vector<std::string>{film}, polarity);
  }

  // The films cut into pieces of about `target` bytes, each translated apart, handed on in
  // order; `pieces_read` counts the pieces.
  std::string in_pieces(const std::vector<std::string>& paths, std::size_t target,
                        polarity_state* polarity, int* pieces_read) {
    std::ostringstream out;
    piece_start start;
    *pieces_read = 0;
    for (const std::string& path : paths) {
      film_pieces pieces(target);
      EXPECT_TRUE(pieces.open(path));
      start.arcs = arc_state();
      start.film = draw_modes();
      std::string bytes;
      for (bool first = true; pieces.next(&bytes); first = false) {
        EXPECT_EQ(bytes.back(), '*');
        translated_piece piece = translate_piece(j_.format, board_layer_, placed_board_of(j_, place_), bytes, first);
        hand_on_piece(j_.format, board_layer_, placed_board_of(j_, place_), piece, out, start);
        ++*pieces_read;
      }
    }
    *polarity = start.polarity;
    return out.str();
  }
  std::string in_pieces(const std::string& path, std::size_t target, polarity_state* polarity,
                        int* pieces_read) {
    return in_pieces(std::vector<std::string>{path}, target, polarity, pieces_read);
  }

  job j_;
  board_layer board_layer_{"top"};
  place place_{1};
};

}  // namespace

// Whatever the cuts, the panel gets the same bytes and the same last polarity as from the
// whole film: the cuts fall between blocks outside parameters, and the arcs that a piece
// cannot decide alone are decided again from the film before it.
TEST_F(PieceTranslation, GivesTheBytesOfTheWholeFilm) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 60; ++round) {
    std::string film = random_film(rng, 400);
    std::string path = write_file("film.gbr", film);
    polarity_state whole_polarity;
    std::string want = whole(film, &whole_polarity);
    for (std::size_t target : {1, 16, 100, 1000, 1 << 20}) {
      polarity_state polarity;
      int pieces = 0;
      std::string got = in_pieces(path, target, &polarity, &pieces);
      ASSERT_EQ(got, want) << "round " << round << ", pieces of " << target;
      EXPECT_EQ(polarity, whole_polarity) << "round " << round;
      if (target == 16) {
        EXPECT_GT(pieces, 50);
      }
    }
  }
}

// A turned placement writes the offsets of single-quadrant arcs without a sign: a piece that
// begins where the quadrant mode is inherited is decided again from the film before it.
TEST_F(PieceTranslation, GivesTheBytesOfTheWholeFilmTurned) {
  std::mt19937 rng(20261226);
  for (int turns = 1; turns <= 3; ++turns) {
    place_.quarter_turns = turns;
    board_layer_.turned_dcode_maps[turns - 1] = board_layer_.dcode_map;
    for (int round = 0; round < 15; ++round) {
      std::string film = random_film(rng, 400);
      std::string path = write_file("film.gbr", film);
      polarity_state whole_polarity;
      std::string want = whole(film, &whole_polarity);
      ASSERT_TRUE(want.find("I-") != std::string::npos || want.find("J-") != std::string::npos)
          << "a signed offset, of G75 arcs";
      for (std::size_t target : {1, 16, 1000}) {
        polarity_state polarity;
        int pieces = 0;
        ASSERT_EQ(in_pieces(path, target, &polarity, &pieces), want)
            << "turned " << turns << ", round " << round << ", pieces of " << target;
      }
    }
  }
}

// In a panel format, too, the pieces give the bytes of the whole film: the arcs that collapse
// at the panel's resolution and the board's origin in its unit are decided alike.
TEST_F(PieceTranslation, GivesTheBytesOfTheWholeFilmInAPanelFormat) {
  std::mt19937 rng(20261226);
  place_.owner = &j_;
  for (const char* words : {"mm 4.6", "inch 2.6", "inch 2.5"}) {
    std::string text = words;
    const std::string* bad = nullptr;
    for (length_unit unit : {length_unit::inch, length_unit::mm}) {
      board_layer_.unit = unit;
      for (int round = 0; round < 10; ++round) {
        std::string film = random_film(rng, 400);
        std::string path = write_file("film.gbr", film);
        j_.format = panel_format();
        polarity_state mils_polarity;
        std::string in_mils = whole(film, &mils_polarity);
        j_.format = *read_panel_format(text.substr(0, text.find(' ')),
                                       text.substr(text.find(' ') + 1), &bad);
        polarity_state whole_polarity;
        std::string want = whole(film, &whole_polarity);
        ASSERT_NE(want, in_mils) << words;
        for (std::size_t target : {1, 16, 1000}) {
          polarity_state polarity;
          int pieces = 0;
          ASSERT_EQ(in_pieces(path, target, &polarity, &pieces), want)
              << words << ", round " << round << ", pieces of " << target;
        }
      }
    }
  }
}

// Films one after another, as the placements of a panel: the draw modes that one leaves are
// the panel's when the next begins, and its pieces give the same bytes as the films whole.
TEST_F(PieceTranslation, CarriesThePanelsModesFromFilmToFilm) {
  std::mt19937 rng(7);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> films, paths;
    for (int f = 0; f < 3; ++f) {
      films.push_back(random_film(rng, 150));
      paths.push_back(write_file("film" + std::to_string(f) + ".gbr", films.back()));
    }
    polarity_state p1, p2;
    std::string want = whole(films, &p1);
    for (std::size_t target : {1, 40, 100000}) {
      int pieces = 0;
      ASSERT_EQ(in_pieces(paths, target, &p2, &pieces), want)
          << "round " << round << ", pieces of " << target;
      EXPECT_EQ(p2, p1);
    }
  }
}

// A piece that begins inside a run of arcs whose first draw collapses: the piece alone takes
// the inherited interpolation for linear; handed on after the film's G02, it is redone.
TEST_F(PieceTranslation, RedoesAPieceThatBeginsInsideARunOfArcs) {
  std::string film = "X18410Y13271D02*\nG02*\nX18419I9J118D01*\nX18500Y13300D01*\n";
  std::string path = write_file("arcs.gbr", film);
  polarity_state p1, p2;
  std::string want = whole(film, &p1);
  ASSERT_NE(want.find("\n*\n"), std::string::npos);  // the collapsed modal arc
  int pieces = 0;
  EXPECT_EQ(in_pieces(path, 1, &p2, &pieces), want);
  EXPECT_EQ(pieces, 3);  // the last piece begins with the collapsed arc
}

// A piece whose tiny arc block has no D code, handed on after a film that left D03 in force:
// the block flashes a pad, so the piece, which took it for a draw and collapsed it, is redone.
TEST_F(PieceTranslation, RedoesAPieceThatFlashesByTheD03BeforeIt) {
  const std::string first = "X18410Y13271D03*";
  const std::string second = "\nG01*\nX18500Y13300*\nG02*\nX18504Y13300*";
  polarity_state p1;
  std::string want = whole(first + second + "\n", &p1);
  ASSERT_NE(want.find("\nX2350Y1030*\n"), std::string::npos);  // the pad flashed again
  std::ostringstream out;
  piece_start start;
  for (const std::string* bytes : {&first, &second}) {
    // A piece's bytes have a `*` behind them.
    translated_piece piece =
        translate_piece(j_.format, board_layer_, placed_board_of(j_, place_), *bytes + "*", bytes == &first);
    hand_on_piece(j_.format, board_layer_, placed_board_of(j_, place_), piece, out, start);
  }
  EXPECT_EQ(out.str(), want);
}

// A board that draws from its origin, placed after one that ended elsewhere: the panel moves
// to the origin before its first draw, whether the draw stands in the film's first piece or
// in a later one, which took the film's point for stated before it; both are redone.
TEST_F(PieceTranslation, RedoesAPieceThatReliesOnTheBoardsOrigin) {
  const std::string before = "X1000Y1000D01*\nX5000Y5000D02*\n";  // leaves the modes alike
  const std::string film = "G04 a header*\nG01*\nD10*\nX10000D01*\nY5000*\nX0Y0D02*\n";
  std::vector<std::string> paths = {write_file("before.gbr", before),
                                    write_file("origin.gbr", film)};
  polarity_state p1, p2;
  std::string want = whole({before, film}, &p1);
  ASSERT_NE(want.find("\nX500Y-300D02*\nX1500D01*\nY200*\n"), std::string::npos) << want;
  for (std::size_t target : {1, 16, 1 << 20}) {
    int pieces = 0;
    EXPECT_EQ(in_pieces(paths, target, &p2, &pieces), want) << "pieces of " << target;
  }

  // The point that a piece's later blocks leave is the panel's for the next film: here it is
  // the next board's origin in Y, so no move stands before its move that leaves Y out.
  const std::string ends_first = "X1000Y1000D01*";
  const std::string ends_rest = "\nX2000D01*\nX3000Y4000D01*\nX5000Y0D02*";
  const std::string leaves_y_out = "D10*\nX10000D02*\nX20000D01*";
  want = whole({ends_first + ends_rest + "\n", leaves_y_out + "\n"}, &p1);
  ASSERT_NE(want.find("D10*\nX1500D02*\n"), std::string::npos) << want;
  std::ostringstream out;
  piece_start start;
  for (const std::string* bytes : {&ends_first, &ends_rest, &leaves_y_out}) {
    if (bytes != &ends_rest) {
      start.arcs = arc_state();
      start.film = draw_modes();
    }
    translated_piece piece =
        translate_piece(j_.format, board_layer_, placed_board_of(j_, place_), *bytes + "*", bytes != &ends_rest);
    hand_on_piece(j_.format, board_layer_, placed_board_of(j_, place_), piece, out, start);
  }
  EXPECT_EQ(out.str(), want);
}

// Cuts: behind a `*` outside parameters, never before a `%` that closes a parameter.
TEST(LastCut, FallsBehindABlockOutsideParameters) {
  struct row {
    const char* text;
    std::size_t cut;
  };
  const row rows[] = {
      {"X1Y1D01*X2Y2D01*\n", 8},        // nothing stands behind the last `*` yet
      {"X1Y1D01*X2", 8},
      {"X1Y1D01*\n\nX2", 8},            // line breaks behind the `*` are passed over
      {"%ADD10C,1*%X2", 0},             // the `%` behind the `*` closes the parameter
      {"%AMX*1,1,1,0,0*\n%G01", 0},    // the `%` behind would close the parameter
      {"%AMX*1,1,1,0,0*\n2,1", 0},      // inside the parameter
      {"D01*X1*%AMX*1*%X", 4},          // not before a `%`, not inside the parameter
  };
  for (const row& r : rows) EXPECT_EQ(last_cut(r.text), r.cut) << r.text;
}

// A film whose units statement is a G71 in its head: the first piece holds the head however
// small the pieces are, so the G71 is taken as the units, not refused in a later piece.
TEST_F(PieceTranslation, FirstPieceHoldsAHeadG71) {
  const std::string film =
      "G04 a long comment before the units, as an older CAD tool writes it*\n"
      "%FSLAX24Y24*%\nG71*\n%ADD10C,0.254*%\nD10*\nX0Y0D02*\nX1000Y0D01*\nM02*\n";
  std::string path = write_file("head.gbr", film);
  std::istringstream in(film);
  film_definitions defs = read_film_definitions(in);
  ASSERT_EQ(defs.head_g71_blocks, 1);
  EXPECT_EQ(defs.head_g71_end, film.find("G71*") + 4);
  for (std::size_t target : {1, 16, 100}) {
    film_pieces pieces(target);
    ASSERT_TRUE(pieces.open(path));
    pieces.long_first_piece(defs.head_g71_end);
    std::string first;
    ASSERT_TRUE(pieces.next(&first));
    EXPECT_NE(first.find("G71*"), std::string::npos) << target;
  }
}
