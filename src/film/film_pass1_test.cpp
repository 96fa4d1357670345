// Film pass 1: aperture definitions, macro bodies, format and units of a board film.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "where_lines.h"
#include "film/film_passes.h"
#include "run/pass_context_of.h"
#include "base/log.h"
#include "film/aperture.h"
#include "gerber/block_reader.h"
#include "job/model.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

class FilmPass1 : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    macro_defs.clear();
    reset_param_mode();
    j_.jobdir = dir_.string();
    j_.set_output("panel");
  }
  void TearDown() override {
    reset_param_mode();
    scratch_test::TearDown();
  }

  // A board with one film per layer name ("top" in top.art, "bottom" in bottom.art).
  board& add_board(const std::string& name, const std::string& top,
                   const char* bottom = nullptr) {
    j_.boards.emplace_back(name);
    board& b = j_.boards.back();
    b.owner = &j_;
    b.add_layer("top", "top.art");
    write_file(name + "/top.art", top);
    if (bottom) {
      b.add_layer("bottom", "bottom.art");
      write_file(name + "/bottom.art", bottom);
    }
    return b;
  }

  // Runs the pass and returns what it printed on standard error.
  std::string pass1(board& b, const std::string& layer_name = "top") {
    testing::internal::CaptureStderr();
    film_pass1(pass_context_of(j_), placed_board_of(j_, b), layer_name);
    return without_where_lines(testing::internal::GetCapturedStderr());
  }

  std::string key(const board& b, const std::string& macro_name) const {
    return j_.jobdir + "/" + b.name + "/top.art." + macro_name;
  }
  panel_layer& panel(const std::string& name = "top") { return *j_.panel_board.find_layer(name); }
  int used_slots() {
    int used = 0;
    for (const aperture& a : panel().apertures) used += a.shape != shape_free;
    return used;
  }

  job j_;
};

// Standard apertures as the first three patterns read them.
TEST_F(FilmPass1, ReadsStandardApertures) {
  struct row {
    const char* film;
    int dcode;   // the definition looked at (the first of the film)
    int shape;
    float x_size;
    float y_size;
  };
  const row rows[] = {
      {"%ADD10C,0.0100*%\n", 10, shape_circle, 0.01f, 0},
      {"%ADD11C,0.0100X0.0050*%\n", 11, shape_circle, 0.01f, 0},  // hole below
      {"%ADD12R,0.0600X0.0400*%\n", 12, shape_rect, 0.06f, 0.04f},
      {"%ADD13O,0.0600X0.0400*%\n", 13, shape_obround, 0.06f, 0.04f},
      {"%ADD 14C, 0.25*%\n", 14, shape_circle, 0.25f, 0},  // blanks before numbers
      {"%ADD150C,1.5E-2*%\n", 150, shape_circle, 0.015f, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.film);
    j_.boards.clear();
    panel().apertures.fill(aperture());
    board& b = add_board("b", r.film);
    EXPECT_EQ(pass1(b), "");
    const aperture& slot = panel().apertures[r.dcode];
    EXPECT_EQ(slot.shape, r.shape);
    EXPECT_EQ(slot.x_size, r.x_size);
    EXPECT_EQ(slot.y_size, r.y_size);
    EXPECT_EQ(b.layers[0].dcode_map[r.dcode], r.dcode);
    EXPECT_EQ(used_slots(), 1);
  }
}

// Sizes written with a different number of zeros share a slot; a hole makes another
// aperture, a hole of 0 none.
TEST_F(FilmPass1, EqualSizesShareOneSlot) {
  board& b = add_board("b",
                       "G04 three spellings of one circle, a holed one, and a rectangle*\n"
                       "%ADD10C,0.0100*%\n%ADD11C,0.010*%\n%ADD12C,0.01X0.005*%\n"
                       "%ADD13R,0.0100X0.010*%\n%ADD14C,0.01X0*%\n%ADD15C,0.010X0.0050*%\n");
  EXPECT_EQ(pass1(b), "");
  const board_layer& l = b.layers[0];
  EXPECT_EQ(l.dcode_map[10], 10);
  EXPECT_EQ(l.dcode_map[11], 10);
  EXPECT_EQ(l.dcode_map[12], 12);
  EXPECT_EQ(l.dcode_map[13], 13);
  EXPECT_EQ(l.dcode_map[14], 10);
  EXPECT_EQ(l.dcode_map[15], 12);
  EXPECT_EQ(used_slots(), 3);
}

