#include "film/translate.h"
#include "film/film_passes.h"
#include "run/pass_context_of.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "base/log.h"
#include "lengths/panel_format.h"
#include "gerber/block_reader.h"
#include "film/draw_modes.h"
#include "job/model.h"

namespace {

struct translated {
  std::string out;
  std::string err;
};

class Translate : public testing::Test {
 protected:
  void SetUp() override {
    set_fatal_errors(0);
    set_tracing(0);
    set_verbose(0);
    reset_param_mode();
    board_layer_.x_decimals = 4;
    board_layer_.y_decimals = 4;
    board_layer_.dcode_map[10] = 12;
    board_layer_.dcode_map[11] = 10;
    board_layer_.dcode_map[20] = 120;
    board_layer_.dcode_map[999] = 999;
    place_.xofs = 1000 * nm_per_mil;
    place_.yofs = 2000 * nm_per_mil;
  }
  void TearDown() override { reset_param_mode(); }

  // Translates `film` for the placement; the panel's modes are `modes`, or those a film
  // starts in with the current point at the board's origin on the panel, so that no move
  // to it stands before the blocks.
  translated run(const std::string& film, draw_modes* modes = nullptr) {
    std::istringstream in(film);
    std::ostringstream out;
    draw_modes at_origin;
    at_origin.x = place_.panel_x_shift();
    at_origin.y = place_.panel_y_shift();
    testing::internal::CaptureStderr();
    do_translate(j_.format, out, in, board_layer_, placed_board_of(j_, place_), polarity_, modes ? modes : &at_origin);
    std::string err = testing::internal::GetCapturedStderr();
    return {out.str(), err};
  }

