// Film pass 2: header, macros, aperture list and placements of a panel film.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/log.h"
#include "film/film_passes.h"
#include "run/pass_context_of.h"
#include "lengths/panel_format.h"
#include "film/aperture.h"
#include "gerber/block_reader.h"
#include "job/model.h"
#include "paths/output_file.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

const std::string header =
    "%FSLAX53Y53*MOIN*%\n"
    "%IR0*IPPOS*OFA0.00000B0.00000*MIA0B0*SFA1.00000B1.00000*%\n";

class FilmPass2 : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    macro_defs.clear();
    reset_param_mode();
    fs::create_directories(dir_ / "panel");
    j_.jobdir = dir_.string();
    j_.set_output("panel");
  }
  void TearDown() override {
    discard_outputs();
    reset_param_mode();
    scratch_test::TearDown();
  }

  // A board with the films given, by layer name ("top" in top.art, "bottom" in bottom.art).
  board& add_board(const std::string& name,
                   const std::vector<std::pair<std::string, std::string>>& films) {
    j_.boards.emplace_back(name);
    board& b = j_.boards.back();
    b.owner = &j_;
    fs::create_directories(dir_ / name);
    for (const auto& [layer_name, text] : films) {
      std::string file = layer_name + ".art";
      b.add_layer(layer_name, file);
      write_file(name + "/" + file, text);
    }
    return b;
  }
  void add_place(board& b, int xofs, int yofs, int extra = 0) {
    j_.places.emplace_back(static_cast<int>(j_.places.size()) + 1);
    place& p = j_.places.back();
    p.owner = &j_;
    p.board = &b;
    p.xofs = xofs * nm_per_mil;  // thousandths, as the place line's plain numbers
    p.yofs = yofs * nm_per_mil;
    p.extra = extra;
  }

  // Both passes for one film layer, as the assembly runs them; the panel film's text.
  std::string merge(const std::string& layer_name) {
    testing::internal::CaptureStderr();
    for (place& p : j_.places) film_pass1(pass_context_of(j_), placed_board_of(j_, *p.board), layer_name);
    film_pass2(pass_context_of(j_), layer_name);
    bool committed = commit_outputs();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_TRUE(committed);
    return file_text(dir_ / "panel" / (layer_name + ".gbr"));
  }
  std::string path(const std::string& board_name, const std::string& layer_name) const {
    return j_.jobdir + "/" + board_name + "/" + layer_name + ".art";
  }

  job j_;
};

TEST_F(FilmPass2, NoPlacementsGiveHeaderAndEnd) {
  add_board("unplaced", {{"top", "%ADD10C,0.01*%\nX0Y0D03*\n"}});
  EXPECT_EQ(merge("top"), header + "M02*\n");
  EXPECT_EQ(merge("bottom"), header + "M02*\n");
}

// A board with only a top film is merged into top.gbr and left out of bottom.gbr.
TEST_F(FilmPass2, BoardWithoutTheLayerIsLeftOut) {
  board& a = add_board("a", {{"top", "%ADD10C,0.01*%\nX10Y20D03*\n"}});
  board& b = add_board("b", {{"top", "%ADD10C,0.02*%\nX30Y40D03*\n"},
                             {"bottom", "%ADD10C,0.03*%\nX50Y60D03*\n"}});
  add_place(a, 100, 200, 7);
  add_place(b, 300, 400);
  EXPECT_EQ(merge("top"), header +
                              "%ADD10C,0.010*%\n"
                              "%ADD11C,0.020*%\n"
                              "G04 merging " + path("a", "top") + " at 100,200 *\n"
                              "X110Y220D03*\n"
                              "G04 merging " + path("b", "top") + " at 300,400 *\n"
                              "X330Y440D03*\n"
                              "M02*\n");
  EXPECT_EQ(merge("bottom"), header +
                                 "%ADD10C,0.030*%\n"
                                 "G04 merging " + path("b", "bottom") + " at 300,400 *\n"
                                 "X350Y460D03*\n"
                                 "M02*\n");
}