// Holes and polygons: every value of the definition is kept, and every value tells two
// apertures apart.
TEST_F(FilmPass1, ReadsHolesAndPolygons) {
  struct row {
    const char* film;
    int shape;
    float x_size, y_size, hole;
    int vertices;
    float rotation;
    float hole_y = 0;
  };
  const row rows[] = {
      {"%ADD10C,0.0600X0.0300*%\n", shape_circle, 0.06f, 0, 0.03f, 0, 0},
      {"%ADD10R,0.1X0.05X0.03*%\n", shape_rect, 0.1f, 0.05f, 0.03f, 0, 0},
      {"%ADD10O,0.1X0.05X0.03*%\n", shape_obround, 0.1f, 0.05f, 0.03f, 0, 0},
      {"%ADD10P,0.05X6*%\n", shape_polygon, 0.05f, 0, 0, 6, 0},
      {"%ADD10P,0.05X3.0X45*%\n", shape_polygon, 0.05f, 0, 0, 3, 45},
      {"%ADD10P,0.05X12X22.5X0.01*%\n", shape_polygon, 0.05f, 0, 0.01f, 12, 22.5f},
      // a second hole size makes the hole a rectangle, in every shape
      {"%ADD10C,0.06X0.03X0.01*%\n", shape_circle, 0.06f, 0, 0.03f, 0, 0, 0.01f},
      {"%ADD10R,0.1X0.05X0.03X0.02*%\n", shape_rect, 0.1f, 0.05f, 0.03f, 0, 0, 0.02f},
      {"%ADD10O,0.1X0.05X0.03X0.02 *%\n", shape_obround, 0.1f, 0.05f, 0.03f, 0, 0, 0.02f},
      {"%ADD10P,0.05X6X0X0.02X0.01*%\n", shape_polygon, 0.05f, 0, 0.02f, 6, 0, 0.01f},
      // "0X" is a zero and a separator, no hexadecimal number; no hole in either size is none
      {"%ADD10R,0X0.5*%\n", shape_rect, 0, 0.5f, 0, 0, 0},
      {"%ADD10C,0.06X0X0*%\n", shape_circle, 0.06f, 0, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.film);
    j_.boards.clear();
    panel().apertures.fill(aperture());
    board& b = add_board("b", r.film);
    EXPECT_EQ(pass1(b), "");
    const aperture& slot = panel().apertures[10];
    EXPECT_EQ(slot.shape, r.shape);
    EXPECT_EQ(slot.x_size, r.x_size);
    EXPECT_EQ(slot.y_size, r.y_size);
    EXPECT_EQ(slot.hole, r.hole);
    EXPECT_EQ(slot.vertices, r.vertices);
    EXPECT_EQ(slot.rotation, r.rotation);
    EXPECT_EQ(slot.hole_y, r.hole_y);
  }
  j_.boards.clear();
  panel().apertures.fill(aperture());
  board& b = add_board("b",
                       "%ADD10P,0.05X6*%\n%ADD11P,0.05X6X0*%\n%ADD12P,0.05X8*%\n"
                       "%ADD13P,0.05X6X30*%\n%ADD14P,0.05X6X0X0.02*%\n%ADD15C,0.05*%\n"
                       "%ADD16R,0.05X0.05X0.02*%\n%ADD17O,0.05X0.05X0.02*%\n"
                       "%ADD18R,0.05X0.05*%\n%ADD19R,0.05X0.05X0.02X0.02*%\n"
                       "%ADD20R,0.05X0.05X0.02X0.01*%\n%ADD21R,0.05X0.05X0.02X0.02*%\n");
  EXPECT_EQ(pass1(b), "");
  const int expected[] = {10, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 19};
  for (int n = 0; n < 12; ++n) EXPECT_EQ(b.layers[0].dcode_map[10 + n], expected[n]) << 10 + n;
}