  job j_;
  board_layer board_layer_{"top"};
  place place_{1};
  polarity_state polarity_;
};

// The worked table: 4 decimals, D10 -> 12 and D11 -> 10, offsets 1000 and 2000; plus the
// rules around it (two-digit G and D codes, dropped M words, comments and parameters).
TEST_F(Translate, RewritesEachBlock) {
  struct row {
    const char* block;
    const char* line;
  };
  const row rows[] = {
      {"G54D10*", "G54D12*\n"},
      {"G01X12345Y-678D01*", "G01X2234Y1933D01*\n"},
      {"X500Y500D02*", "X1050Y2050D02*\n"},
      {"D11*", "D10*\n"},
      {"G03X100Y200I-15J25D01*", "G03X1010Y2020I-1J2D01*\n"},
      {"G75*", "G75*\n"},
      {"M02*", "*\n"},
      {"G04 a comment*", ""},
      {"%LPD*%", "%LPD*%\n"},
      {"%ADD10C,0.010*%", ""},
      // codes written with at least two digits, panel D-codes of 100 and more in full
      {"G1*", "G01*\n"},
      {"G36*", "G36*\n"},
      {"D3*", "D03*\n"},
      {"D20*", "D120*\n"},
      {"D999*", "D999*\n"},
      {"G54D20X10Y10D03*", "G54D120X1001Y2001D03*\n"},
      // I and J scaled, never shifted
      {"I12345J-12345*", "I1234J-1234*\n"},
      // truncation toward zero, offset after scaling
      {"X-15Y15*", "X999Y2001*\n"},
      // a decimal point ends the integer part; no number reads as 0
      {"X1.5Y25.9*", "X1000Y2002*\n"},
      {"XY*", "X1000Y2000*\n"},
      {"X+20Y+30D01*", "X1002Y2003D01*\n"},
      {"M00X10*", "X1001*\n"},
      {"*", "*\n"},
      // comment blocks, whatever follows G4 or G04
      {"G4*", ""},
      {"G04*", ""},
      {"G4X100Y100D01*", ""},
      // parameters: only layer polarity passes
      {"%LPC*%", "%LPC*%\n"},
      {"%IPNEG*%", ""},
      {"%SRX2Y2I1.0J1.0*%", ""},
      {"%FSLAX24Y24*MOIN*%", ""},
      {"%AMBOX*\n21,1,0.05,0.05,0,0,0*%", ""},
      {"%LNtop*LPC*%", "%LPC*%\n"},
  };
  for (const row& r : rows) {
    translated t = run(r.block);
    EXPECT_EQ(t.out, r.line) << r.block;
    EXPECT_EQ(t.err, "") << r.block;
  }
}

// Every decimals count lands on the panel's three decimals before the offset is added.
TEST_F(Translate, ScalesByTheFilmsDecimals) {
  struct row {
    int x_decimals;
    int y_decimals;
    const char* block;
    const char* line;
  };
  const row rows[] = {
      {0, 0, "X12345Y-678I5J-5*", "X13345Y1322I5J-5*\n"},  // no format statement
      {3, 3, "X1234Y-1234*", "X2234Y766*\n"},
      {4, 4, "X12345Y12345*", "X2234Y3234*\n"},
      {5, 5, "X250Y-250I250J-250*", "X1002Y1998I2J-2*\n"},
      {5, 5, "X123456Y123499*", "X2234Y3234*\n"},
      {6, 6, "X1234567Y-1234567I1999J-1999*", "X2234Y766I1J-1*\n"},
      {6, 6, "X999Y-999*", "X1000Y2000*\n"},
      {2, 2, "X25Y-25I1J1*", "X1250Y1750I10J10*\n"},
      {1, 1, "X5Y5*", "X1500Y2500*\n"},
      {9, 9, "X1234567891Y-1234567891*", "X2234Y766*\n"},
      // X and I follow the X format, Y and J the Y format
      {3, 6, "X1234Y1234567I10J1000000*", "X2234Y3234I10J1000*\n"},
  };
  for (const row& r : rows) {
    board_layer_.x_decimals = r.x_decimals;
    board_layer_.y_decimals = r.y_decimals;
    translated t = run(r.block);
    EXPECT_EQ(t.out, r.line) << r.block << " with " << r.x_decimals << "/" << r.y_decimals;
    EXPECT_EQ(t.err, "") << r.block;
  }
}

// Millimetre coordinates land on thousandths of an inch, nearest, halves away from zero,
// before the offset; the format's decimals count as the rescaling takes them.
TEST_F(Translate, BringsMillimetresToThousandths) {
  struct row {
    int decimals;
    const char* block;
    const char* line;
  };
  const row rows[] = {
      {6, "X25400000Y-25400000I12700J-12700*", "X2000Y1000I1J-1*\n"},
      {6, "G01X1000000Y-1000000D01*", "G01X1039Y1961D01*\n"},  // 39.37 mils
      {6, "X12700Y-12700*", "X1001Y1999*\n"},                  // half a mil: away from zero
      {6, "X12699Y-12699*", "X1000Y2000*\n"},
      {4, "X254Y2540*", "X1001Y2010*\n"},
      {3, "X254000Y-25*", "X11000Y1999*\n"},
      {0, "X254000Y25*", "X11000Y2001*\n"},  // no format statement: three decimals
      {5, "X2540000*", "X2000*\n"},
  };
  board_layer_.unit = length_unit::mm;
  for (const row& r : rows) {
    board_layer_.x_decimals = r.decimals;
    board_layer_.y_decimals = r.decimals;
    translated t = run(r.block);
    EXPECT_EQ(t.out, r.line) << r.block << " with " << r.decimals;
    EXPECT_EQ(t.err, "") << r.block;
  }
  board_layer_.x_decimals = board_layer_.y_decimals = 3;
  // The eight digits of the films' 5.3: 99 999 999 thousandths with the offset of 1000.
  translated t = run("X2539974600*");
  EXPECT_EQ(t.out, "*\n");
  EXPECT_EQ(t.err, "do_translate: coordinate out of range X2539974600\n");
  EXPECT_EQ(run("X2539974575*").out, "X99999999*\n");
}

// G71, the old statement of millimetres, is refused in a film of inches; G70 passes.
TEST_F(Translate, RefusesMillimetresStatedByG71InAFilmOfInches) {
  board_layer_.unit = length_unit::inch;
  translated t = run("G71*\nG70*\nG71X0Y0D02*\n");
  EXPECT_EQ(t.out, "*\nG70*\nX1000Y2000D02*\n");
  EXPECT_EQ(t.err, "do_translate: unsupported units G71\ndo_translate: unsupported units G71\n");
}

// In a film of millimetres (%MOMM, or G71 in its head) a G71 says what the film already
// says: a block of it alone is dropped, and the word alone in a block with others.
TEST_F(Translate, DropsAG71ThatAgreesWithTheFilmsUnits) {
  board_layer_.unit = length_unit::mm;
  translated t = run("G71*\nG70*\nG71X0Y0D02*\nG71D02*\n");
  EXPECT_EQ(t.out, "G70*\nX1000Y2000D02*\nD02*\n");
  EXPECT_EQ(t.err, "");
  board_layer_.head_g71_blocks = 1;
  t = run("G71*\nX25400Y0D02*\nG71*\n");
  EXPECT_EQ(t.out, "X1100Y2000D02*\n");
  EXPECT_EQ(t.err, "");
}

// The data blocks of older CAD tools: blanks between blocks, sequence numbers at a block's
// head, and coordinates whose trailing zeros are omitted; a blank inside a block is refused.
TEST_F(Translate, ReadsTheDataBlocksOfOlderFilms) {
  board_layer_.trailing_zeros = true;
  board_layer_.x_digits = 6;
  board_layer_.y_digits = 6;
  struct row {
    const char* block;
    const char* line;
    const char* err;
  };
  const row rows[] = {
      {"X15Y-0025D02*", "X16000Y1750D02*\n", ""},  // 15.0000 and -0.2500 inch
      {"X012345Y1I01J-2D01*", "X2234Y12000I1000J-20000D01*\n", ""},
      {"N12X000001Y000001D02*", "X1000Y2000D02*\n", ""},
      {"  \tN5G01*", "G01*\n", ""},
      {"N7G04 a numbered comment*", "", ""},
      {"X1234567Y0D02*", "Y2000D02*\n",
       "do_translate: coordinate out of range X1234567Y0D02\n"},
  };
  for (const row& r : rows) {
    translated t = run(r.block);
    EXPECT_EQ(t.out, r.line) << r.block;
    EXPECT_EQ(t.err, r.err) << r.block;
  }
}

// Circular arcs whose end point the rounding puts on the current point draw nothing on the
// panel: their blocks keep only their G codes. Every other block is written as before.
TEST_F(Translate, WritesCollapsedArcsWithoutTheirWords) {
  struct row {
    const char* why;
    const char* film;
    const char* panel;
  };
  const row rows[] = {
      {"single-quadrant arc with its G code", "X18410Y13271D02*\nG02X18419I9J118*\n",
       "X2841Y3327D02*\nG02*\n"},
      {"the same with D01", "G01X18410Y13271D02*\nG02X18419I9J118D01*\nG01X20000D01*\n",
       "G01X2841Y3327D02*\nG02*\nG01X3000D01*\n"},
      {"modal arc: no G code, an empty block", "G02*\nX18410Y13271D02*\nX18419I9J118D01*\n",
       "G02*\nX2841Y3327D02*\n*\n"},
      {"multi-quadrant arc of a few degrees", "G75*\nX18410Y13271D02*\nG02X18419I9J-118D01*\n",
       "G75*\nX2841Y3327D02*\nG02*\n"},
      {"G03 and both G codes in one block", "X18410Y13271D02*\nG75G03X18419I9J118D01*\n",
       "X2841Y3327D02*\nG75G03*\n"},
      {"the current point moves on as the film says",
       "X18410Y13271D02*\nG03X18419I9J118*\nX18419I0J118*\nG01X18438D01*\n",
       "X2841Y3327D02*\nG03*\nX2841I0J11*\nG01X2843D01*\n"},
      {"modal coordinates count: Y stays", "X18410Y13271D02*\nG02X18419I5J5D01*\n",
       "X2841Y3327D02*\nG02*\n"},
      // blocks written as before
      {"a true full circle", "G75*\nX10000Y0D02*\nG02X10000Y0I-5000J0D01*\n",
       "G75*\nX2000Y2000D02*\nG02X2000Y2000I-500J0D01*\n"},
      {"an arc whose ends stay apart", "X18410Y13271D02*\nG02X18439I15J118D01*\n",
       "X2841Y3327D02*\nG02X2843I1J11D01*\n"},
      {"a move or a flash", "G02*\nX18410Y13271D02*\nX18419D02*\nX18418D03*\n",
       "G02*\nX2841Y3327D02*\nX2841D02*\nX2841D03*\n"},
      {"a linear draw", "X18410Y13271D02*\nG01X18419D01*\n", "X2841Y3327D02*\nG01X2841D01*\n"},
      {"the current point is not known yet", "G02X18419Y13271I9J118D01*\n",
       "G02X2841Y3327I0J11D01*\n"},
      {"only X known", "X18410D02*\nG02X18419Y13271I9J118D01*\n",
       "X2841D02*\nG02X2841Y3327I0J11D01*\n"},
      {"no coordinates in the block", "X18410Y13271D02*\nG02I9J118D01*\n",
       "X2841Y3327D02*\nG02I0J11D01*\n"},
      {"an aperture selected in the block", "X18410Y13271D02*\nG02D10X18419*\n",
       "X2841Y3327D02*\nG02D12X2841*\n"},
      // the D01 that a collapsed arc leaves out is given to the next block that draws by it
      {"modal draws after the arc", "X18410Y13271D02*\nG02X18419I9J118D01*\n"
       "G01X20000Y13271*\nX20000Y16000*\n",
       "X2841Y3327D02*\nG02*\nG01X3000Y3327D01*\nX3000Y3600*\n"},
      {"a draw code in force in the panel too", "X18000Y13271D02*\nX18410D01*\n"
       "G02X18419I9J118D01*\nG01X20000*\n",
       "X2800Y3327D02*\nX2841D01*\nG02*\nG01X3000*\n"},
      {"blocks without coordinates wait for the next that has them",
       "X18410Y13271D02*\nG02X18419I9J118D01*\nG01*\nD11*\nY13000*\n",
       "X2841Y3327D02*\nG02*\nG01*\nD10*\nY3300D01*\n"},
      {"a block with its own draw code", "X18410Y13271D02*\nG02X18419I9J118D01*\n"
       "G01X20000D02*\nX21000*\n",
       "X2841Y3327D02*\nG02*\nG01X3000D02*\nX3100*\n"},
      {"a second collapsed arc", "X18410Y13271D02*\nG02X18419I9J118D01*\nX18415I5J118*\n"
       "G01X20000*\n",
       "X2841Y3327D02*\nG02*\n*\nG01X3000D01*\n"},
      // the arc sweeps nearly a whole turn: the panel's full circle is nearer than nothing
      {"multi-quadrant arc of most of a turn", "G75*\nX18410Y13271D02*\nG02X18419I9J118D01*\n",
       "G75*\nX2841Y3327D02*\nG02X2841I0J11D01*\n"},
      {"single-quadrant mode again", "G75*\nG74*\nX18410Y13271D02*\nG02X18419I9J118D01*\n",
       "G75*\nG74*\nX2841Y3327D02*\nG02*\n"},
  };
  for (const row& r : rows) {
    translated t = run(r.film);
    EXPECT_EQ(t.out, r.panel) << r.why;
    EXPECT_EQ(t.err, "") << r.why;
  }
  // Millimetre rounding collapses arcs too: 0.01 mm apart is 0.39 thousandths.
  board_layer_.unit = length_unit::mm;
  board_layer_.x_decimals = board_layer_.y_decimals = 6;
  EXPECT_EQ(run("X1000000Y1000000D02*\nG03X1003000I1500J300000D01*\n").out,
            "X1039Y2039D02*\nG03*\n");
}

// A film draws in G01 and G74 until it states other modes, and moves by a block without a
// draw code until it states one; where the boards placed before it left other modes in
// force, the panel states the film's in or before the block that reads them.
TEST_F(Translate, StatesTheModesAFilmStartsInWhereTheBoardsBeforeLeftOthers) {
  struct row {
    const char* why;
    const char* before;  // the film of the board placed before
    const char* film;
    const char* panel;
  };
  const row rows[] = {
      {"lines after an arc", "X0Y0D02*\nG02X10000Y10000I10000J0D01*\n",
       "X0Y0D02*\nX10000Y0D01*\nX10000Y10000D01*\n",
       "X1000Y2000D02*\nG01*\nX2000Y2000D01*\nX2000Y3000D01*\n"},
      {"a draw by the draw code in force", "G03*\n", "X0Y0D01*\nX10000Y0*\n",
       "G01*\nX1000Y2000D01*\nX2000Y2000*\n"},
      {"single-quadrant arcs after multi-quadrant ones", "G75*\nG01*\n",
       "X0Y0D02*\nG02X10000Y-10000I0J10000D01*\nG03X20000Y0I10000J0D01*\n",
       "X1000Y2000D02*\nG74*\nG02X2000Y1000I0J1000D01*\nG03X3000Y2000I1000J0D01*\n"},
      {"both, each at the first block that reads it", "G75*\nG02*\n",
       "X0Y0D01*\nG02X10000Y-10000I0J10000D01*\n",
       "G01*\nX1000Y2000D01*\nG74*\nG02X2000Y1000I0J1000D01*\n"},
      {"a collapsed arc draws nothing: the next arc takes the statement", "G75*\nG01*\n",
       "X18410Y13271D02*\nG02X18419I9J118D01*\nX20000Y14000I100J0D01*\n",
       "X2841Y3327D02*\nG02*\nG74*\nX3000Y3400I10J0D01*\n"},
      {"a first draw code left to the reader, who moves by it", "X0Y0D02*\nX10000Y0D01*\n",
       "X0Y10000*\nX10000Y10000D01*\nX20000Y10000*\n",
       "X1000Y3000D02*\nX2000Y3000D01*\nX3000Y3000*\n"},
      {"the same after a flash", "X0Y0D03*\n", "X0Y10000*\n", "X1000Y3000D02*\n"},
      {"D02 on the first move only: the panel has D02 in force after it",
       "X0Y0D02*\nX5000Y0D01*\n", "X10000Y0*\nX20000Y0*\n",
       "X2000Y2000D02*\nX3000Y2000*\n"},
      // nothing to state
      {"the film states its own modes", "G75*\nG02*\n",
       "G01*\nX0Y0D01*\nG75*\nG02X10000Y0I5000J0D01*\n",
       "G01*\nX1000Y2000D01*\nG75*\nG02X2000Y2000I500J0D01*\n"},
      {"the board before left D02 in force", "X0Y0D01*\nX5000Y0D02*\n",
       "X10000Y0*\nX20000Y0*\n", "X2000Y2000*\nX3000Y2000*\n"},
      {"moves and flashes read no mode", "G02*\n", "X0Y0D02*\nX10000Y0D03*\nG01X0D01*\n",
       "X1000Y2000D02*\nX2000Y2000D03*\nG01X1000D01*\n"},
      {"a film that states its first draw code", "X0Y0D01*\n", "X0Y10000D02*\nX10000Y10000*\n",
       "X1000Y3000D02*\nX2000Y3000*\n"},
      {"the boards before left the modes a film starts in", "G75*\nG02*\nG74*\nG01*\n",
       "X0Y0D01*\nG02X10000Y-10000I0J10000D01*\n",
       "X1000Y2000D01*\nG02X2000Y1000I0J1000D01*\n"},
  };
  for (const row& r : rows) {
    // The panel's point starts at the board's origin: the rows are about the modes.
    draw_modes modes;
    modes.x = place_.panel_x_shift();
    modes.y = place_.panel_y_shift();
    run(r.before, &modes);
    translated t = run(r.film, &modes);
    EXPECT_EQ(t.out, r.panel) << r.why;
    EXPECT_EQ(t.err, "") << r.why;
  }
  // The panel's modes follow what was written: a third film after the one that stated G02.
  draw_modes modes;
  run("G75*\nG02*\n", &modes);
  run("X0Y0D01*\n", &modes);
  EXPECT_EQ(modes.interpolation, 1);
  EXPECT_EQ(modes.quadrant, 75);
  EXPECT_EQ(run("G02X10000Y-10000I0J10000D01*\n", &modes).out, "G74*\nG02X2000Y1000I0J1000D01*\n");
  EXPECT_EQ(modes.quadrant, 74);
  EXPECT_EQ(modes.draw_code, 1);
}

// A film starts at its origin: where a block reads a coordinate of it before the film states
// that coordinate, and the panel's current point is not the board's origin on the panel
// (1000,2000 here), a move there stands just before the block.
TEST_F(Translate, MovesToTheBoardsOriginWhereABlockReadsIt) {
  struct row {
    const char* why;
    const char* before;  // the film of the board placed before
    const char* film;
    const char* panel;
  };
  const char* elsewhere = "X0Y0D02*\nX5000Y5000D01*\n";  // leaves the panel at 1500,2500
  const row rows[] = {
      {"a draw from the origin with Y left out, then one with X left out", elsewhere,
       "D10*\nX10000D01*\nY5000*\n", "D12*\nX1000Y2000D02*\nX2000D01*\nY2500*\n"},
      {"a flash with Y left out", elsewhere, "X10000D03*\nY10000*\n",
       "X1000Y2000D02*\nX2000D03*\nY3000*\n"},
      {"a flash at the current point", elsewhere, "D03*\n", "X1000Y2000D02*\nD03*\n"},
      {"an arc from the origin", elsewhere, "G75*\nG03X10000Y0I5000J0D01*\n",
       "G75*\nX1000Y2000D02*\nG03X2000Y2000I500J0D01*\n"},
      {"a move with Y left out", elsewhere, "X10000D02*\nX20000Y10000D01*\n",
       "X1000Y2000D02*\nX2000D02*\nX3000Y3000D01*\n"},
      {"the move leaves D02 in force, as the board expects: no D02 on the block",
       "X0Y0D02*\nX5000Y5000D01*\n", "X10000*\nX20000D01*\n",
       "X1000Y2000D02*\nX2000*\nX3000D01*\n"},
      {"the modes a film starts in, stated after the move", "G03*\nX0Y0D02*\nX5000Y5000D01*\n",
       "X10000D01*\n", "X1000Y2000D02*\nG01*\nX2000D01*\n"},
      // nothing to state
      {"a board that moves first", elsewhere, "X10000Y10000D02*\nX20000D01*\n",
       "X2000Y3000D02*\nX3000D01*\n"},
      {"a flash with both coordinates", elsewhere, "X10000Y10000D03*\nX0D01*\n",
       "X2000Y3000D03*\nX1000D01*\n"},
      {"the panel at the board's origin already", "X0Y0D02*\n", "X10000D01*\n", "X2000D01*\n"},
      {"the coordinate read is the panel's already", "X5000Y0D02*\n",
       "X10000D02*\nX20000D01*\n", "X2000D02*\nX3000D01*\n"},
      {"blocks that read no point", elsewhere, "G01*\nD10*\nD02*\nX0Y0D02*\n",
       "G01*\nD12*\nD02*\nX1000Y2000D02*\n"},
  };
  for (const row& r : rows) {
    draw_modes modes;
    run(r.before, &modes);
    translated t = run(r.film, &modes);
    EXPECT_EQ(t.out, r.panel) << r.why;
    EXPECT_EQ(t.err, "") << r.why;
  }
  // The first placement on the panel starts at the panel's origin.
  draw_modes modes;
  EXPECT_EQ(run("X10000D01*\n", &modes).out, "X1000Y2000D02*\nX2000D01*\n");
  EXPECT_EQ(modes.x, 2000);
  EXPECT_EQ(modes.y, 2000);
  place_.xofs = place_.yofs = 0;
  draw_modes at_zero;
  EXPECT_EQ(run("X10000D01*\n", &at_zero).out, "X1000D01*\n");
}

// Unrecognized codes: two messages each, nothing written for the word, the walk goes on.
TEST_F(Translate, ReportsUnrecognizedCodes) {
  struct row {
    const char* block;
    const char* line;
    char code;
    const char* text;  // the block text in the second message
    int value;
  };
  const row rows[] = {
      {"G01 X100*", "G01X1010*\n", ' ', "G01 X100", 0},
      {"G01N10X0*", "G01X1000*\n", 'N', "G01N10X0", 10},
      {"x100*", "*\n", 'x', "x100", 100},
      {"G01X100\tY100*", "G01X1010Y2010*\n", '\t', "G01X100\tY100", 0},
      {"T5*", "*\n", 'T', "T5", 5},
      {"5X100*", "X1010*\n", '5', "5X100", 0},
  };
  for (const row& r : rows) {
    translated t = run(r.block);
    EXPECT_EQ(t.out, r.line) << r.block;
    std::string first = std::string("do_translate: unrecognized command code ") + r.code + "\n\n";
    ASSERT_EQ(t.err.substr(0, first.size()), first) << r.block;
    char tail[64];
    std::snprintf(tail, sizeof tail, " n=%d line=", r.value);
    std::string second = t.err.substr(first.size());
    std::string head = std::string("\tline=") + r.text + tail;
    EXPECT_EQ(second.substr(0, head.size()), head) << r.block;
    char code_hex[16];
    std::snprintf(code_hex, sizeof code_hex, " *cp=%x\n\n", static_cast<unsigned>(r.code));
    EXPECT_TRUE(std::regex_match(second.substr(head.size()),
                                 std::regex(std::string("[0-9a-f]+") + std::regex_replace(
                                     code_hex, std::regex(R"(\*)"), R"(\*)"))))
        << second;
  }
}

// A D-code of 10 or more that the film never defined, and coordinates that leave the
// signed 32-bit range once scaled and shifted.
TEST_F(Translate, RefusesUndefinedCodesAndOutOfRangeCoordinates) {
  struct row {
    int decimals;
    const char* block;
    const char* line;
    const char* err;
  };
  const row rows[] = {
      {4, "D15*", "*\n", "do_translate: undefined aperture D15\n"},
      {4, "G54D12X10*", "G54X1001*\n", "do_translate: undefined aperture D12\n"},
      {4, "D1000*", "*\n", "do_translate: undefined aperture D1000\n"},
      {4, "D4294967306*", "*\n", "do_translate: undefined aperture D4294967306\n"},
      {4, "D9*", "D09*\n", ""},
      // the eight digits of the films' 5.3, the offsets 1000 and 2000 added
      {3, "X99998999*", "X99999999*\n", ""},
      {3, "X99999000*", "*\n", "do_translate: coordinate out of range X99999000\n"},
      {3, "Y-100001999*", "Y-99999999*\n", ""},
      {3, "Y-100002000D01*", "D01*\n", "do_translate: coordinate out of range Y-100002000D01\n"},
      {3, "I99999999J-99999999*", "I99999999J-99999999*\n", ""},
      {3, "I100000000*", "*\n", "do_translate: coordinate out of range I100000000\n"},
      {3, "J-100000000*", "*\n", "do_translate: coordinate out of range J-100000000\n"},
      // 2^32 must not wrap to 0
      {3, "X4294967296*", "*\n", "do_translate: coordinate out of range X4294967296\n"},
      {4, "X999989990*", "X99999999*\n", ""},
      {4, "X999990000*", "*\n", "do_translate: coordinate out of range X999990000\n"},
      {1, "X21474837*", "*\n", "do_translate: coordinate out of range X21474837\n"},
      {6, "X99999999999999999999*", "*\n",
       "do_translate: coordinate out of range X99999999999999999999\n"},
  };
  for (const row& r : rows) {
    board_layer_.x_decimals = r.decimals;
    board_layer_.y_decimals = r.decimals;
    translated t = run(r.block);
    EXPECT_EQ(t.out, r.line) << r.block;
    EXPECT_EQ(t.err, r.err) << r.block;
  }
}

// The last layer polarity written is kept for film pass 2.
TEST_F(Translate, RemembersTheLastPolarityWritten) {
  struct row {
    const char* film;
    const char* polarity;  // null: none written
  };
  const row rows[] = {
      {"G01X0Y0D02*\n", nullptr},
      {"%LPC*%\nX0Y0D03*\n", "LPC"},
      {"%LPC*%\n%LPD*%\n", "LPD"},
      {"%LPD *%\n", "LPD "},
      {"%LPD*%\n%IPNEG*%\n", "LPD"},
  };
  for (const row& r : rows) {
    polarity_.reset();
    run(r.film);
    if (r.polarity) {
      ASSERT_TRUE(polarity_.has_value()) << r.film;
      EXPECT_EQ(*polarity_, r.polarity) << r.film;
    } else {
      EXPECT_FALSE(polarity_.has_value()) << r.film;
    }
  }
}

}  // namespace