// Macros stand before the definitions, both in ascending panel D-code order, whatever
// the order of the board's definitions; sizes come out with three decimals.
TEST_F(FilmPass2, WritesApertureListInDcodeOrder) {
  board& a = add_board("a", {{"top",
                              "G04 definitions out of order, a macro with and without parameters*\n"
                              "%FSLAX24Y24*MOIN*%\n"
                              "%AMRND*\n1,1,$1,0,0*\n1,0,0.001,0,0*%\n"
                              "%ADD150O,0.0625X0.125*%\n"
                              "%ADD17RND,0.05*%\n"
                              "%ADD12C,0.0005*%\n"
                              "%ADD11R,0.06X0.04*%\n"
                              "%ADD13RND*%\n"
                              "%ADD10C,0.0100*%\n"
                              "G54D150*X10000Y0D03*\n"}});
  add_place(a, 0, 0);
  const std::string body = "1,1,$1,0,0*1,0,0.001,0,0*%\n";
  EXPECT_EQ(merge("top"), header +
                              "%AMMACRO13*\n" + body +
                              "%AMMACRO17*\n" + body +
                              "%ADD10C,0.010*%\n"
                              "%ADD11R,0.060X0.040*%\n"
                              "%ADD12C,0.001*%\n"
                              "%ADD13MACRO13*%\n"
                              "%ADD17MACRO17,0.05*%\n"
                              "%ADD150O,0.062X0.125*%\n"
                              "G04 merging " + path("a", "top") + " at 0,0 *\n"
                              "G54D150*\n"
                              "X1000Y0D03*\n"
                              "M02*\n");
}

// Two macro slots whose keys hold the same body: two definitions, two names.
TEST_F(FilmPass2, EqualMacroBodiesKeepTheirOwnNames) {
  const std::string film = "%AMBOX*\n21,1,0.05,0.05,0,0,0*%\n%ADD10BOX*%\nD10*X0Y0D03*\n";
  board& a = add_board("a", {{"top", film}});
  board& b = add_board("b", {{"top", film}});
  add_place(a, 0, 0);
  add_place(b, 500, 0);
  add_place(a, 0, 500);
  EXPECT_EQ(merge("top"), header +
                              "%AMMACRO10*\n21,1,0.05,0.05,0,0,0*%\n"
                              "%AMMACRO11*\n21,1,0.05,0.05,0,0,0*%\n"
                              "%ADD10MACRO10*%\n"
                              "%ADD11MACRO11*%\n"
                              "G04 merging " + path("a", "top") + " at 0,0 *\n"
                              "D10*\nX0Y0D03*\n"
                              "G04 merging " + path("b", "top") + " at 500,0 *\n"
                              "D11*\nX500Y0D03*\n"
                              "G04 merging " + path("a", "top") + " at 0,500 *\n"
                              "D10*\nX0Y500D03*\n"
                              "M02*\n");
}