// Macro apertures: the stored body, and the parameter list after the name's comma.
TEST_F(FilmPass1, MacroAperturesKeyOnNameAndParameters) {
  board& b = add_board("b",
                       "G04 one macro used with and without parameters*\n"
                       "%AMBOX*\n21,1,$1,$2,0,0,0*%\n"
                       "%ADD12BOX,0.5X0.3*%\n%ADD13BOX,*%\n%ADD14BOX*%\n"
                       "%ADD15BOX,0.5X0.4*%\n%ADD16BOX,0.5X0.3*%\n");
  EXPECT_EQ(pass1(b), "");
  const board_layer& l = b.layers[0];
  struct row {
    int dcode;
    int panel_dcode;
    const char* params;
  };
  const row rows[] = {{12, 12, "0.5X0.3"}, {13, 13, ""}, {14, 13, ""}, {15, 15, "0.5X0.4"},
                      {16, 12, "0.5X0.3"}};
  for (const row& r : rows) {
    EXPECT_EQ(l.dcode_map[r.dcode], r.panel_dcode) << "D" << r.dcode;
    const aperture& slot = panel().apertures[r.panel_dcode];
    EXPECT_EQ(slot.shape, shape_macro);
    EXPECT_EQ(slot.macro_key, key(b, "BOX"));
    EXPECT_EQ(slot.macro_params, r.params);
  }
  EXPECT_EQ(used_slots(), 3);
  EXPECT_EQ(macro_defs[key(b, "BOX")], "21,1,$1,$2,0,0,0*");
}

// The same macro name in two boards' films: two bodies under two keys, two slots.
TEST_F(FilmPass1, SameMacroNameInTwoBoardsGivesTwoSlots) {
  board& a = add_board("a", "%AMPAD*\n1,1,0.05,0,0*%\n%ADD10PAD*%\n");
  board& b = add_board("b", "%AMPAD*\n1,1,0.08,0,0*%\n%ADD10PAD*%\n");
  EXPECT_EQ(pass1(a), "");
  EXPECT_EQ(pass1(b), "");
  EXPECT_EQ(a.layers[0].dcode_map[10], 10);
  EXPECT_EQ(b.layers[0].dcode_map[10], 11);
  EXPECT_EQ(panel().apertures[10].macro_key, key(a, "PAD"));
  EXPECT_EQ(panel().apertures[11].macro_key, key(b, "PAD"));
  EXPECT_EQ(macro_defs[key(a, "PAD")], "1,1,0.05,0,0*");
  EXPECT_EQ(macro_defs[key(b, "PAD")], "1,1,0.08,0,0*");
}

// Macro bodies: every block up to the one closing the parameter, each with its "*".
TEST_F(FilmPass1, CollectsMacroBodies) {
  struct row {
    const char* film;
    const char* name;
    const char* body;
  };
  const row rows[] = {
      {"%AMOCT*\n5,1,8,0,0,0.1,22.5*%\n", "OCT", "5,1,8,0,0,0.1,22.5*"},
      {"%AMTWO*\n1,1,0.1,0,0*\n1,1,0.05,0.1,0*\n%\n", "TWO", "1,1,0.1,0,0*1,1,0.05,0.1,0*"},
      {"%AMTHREE*0 a comment*\n$3=$1X2*\n1,1,$3,0,0*%\n", "THREE", "0 a comment*$3=$1X2*1,1,$3,0,0*"},
      // the body is not looked at as statements of its own
      {"%AMODD*\nFSLAX26Y26*%\n", "ODD", "FSLAX26Y26*"},
      // the film ends inside the macro: the unfinished text still counts
      {"%AMCUT*\n1,1,0.1", "CUT", "1,1,0.1*"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.film);
    reset_param_mode();
    j_.boards.clear();
    board& b = add_board("b", r.film);
    EXPECT_EQ(pass1(b), "");
    EXPECT_EQ(macro_defs[key(b, r.name)], r.body);
    EXPECT_EQ(b.layers[0].x_decimals, 0);
  }
}

// An AM whose own block closes its parameter takes the next block, whatever it is.
TEST_F(FilmPass1, MacroClosedInItsOwnBlockTakesTheNextBlock) {
  board& b = add_board("b", "%AMSELF*%\n%ADD10C,0.01*%\n%ADD11C,0.02*%\n");
  EXPECT_EQ(pass1(b), "");
  EXPECT_EQ(macro_defs[key(b, "SELF")], "ADD10C,0.01*");
  EXPECT_EQ(panel().apertures[10].shape, shape_free);
  EXPECT_EQ(b.layers[0].dcode_map[11], 11);
}