// The end of a number token: digits, signs and points.
TEST(SkipNumber, StopsAtTheFirstOtherCharacter) {
  struct row {
    const char* text;
    int length;
  };
  const row rows[] = {{"123X", 3}, {"-1.5+2Y", 6}, {"X12", 0}, {"", 0}, {"12 3", 2}, {"007", 3}};
  for (const row& r : rows) EXPECT_EQ(skip_number(r.text) - r.text, r.length) << r.text;
}

namespace {

// A turned placement: 4 decimals, offsets 1000 and 2000, the D-code map of its own turn.
TEST_F(Translate, TurnsTheWordsOfATurnedPlacement) {
  board_layer_.turned_dcode_maps[0][10] = 31;  // D10 of a placement turned by 90
  struct row {
    int turns;
    const char* block;
    const char* line;
  };
  const row rows[] = {
      // X onto Y and Y onto -X, offsets added after the turn; written X, Y, I, J
      {1, "G01X12345Y-6780D01*", "G01X1678Y3234D01*\n"},
      {2, "G01X12345Y-6780D01*", "G01X-234Y2678D01*\n"},
      {3, "G01X12345Y-6780D01*", "G01X322Y766D01*\n"},
      {0, "G01X12345Y-6780D01*", "G01X2234Y1322D01*\n"},
      // a lone word lands on the other axis at 90 and 270 degrees
      {1, "X5000D02*", "Y2500D02*\n"},
      {1, "Y5000D02*", "X500D02*\n"},
      {2, "Y5000D02*", "Y1500D02*\n"},
      // multi-quadrant arcs: offsets turned with their signs, the direction kept
      {1, "G75*G03X100Y200I-150J250D01*", "G75*\nG03X980Y2010I-25J-15D01*\n"},
      {3, "G75*G02X100Y200I-150J250D01*", "G75*\nG02X1020Y1990I25J15D01*\n"},
      // single-quadrant arcs, as a film starts in: offsets turned without a sign
      {1, "G02X100Y200I1500J2500D01*", "G02X980Y2010I250J150D01*\n"},
      {2, "G74G03X100Y200I1500J2500D01*", "G74G03X990Y1980I150J250D01*\n"},
      // the turned placement's own D-codes
      {1, "D10*", "D31*\n"},
      // the words stay beside the codes they stood between
      {1, "G54D10X10000Y20000D03*", "G54D31X-1000Y3000D03*\n"},
  };
  for (const row& r : rows) {
    place_.quarter_turns = r.turns;
    translated t = run(r.block);
    EXPECT_EQ(t.out, r.line) << r.block << " by " << r.turns;
    EXPECT_EQ(t.err, "") << r.block << " by " << r.turns;
  }
}

// With a panel_format line every word lands on the panel's unit and decimals exactly, the
// offsets of 1000 and 2000 thousandths converted by the same rule, arcs collapsing at the
// panel's resolution, and the range the panel's digits can write.
TEST_F(Translate, WritesEveryWordInThePanelFormat) {
  struct row {
    const char* why;
    const char* unit;
    const char* digits;
    length_unit board_unit;
    int board_decimals;
    int turns;
    const char* film;
    const char* panel;
    const char* err;
  };
  const length_unit mm = length_unit::mm, inch = length_unit::inch;
  const row rows[] = {
      {"millimetres kept, offsets 25.4 and 50.8 mm", "mm", "4.6", mm, 6, 0,
       "X1000000Y-1000000I12345J-1D01*", "X26400000Y49800000I12345J-1D01*\n", ""},
      {"inches to millimetres, exact", "mm", "4.6", inch, 4, 0, "X12345Y-678D01*",
       "X56756300Y49077880D01*\n", ""},
      {"inches to millimetres, halves away from zero", "mm", "4.6", inch, 7, 0, "X25Y-25*",
       "X25400064Y50799936*\n", ""},
      {"inches rescaled without truncation", "inch", "2.6", inch, 4, 0, "X12345Y-678D01*",
       "X2234500Y1932200D01*\n", ""},
      {"millimetres to inches, nearest", "inch", "2.6", mm, 6, 0, "X1000000Y12700*",
       "X1039370Y2000500*\n", ""},
      {"millimetres to inches, halves away from zero", "inch", "2.6", mm, 7, 0, "X127Y-127*",
       "X1000001Y1999999*\n", ""},
      {"inch 5.3 given: today's coordinates", "inch", "5.3", mm, 6, 0, "X1000000*",
       "X1039*\n", ""},
      {"a turned placement", "mm", "4.6", mm, 6, 1, "G01X1000000Y-2000000D01*",
       "G01X27400000Y51800000D01*\n", ""},
      {"an arc that thousandths collapse is drawn in millimetres", "mm", "4.6", inch, 4, 0,
       "X18410Y13271D02*\nG02X18419I9J118*\n",
       "X72161400Y84508340D02*\nG02X72184260I22860J299720*\n", ""},
      {"an arc collapses at the panel's resolution", "inch", "2.6", inch, 7, 0,
       "X18410000Y13271000D02*\nG02X18410003I3J1000*\n", "X2841000Y3327100D02*\nG02*\n", ""},
      {"a millimetre panel drops the G70 of an inch board", "mm", "4.6", inch, 4, 0,
       "G70*\nG70G01X1*\n", "*\nG01X25402540*\n", ""},
      {"an inch panel keeps it", "inch", "2.6", inch, 4, 0, "G70*\n", "G70*\n", ""},
      {"the panel's digits bound a coordinate", "mm", "2.3", mm, 3, 0, "X74599*\nX74600*\n",
       "X99999*\n*\n", "do_translate: coordinate out of range X74600\n"},
      {"and a turned one", "mm", "2.3", mm, 3, 1, "Y-74600*\n", "*\n",
       "do_translate: coordinate out of range Y-74600\n"},
  };
  for (const row& r : rows) {
    const std::string* bad = nullptr;
    j_.format = *read_panel_format(r.unit, r.digits, &bad);
    place_.owner = &j_;
    place_.quarter_turns = r.turns;
    board_layer_.unit = r.board_unit;
    board_layer_.x_decimals = board_layer_.y_decimals = r.board_decimals;
    translated t = run(r.film);
    EXPECT_EQ(t.out, r.panel) << r.why;
    EXPECT_EQ(t.err, r.err) << r.why;
  }
}

// The move to a board's origin is written in the panel's unit, and refused beyond its digits.
TEST_F(Translate, MovesToTheBoardsOriginInThePanelFormat) {
  const std::string* bad = nullptr;
  j_.format = *read_panel_format("mm", "4.6", &bad);
  place_.owner = &j_;
  draw_modes modes;
  EXPECT_EQ(run("X10000D01*\n", &modes).out, "X25400000Y50800000D02*\nX50800000D01*\n");
  j_.format = *read_panel_format("mm", "2.3", &bad);
  place_.xofs = 4000 * nm_per_mil;  // 101.6 mm: beyond 2 integer digits
  draw_modes fresh;
  translated t = run("D03*\n", &fresh);
  EXPECT_EQ(t.err, "do_translate: coordinate out of range D03\n");
  EXPECT_EQ(t.out, "D03*\n");
}

TEST_F(Translate, RefusesATurnedCoordinateOutOfRange) {
  place_.quarter_turns = 1;
  place_.xofs = 99990000 * nm_per_mil;
  translated t = run("X10Y-10000000D01*");
  EXPECT_EQ(t.err, "do_translate: coordinate out of range X10Y-10000000D01\n");
  EXPECT_EQ(t.out.find("X-"), std::string::npos) << t.out;
}

}  // namespace