// A board left in clear polarity must not erase the next placement: the panel goes back
// to dark once after the next placement's comment line, and only when it has to.
TEST_F(FilmPass2, ResetsPolarityBetweenPlacements) {
  struct row {
    const char* name;
    const char* first;   // film of the first board
    const char* second;  // film of the second board, placed twice after the first
    const char* expected;  // the panel film after its header, with @ for the G04 lines
  };
  const row rows[] = {
      {"ends clear", "%LPC*%\nX1Y1D03*\n", "X2Y2D03*\n",
       "@%LPC*%\nX1Y1D03*\n@%LPD*%\nX2Y2D03*\n@X2Y2D03*\n"},
      {"ends with a blank after LPD", "%LPD *%\n", "X2Y2D03*\n",
       "@%LPD *%\n@%LPD*%\nX2Y2D03*\n@X2Y2D03*\n"},
      {"back to dark by itself", "%LPC*%\nX1Y1D03*\n%LPD*%\n", "X2Y2D03*\n",
       "@%LPC*%\nX1Y1D03*\n%LPD*%\n@X2Y2D03*\n@X2Y2D03*\n"},
      {"never clear", "X1Y1D03*\n", "X2Y2D03*\n", "@X1Y1D03*\n@X2Y2D03*\n@X2Y2D03*\n"},
      {"next board states its own", "%LPC*%\n", "%LPC*%\nX2Y2D03*\n",
       "@%LPC*%\n@%LPD*%\n%LPC*%\nX2Y2D03*\n@%LPD*%\n%LPC*%\nX2Y2D03*\n"},
      {"last board ends clear", "X1Y1D03*\n", "X2Y2D03*\n%LPC*%\n",
       "@X1Y1D03*\n@X2Y2D03*\n%LPC*%\n@%LPD*%\nX2Y2D03*\n%LPC*%\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    j_.boards.clear();
    j_.places.clear();
    board& a = add_board("a", {{"top", r.first}});
    board& b = add_board("b", {{"top", r.second}});
    add_place(a, 0, 0);
    add_place(b, 0, 0);
    add_place(b, 0, 0);
    std::string expected;
    int seen = 0;
    for (const char* c = r.expected; *c; ++c) {
      if (*c == '@')
        expected += "G04 merging " + path(seen++ == 0 ? "a" : "b", "top") + " at 0,0 *\n";
      else
        expected += *c;
    }
    EXPECT_EQ(merge("top"), header + expected + "M02*\n");
  }
}

// The polarity state starts empty for each panel film.
TEST_F(FilmPass2, PolarityStartsDarkInEachFilm) {
  board& a = add_board("a", {{"top", "X1Y1D03*\n%LPC*%\n"}, {"bottom", "X1Y1D03*\n"}});
  add_place(a, 0, 0);
  merge("top");
  EXPECT_EQ(merge("bottom"),
            header + "G04 merging " + path("a", "bottom") + " at 0,0 *\nX1Y1D03*\nM02*\n");
}

// Holes and polygons: every value written, sizes with three decimals, a polygon's rotation as
// short as it reads back, never in exponent form, and written whenever a hole follows it.
TEST_F(FilmPass2, WritesHolesAndPolygons) {
  board& a = add_board("a", {{"top",
                              "G04 holed pads and polygons*\n"
                              "%ADD10C,0.0600X0.0300*%\n"
                              "%ADD11R,0.1000X0.0500X0.0300*%\n"
                              "%ADD12O,0.1X0.05X0.02*%\n"
                              "%ADD13P,0.0500X6*%\n"
                              "%ADD14P,0.05X8X22.5*%\n"
                              "%ADD15P,0.05X3X0X0.010*%\n"
                              "%ADD16P,0.05X3X-0.0X0.010*%\n"
                              "%ADD17C,0.0600X0*%\n"
                              "%ADD18P,0.05X12X-30.25X0.0125*%\n"
                              "%ADD19C,0.0600X0.0300X0.0200*%\n"
                              "%ADD20R,0.1X0.05X0.03X0.02*%\n"
                              "%ADD21P,0.05X6X0X0.02X0.0150*%\n"
                              "%ADD22P,0.05X6X0.00001*%\n"
                              "%ADD23P,0.05X6X1E6*%\n"
                              "D10*X0Y0D03*\n"}});
  add_place(a, 0, 0);
  EXPECT_EQ(merge("top"), header +
                              "%ADD10C,0.060X0.030*%\n"
                              "%ADD11R,0.100X0.050X0.030*%\n"
                              "%ADD12O,0.100X0.050X0.020*%\n"
                              "%ADD13P,0.050X6*%\n"
                              "%ADD14P,0.050X8X22.5*%\n"
                              "%ADD15P,0.050X3X0X0.010*%\n"
                              "%ADD17C,0.060*%\n"
                              "%ADD18P,0.050X12X-30.25X0.013*%\n"
                              "%ADD19C,0.060X0.030X0.020*%\n"
                              "%ADD20R,0.100X0.050X0.030X0.020*%\n"
                              "%ADD21P,0.050X6X0X0.020X0.015*%\n"
                              "%ADD22P,0.050X6X0.00001*%\n"
                              "%ADD23P,0.050X6X1000000*%\n"
                              "G04 merging " + path("a", "top") + " at 0,0 *\n"
                              "D10*\nX0Y0D03*\n"
                              "M02*\n");
  EXPECT_EQ(a.layers[0].dcode_map[16], 15);  // -0 and 0 are one rotation
}

// A board film that ends inside a parameter does not change how the next one is copied.
TEST_F(FilmPass2, EachPlacementIsReadFromOutsideAnyParameter) {
  board& a = add_board("a", {{"top", "%ADD10C,0.01*%\nD10*\nX1Y1D03*\n%INboard a*\n"}});
  board& b = add_board("b", {{"top", "%ADD10C,0.02*%\nD10*\nX2Y2D03*\n"}});
  add_place(a, 0, 0);
  add_place(b, 0, 0);
  EXPECT_EQ(merge("top"), header +
                              "%ADD10C,0.010*%\n"
                              "%ADD11C,0.020*%\n"
                              "G04 merging " + path("a", "top") + " at 0,0 *\n"
                              "D10*\nX1Y1D03*\n"
                              "G04 merging " + path("b", "top") + " at 0,0 *\n"
                              "D11*\nX2Y2D03*\n"
                              "M02*\n");
}

// A film that cannot be opened ends the pass without the end statement.
TEST_F(FilmPass2, MissingFilmEndsThePass) {
  board& a = add_board("a", {{"top", "X1Y1D03*\n"}});
  board& b = add_board("b", {{"top", "X2Y2D03*\n"}});
  add_place(a, 0, 0);
  add_place(b, 0, 0);
  add_place(a, 0, 0);
  testing::internal::CaptureStderr();
  for (place& p : j_.places) film_pass1(pass_context_of(j_), placed_board_of(j_, *p.board), "top");
  fs::remove(dir_ / "b" / "top.art");
  film_pass2(pass_context_of(j_), "top");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "film_pass2: can't open " + path("b", "top") + "\nreason: No such file or directory\n");
  ASSERT_TRUE(commit_outputs());
  EXPECT_EQ(file_text(dir_ / "panel" / "top.gbr"), header + "G04 merging " + path("a", "top") + " at 0,0 *\nX1Y1D03*\n");
}

}  // namespace