// A film read after one that ended inside a parameter is read from its own start.
TEST_F(FilmPass1, StartsEachFilmOutsideAnyParameter) {
  board& a = add_board("a", "%ADD10C,0.01*%\n%ADD11C,0.02*\nX0Y0D03*\n");
  board& b = add_board("b", "%FSLAX24Y24*%\n%ADD12C,0.03*%\n");
  EXPECT_EQ(pass1(a), "");
  ASSERT_EQ(param_mode, PARAM_INSIDE);
  EXPECT_EQ(pass1(b), "");
  EXPECT_EQ(b.layers[0].x_decimals, 4);
  EXPECT_EQ(panel().apertures[12].shape, shape_circle);
}

// A millimetre film: sizes and holes in inches as 32-bit floats, vertices and rotation as
// read, macro bodies stored in inches under the film's key, the layer's units set.
TEST_F(FilmPass1, BringsMillimetreFilmsToInches) {
  board& b = add_board("b",
                       "G04 4.6 millimetre film*\n%FSLAX46Y46*%\n%MOMM*%\n"
                       "%AMRECT*0 a comment*21,1,$1,$2,0,0,0*1,1,0.254,1.27,0*%\n"
                       "%ADD10C,0.254000*%\n%ADD11R,2.540000X1.270000X0.500000*%\n"
                       "%ADD12P,1.524X6X30X0.3*%\n%ADD13RECT,1.5X1.0*%\n%ADD14C,0.010*%\n"
                       "%ADD16O,2.54X1.27X0.5X0.3*%\n");
  EXPECT_EQ(pass1(b), "");
  const board_layer& l = b.layers[0];
  EXPECT_EQ(l.unit, length_unit::mm);
  EXPECT_EQ(l.x_decimals, 6);
  const aperture* slot = panel().apertures.data();
  EXPECT_EQ(slot[10].x_size, mm_to_inches(0.254f));
  EXPECT_EQ(slot[11].x_size, mm_to_inches(2.54f));
  EXPECT_EQ(slot[11].y_size, mm_to_inches(1.27f));
  EXPECT_EQ(slot[11].hole, mm_to_inches(0.5f));
  EXPECT_EQ(slot[12].x_size, mm_to_inches(1.524f));
  EXPECT_EQ(slot[12].vertices, 6);
  EXPECT_EQ(slot[12].rotation, 30.0f);
  EXPECT_EQ(slot[12].hole, mm_to_inches(0.3f));
  EXPECT_EQ(slot[13].macro_params, "1.5X1.0");
  EXPECT_EQ(slot[16].hole, mm_to_inches(0.5f));
  EXPECT_EQ(slot[16].hole_y, mm_to_inches(0.3f));
  EXPECT_EQ(macro_defs[key(b, "RECT")],
            "0 a comment*21,1,$1x0.03937007874,$2x0.03937007874,0,0,0*1,1,0.01,0.05,0*");
  // 0.010 mm is another circle than the inch film's 0.010 in
  board& c = add_board("c", "%ADD10C,0.010*%\n");
  EXPECT_EQ(pass1(c), "");
  EXPECT_EQ(c.layers[0].unit, length_unit::inch);
  EXPECT_EQ(c.layers[0].dcode_map[10], 15);
  EXPECT_EQ(slot[15].x_size, 0.01f);
  EXPECT_NE(slot[14].x_size, 0.01f);
  // A millimetre circle of 0.254 mm is the inch circle of 0.01 in exactly when the floats are.
  EXPECT_EQ(b.layers[0].dcode_map[10] == 15, mm_to_inches(0.254f) == 0.01f);
}

// A layer read again from a film without units statement is in inches again.
TEST_F(FilmPass1, UnitsComeFromTheFilmReadLast) {
  board& b = add_board("b", "%MOMM*%\n");
  EXPECT_EQ(pass1(b), "");
  EXPECT_EQ(b.layers[0].unit, length_unit::mm);
  write_file("b/top.art", "%FSLAX24Y24*%\n");
  EXPECT_EQ(pass1(b), "");
  EXPECT_EQ(b.layers[0].unit, length_unit::inch);
}

// The last digit of each FS number is the count of decimals.
TEST_F(FilmPass1, FormatStatementGivesDecimals) {
  struct row {
    const char* film;
    int x_decimals;
    int y_decimals;
  };
  const row rows[] = {
      {"%FSLAX24Y24*%\n", 4, 4},
      {"%FSLAX35Y35*%\n", 5, 5},
      {"%FSLAX23Y23*%\n", 3, 3},
      {"%FSLAX26Y25*%\n", 6, 5},
      {"%FSLAX24Y24*MOIN*%\n", 4, 4},  // format and units in one parameter
      {"%MOIN*FSLAX46Y46*%\n", 6, 6},
      {"G04 no format statement*\nX100Y100D02*\n", 7, 7},  // earlier values kept
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.film);
    j_.boards.clear();
    board& b = add_board("b", r.film);
    b.layers[0].x_decimals = 7;
    b.layers[0].y_decimals = 7;
    EXPECT_EQ(pass1(b), "");
    EXPECT_EQ(b.layers[0].x_decimals, r.x_decimals);
    EXPECT_EQ(b.layers[0].y_decimals, r.y_decimals);
  }
}

// Blocks outside a parameter and lower-case parameters record nothing and report nothing.
TEST_F(FilmPass1, IgnoresDataBlocksAndLowerCaseParameters) {
  board& b = add_board("b",
                       "G04 statements that look like definitions but are not*\n"
                       "ADD10C,0.01*\nFSLAX26Y26*\nMOMM*\n"
                       "%add11c,0.01*%\n%am12*1,1,0.1,0,0*%\n%fsLAX26Y26*%\n%momm*%\n"
                       "%LPC*%\n%IPPOS*%\n");
  EXPECT_EQ(pass1(b), "");
  EXPECT_EQ(used_slots(), 0);
  EXPECT_TRUE(macro_defs.empty());
  EXPECT_EQ(b.layers[0].x_decimals, 0);
}

// With tracing on, an ignored parameter is traced with its flags in hexadecimal.
TEST_F(FilmPass1, TracesIgnoredParameters) {
  set_tracing(1);
  board& b = add_board("b", "%add11c,0.01*%\n%IPPOS*LNtop*%\n");
  std::string err = pass1(b);
  EXPECT_NE(err.find("ignoring c=e add11c,0.01\n"), std::string::npos) << err;
  EXPECT_NE(err.find("ignoring c=6 IPPOS\n"), std::string::npos) << err;
  EXPECT_NE(err.find("ignoring c=a LNtop\n"), std::string::npos) << err;
}