namespace {

// With a panel_format line: its format and units statements, every size in its unit from
// the board's own text, equal sizes of boards of both units one aperture, and an aperture that
// the panel itself adds in inches brought to the unit too.
TEST_F(FilmPass2, WritesHeaderAndSizesInThePanelFormat) {
  const std::string* bad = nullptr;
  j_.format = *read_panel_format("mm", "4.6", &bad);
  board& in = add_board("in", {{"top", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\n"
                                       "%ADD11R,0.0600X0.0250X0.0125*%\nD11*X1Y1D03*\n"}});
  board& mm = add_board("mm", {{"top", "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.2540*%\n"
                                       "%ADD12P,0.5X6X30X0.15*%\nD12*X1Y-1D03*\n"}});
  add_place(in, 0, 0);
  add_place(mm, 1000, 0);
  testing::internal::CaptureStderr();
  for (place& p : j_.places) film_pass1(pass_context_of(j_), placed_board_of(j_, *p.board), "top");
  j_.panel_board.find_layer("top")->apertures[900].set(shape_circle, 0.04f, 0);
  film_pass2(pass_context_of(j_), "top");
  EXPECT_TRUE(commit_outputs());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(file_text(dir_ / "panel" / "top.gbr"),
            "%FSLAX46Y46*%\n%MOMM*%\n"
            "%IR0*IPPOS*OFA0.00000B0.00000*MIA0B0*SFA1.00000B1.00000*%\n"
            "%ADD10C,0.254*%\n"
            "%ADD11R,1.524X0.635X0.3175*%\n"
            "%ADD12P,0.500X6X30X0.150*%\n"
            "%ADD900C,1.016*%\n"
            "G04 merging " + path("in", "top") + " at 0,0 *\n"
            "D11*\nX2540Y2540D03*\n"
            "G04 merging " + path("mm", "top") + " at 1000,0 *\n"
            "D12*\nX25400001Y-1D03*\n"
            "M02*\n");
}

}  // namespace