// Every refused definition, format or units statement, with the order in which an ADD
// is checked: patterns, D-code range, undefined macro, full table.
TEST_F(FilmPass1, ReportsRefusedStatements) {
  struct row {
    const char* film;
    const char* expected;
  };
  const row rows[] = {
      {"%ADDX*%\n", "unrecognized apperture definition ADDX\n"},
      {"%ADD*%\n", "unrecognized apperture definition ADD\n"},
      {"%ADD10*%\n", "unrecognized apperture definition ADD10\n"},
      {"%ADD5C,0.01*%\n", "film_pass1: D-code out of range ADD5C,0.01\n"},
      {"%ADD1000C,0.01*%\n", "film_pass1: D-code out of range ADD1000C,0.01\n"},
      {"%ADD-12C,0.01*%\n", "film_pass1: D-code out of range ADD-12C,0.01\n"},
      // 2^32 + 12 must not wrap to D12
      {"%ADD4294967308C,0.01*%\n", "film_pass1: D-code out of range ADD4294967308C,0.01\n"},
      // range comes before the undefined macro
      {"%ADD9NOSUCH*%\n", "film_pass1: D-code out of range ADD9NOSUCH\n"},
      {"%ADD11R,0.06*%\n", "unrecognized apperture definition ADD11R,0.06\n"},
      {"%ADD12O,0.06*%\n", "unrecognized apperture definition ADD12O,0.06\n"},
      {"%ADD13P,0.5*%\n", "film_pass1: undefined aperture macro ADD13P,0.5\n"},
      // polygons of 3 to 12 whole vertices; holes of no negative size
      {"%ADD13P,0.5X2*%\n", "unrecognized apperture definition ADD13P,0.5X2\n"},
      {"%ADD13P,0.5X13*%\n", "unrecognized apperture definition ADD13P,0.5X13\n"},
      {"%ADD13P,0.5X6.5*%\n", "unrecognized apperture definition ADD13P,0.5X6.5\n"},
      {"%ADD13P,0.5X-6*%\n", "unrecognized apperture definition ADD13P,0.5X-6\n"},
      {"%ADD13P,0.5X6Xnan*%\n", "unrecognized apperture definition ADD13P,0.5X6Xnan\n"},
      {"%ADD13C,0.5X-0.1*%\n", "unrecognized apperture definition ADD13C,0.5X-0.1\n"},
      {"%ADD13R,0.5X0.5Xinf*%\n", "unrecognized apperture definition ADD13R,0.5X0.5Xinf\n"},
      // a rectangular hole needs both sizes; nothing but blanks may follow the values
      {"%ADD13C,0.5X0.1X0*%\n", "unrecognized apperture definition ADD13C,0.5X0.1X0\n"},
      {"%ADD13C,0.5X0X0.1*%\n", "unrecognized apperture definition ADD13C,0.5X0X0.1\n"},
      {"%ADD13O,0.5X0.4X0.1X-0.1*%\n",
       "unrecognized apperture definition ADD13O,0.5X0.4X0.1X-0.1\n"},
      {"%ADD13C,0.06Xbig*%\n", "unrecognized apperture definition ADD13C,0.06Xbig\n"},
      {"%ADD13C,0.0600X0.0400Z*%\n", "unrecognized apperture definition ADD13C,0.0600X0.0400Z\n"},
      {"%ADD13R,0.5X0.5X0.1X0.1X0.1*%\n",
       "unrecognized apperture definition ADD13R,0.5X0.5X0.1X0.1X0.1\n"},
      {"%ADD13P,0.5X6X0X0.1X0.1X0.1*%\n",
       "unrecognized apperture definition ADD13P,0.5X6X0X0.1X0.1X0.1\n"},
      {"%ADD13P,0.5X3*%\n%ADD14P,0.5X12X0X0.1*%\n", ""},
      {"%ADD14C*%\n", "film_pass1: undefined aperture macro ADD14C\n"},
      {"%ADD15BOX*%\n%AMBOX*1,1,0.1,0,0*%\n", "film_pass1: undefined aperture macro ADD15BOX\n"},
      {"%AMBOX*1,1,0.1,0,0*%\n%ADD16BXO*%\n", "film_pass1: undefined aperture macro ADD16BXO\n"},
      // a macro named like a shape letter makes the one-size form valid
      {"%AMR*21,1,$1,$1,0,0,0*%\n%ADD11R,0.06*%\n", ""},
      // the format statements of older CAD tools; a field twice, digits missing, or a
      // letter that no format statement has is no format statement
      {"%FSTAX24Y24*%\n", ""},
      {"%FSAX35Y35*MOIN*%\n", ""},
      {"%FSDAX24Y24*%\n", ""},
      {"%FSLAN2X34Y34*%\n", ""},
      {"%FSLAX34Y34N2G2D2M2*%\n", ""},
      {"%FSTAX34Y34N2N2*%\n", "unrecognized format statement FSTAX34Y34N2N2\n"},
      {"%FSTAX34*%\n", "unrecognized format statement FSTAX34\n"},
      {"%FSTAX3Y34*%\n", "unrecognized format statement FSTAX3Y34\n"},
      {"%FSTAX34Y34Z2*%\n", "unrecognized format statement FSTAX34Y34Z2\n"},
      {"%FSTIX24Y24*%\n", "unrecognized format statement FSTIX24Y24\n"},
      // blanks inside a definition, around numbers and separators; a one-size rectangle
      // or obround is no undefined macro
      {"%ADD73R, 1.5000 X10.0000*%\n%ADD74C ,0.5*%\n%ADD75O,1 X 2 X 0.5*%\n", ""},
      {"%ADD74C,1 2*%\n", "unrecognized apperture definition ADD74C,1 2\n"},
      // macro names with blanks, up to the comma of the definition
      {"%AMVB_Custom_Fiducial Angle 1.5 Copper BotRight*1,1,$1,0,0*%\n"
       "%ADD10VB_Custom_Fiducial Angle 1.5 Copper BotRight,0.5*%\n"
       "%ADD11VB_Custom_Fiducial Angle 1.5 Copper BotRight*%\n",
       ""},
      {"%AMVB Fid*1,1,$1,0,0*%\n%ADD10VB,0.5*%\n", "film_pass1: undefined aperture macro ADD10VB,0.5\n"},
      // G71 at the head of a film is its units statement, after other units it is none
      {"G71*\n%ADD10C,0.25*%\n%MOMM*%\n", ""},
      {"G70*\n%ADD10C,0.25*%\n%MOMM*%\n", "film_pass1: unsupported units MOMM\n"},
      {"%MOIN*%\nG71*\n%ADD10C,0.25*%\n%MOMM*%\n", "film_pass1: unsupported units MOMM\n"},
      {"%FSLIX24Y24*%\n", "unrecognized format statement FSLIX24Y24\n"},
      {"%FSLAX24*%\n", "unrecognized format statement FSLAX24\n"},
      {"%MOmm*%\n", "film_pass1: unsupported units MOmm\n"},
      {"%MOIN *%\n", "film_pass1: unsupported units MOIN \n"},
      {"%FSLAX24Y24*MOMM *%\n", "film_pass1: unsupported units MOMM \n"},
      {"%MO*%\n", "film_pass1: unsupported units MO\n"},
      {"%MOIN*%\n", ""},
      {"%MOMM*%\n", ""},
      {"%FSLAX24Y24*MOMM*%\n", ""},
      // units that change after a definition, which was read in the units before
      {"%ADD10C,0.25*%\n%MOMM*%\n", "film_pass1: unsupported units MOMM\n"},
      {"%AMBOX*21,1,1,1,0,0,0*%\n%MOMM*%\n", "film_pass1: unsupported units MOMM\n"},
      {"%MOMM*%\n%ADD10C,0.25*%\n%MOIN*%\n", "film_pass1: unsupported units MOIN\n"},
      {"%ADD10C,0.25*%\n%MOIN*%\n", ""},
      {"%MOMM*%\n%ADD10C,0.25*%\n%MOMM*%\n", ""},
      {"%MOMM*%\n%MOIN*%\n%ADD10C,0.25*%\n", ""},
      // millimetre macros that the conversion to inches cannot read
      {"%MOMM*%\n%AMODD*3,1,0.5,0,0*%\n", "film_pass1: can't convert macro ODD to inches\n"},
      {"%MOMM*%\n%AMOUT*4,1,$1,0,0,1,1,0*%\n", "film_pass1: can't convert macro OUT to inches\n"},
      {"%MOMM*%\n%AMOUT*4,1,$1,0,0,1,1,0*%\n%ADD10OUT,3*%\n",
       "film_pass1: can't convert macro OUT to inches\n"
       "film_pass1: undefined aperture macro ADD10OUT,3\n"},
      {"%AMODD*3,1,0.5,0,0*%\n", ""},
      // image statements that would change the board's image; their identities pass
      {"%IPNEG*%\n", "film_pass1: unsupported image statement IPNEG\n"},
      {"%FSLAX24Y24*OFA0.1B0*%\n", "film_pass1: unsupported image statement OFA0.1B0\n"},
      {"%SRX2Y2I1.0J1.0*%\n", "film_pass1: unsupported image statement SRX2Y2I1.0J1.0\n"},
      {"%IR0*IPPOS*OFA0.0000B0.0000*MIA0B0*SFA1B1*ASAXBY*SRX1Y1*LMN*LR0*LS1*%\n%SR*%\n", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.film);
    j_.boards.clear();
    macro_defs.clear();
    panel().apertures.fill(aperture());
    board& b = add_board("b", r.film);
    EXPECT_EQ(pass1(b), r.expected);
  }
}

// With errors not fatal the pass goes on after a refused definition.
TEST_F(FilmPass1, GoesOnAfterARefusedDefinition) {
  board& b = add_board("b", "%ADD10P,0.5X2*%\n%ADD11C,0.02*%\n%FSLIX24Y24*%\n%ADD12C,0.03*%\n");
  EXPECT_EQ(pass1(b),
            "unrecognized apperture definition ADD10P,0.5X2\n"
            "unrecognized format statement FSLIX24Y24\n");
  EXPECT_EQ(panel().apertures[10].shape, shape_free);
  EXPECT_EQ(b.layers[0].dcode_map[10], 0);
  EXPECT_EQ(b.layers[0].dcode_map[11], 11);
  EXPECT_EQ(b.layers[0].dcode_map[12], 12);
}

// A full panel layer refuses a new aperture, but the D-code range and the undefined
// macro are reported first, and an aperture already present still maps.
TEST_F(FilmPass1, FullTableIsReportedLast) {
  std::string film = "G04 990 distinct circles fill the panel layer*\n";
  for (int n = first_panel_dcode; n < aperture_slots; ++n)
    film += "%ADD" + std::to_string(n) + "C," + std::to_string(n / 1000.0) + "*%\n";
  board& a = add_board("a", film);
  ASSERT_EQ(pass1(a), "");
  ASSERT_EQ(used_slots(), 990);

  struct row {
    const char* film;
    const char* expected;
    int dcode;
    int panel_dcode;  // 0: not mapped
  };
  const row rows[] = {
      {"%ADD10C,5.0*%\n", "film_pass1: too many apertures ADD10C,5.0\n", 10, 0},
      {"%AMBOX*1,1,0.1,0,0*%\n%ADD11BOX*%\n", "film_pass1: too many apertures ADD11BOX\n", 11, 0},
      {"%ADD12NOSUCH*%\n", "film_pass1: undefined aperture macro ADD12NOSUCH\n", 12, 0},
      {"%ADD5C,5.0*%\n", "film_pass1: D-code out of range ADD5C,5.0\n", 5, 0},
      {"%ADD13C,0.500*%\n", "", 13, 500},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.film);
    board& b = add_board("b" + std::to_string(j_.boards.size()), r.film);
    EXPECT_EQ(pass1(b), r.expected);
    EXPECT_EQ(b.layers[0].dcode_map[r.dcode], r.panel_dcode);
    EXPECT_EQ(used_slots(), 990);
  }
}

// A board read once per placement keeps its map and adds no slot the second time.
TEST_F(FilmPass1, SecondPlacementAddsNoSlot) {
  board& a = add_board("a", "%ADD10C,0.01*%\n%ADD11C,0.02*%\n");
  board& b = add_board("b", "%FSLAX25Y25*%\n%AMM*1,1,0.1,0,0*%\n%ADD10C,0.02*%\n"
                            "%ADD11M*%\n%ADD12C,0.03*%\n");
  EXPECT_EQ(pass1(a), "");
  EXPECT_EQ(pass1(b), "");
  const std::array<int, aperture_slots> first_map = b.layers[0].dcode_map;
  const int first_used = used_slots();
  EXPECT_EQ(first_map[10], 11);
  EXPECT_EQ(first_map[11], 12);  // own 11 taken: lowest free
  EXPECT_EQ(first_map[12], 13);      // own 12 now taken
  EXPECT_EQ(pass1(b), "");
  EXPECT_EQ(b.layers[0].dcode_map, first_map);
  EXPECT_EQ(used_slots(), first_used);
  EXPECT_EQ(b.layers[0].x_decimals, 5);
}

// Top and bottom have their own panel tables: one aperture, two numbers.
TEST_F(FilmPass1, TopAndBottomNumberIndependently) {
  board& a = add_board("a", "%ADD10C,0.01*%\n", "%ADD11C,0.03*%\n");
  board& b = add_board("b", "%ADD10C,0.02*%\n", "%ADD10C,0.02*%\n");
  for (const char* name : {"top", "bottom"}) {
    EXPECT_EQ(pass1(a, name), "");
    EXPECT_EQ(pass1(b, name), "");
  }
  EXPECT_EQ(b.find_layer("top")->dcode_map[10], 11);
  EXPECT_EQ(b.find_layer("bottom")->dcode_map[10], 10);
  EXPECT_EQ(panel("top").apertures[10].x_size, 0.01f);
  EXPECT_EQ(panel("bottom").apertures[10].x_size, 0.02f);
  EXPECT_EQ(panel("bottom").apertures[11].x_size, 0.03f);
}

// A board without the layer records nothing; a missing film is reported.
TEST_F(FilmPass1, MissingLayerOrFilm) {
  board& a = add_board("a", "%ADD10C,0.01*%\n");
  EXPECT_EQ(pass1(a, "bottom"), "");
  EXPECT_EQ(used_slots(), 0);
  fs::remove(dir_ / "a" / "top.art");
  EXPECT_EQ(pass1(a, "top"), "film_pass1: can't open " + j_.jobdir +
                                 "/a/top.art\nreason: No such file or directory\n");
}

}  // namespace
