// Placement by corner: the shift each board gets, and that films and holes both take it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/log.h"
#include "film/film_passes.h"
#include "panel_drill/drill_passes.h"
#include "run/pass_context_of.h"
#include "gerber/block_reader.h"
#include "panel_drill/hole_placement.h"
#include "job/model.h"
#include "scratch_test.h"

namespace {

class BoardShift : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    reset_param_mode();
    j_.jobdir = dir_.string();
    j_.set_output("panel");
  }
  void TearDown() override {
    reset_param_mode();
    scratch_test::TearDown();
  }

  // A board with the given origin line and box.
  board& add_board(const std::string& name, std::optional<board_origin> origin, film_box box) {
    j_.boards.emplace_back(name);
    board& b = j_.boards.back();
    b.owner = &j_;
    b.origin = origin;
    b.box = box;
    return b;
  }
  place& add_place(board& b, int x, int y) {
    j_.places.emplace_back(static_cast<int>(j_.places.size()) + 1);
    place& p = j_.places.back();
    p.owner = &j_;
    p.board = &b;
    p.xofs = x * nm_per_mil;
    p.yofs = y * nm_per_mil;
    return p;
  }
  // Runs shift_boards; its result and standard error.
  std::pair<bool, std::string> shift() {
    testing::internal::CaptureStderr();
    bool ok = j_.shift_boards();
    return {ok, testing::internal::GetCapturedStderr()};
  }

  job j_;
};

// The shift is minus the box's lower-left corner for a corner board, nothing for the others;
// a placement adds it to its offsets.
TEST_F(BoardShift, CornerBoardsMoveTheirLowerLeftCornerToTheOffsets) {
  board& far = add_board("far", board_origin::corner, {3937, -4724, 5118, -3543});
  board& plain = add_board("plain", std::nullopt, {100, 100, 700, 500});
  board& file = add_board("file", board_origin::file, {-50, -60, 10, 20});
  board& huge = add_board("huge", board_origin::corner, {-3000000000, 4000000000, 0, 5000000000});
  place& a = add_place(far, 0, 0);
  place& b = add_place(far, 3000, -7);
  place& c = add_place(plain, 900, 0);
  place& d = add_place(file, 1, 2);
  place& e = add_place(huge, 2147483647, -2147483648);
  plain.shift = {12, 34};  // left from an earlier assembly
  EXPECT_EQ(shift(), std::make_pair(true, std::string()));

  // Shifts are nanometres; the placements' shifts below come back in the panel's thousandths.
  EXPECT_EQ(far.shift.x, -3937 * nm_per_mil);
  EXPECT_EQ(far.shift.y, 4724 * nm_per_mil);
  EXPECT_EQ(plain.shift.x, 0);
  EXPECT_EQ(plain.shift.y, 0);
  EXPECT_EQ(file.shift.x, 0);
  EXPECT_EQ(file.shift.y, 0);
  EXPECT_EQ(a.panel_x_shift() + far.box.xmin, 0);
  EXPECT_EQ(a.panel_y_shift() + far.box.ymin, 0);
  EXPECT_EQ(b.panel_x_shift() + far.box.xmin, 3000);
  EXPECT_EQ(b.panel_y_shift() + far.box.ymin, -7);
  EXPECT_EQ(c.panel_x_shift(), 900);
  EXPECT_EQ(d.panel_y_shift(), 2);
  // 64 bits: an offset at the end of the 32-bit range and a shift beyond it
  EXPECT_EQ(e.panel_x_shift(), 2147483647LL + 3000000000LL);
  EXPECT_EQ(e.panel_y_shift(), -2147483648LL - 4000000000LL);
}

// A placed corner board without film coordinates stops the assembly; an unplaced one does
// not, nor does a board without film coordinates placed by its file coordinates.
TEST_F(BoardShift, APlacedCornerBoardNeedsFilmCoordinates) {
  board& lone = add_board("lone", board_origin::corner, film_box{});
  board& plain = add_board("plain", std::nullopt, film_box{});
  add_place(plain, 0, 0);
  EXPECT_EQ(shift(), std::make_pair(true, std::string()));

  add_board("blank", board_origin::corner, film_box{});
  add_place(j_.boards.back(), 5, 5);
  EXPECT_EQ(shift(), std::make_pair(false, std::string("assemble: board blank has no film "
                                                       "coordinates to place by its corner\n")));
  EXPECT_EQ(lone.shift.x, 0);
}

// The translation and the drill pass add offset and shift, and check the 32-bit range on the
// shifted value: a film beyond it comes back into it, an offset near its end leaves it.
TEST_F(BoardShift, FilmsAndHolesTakeTheShiftBeforeTheRangeCheck) {
  board& b = add_board("b", board_origin::corner, {});
  b.shift = {-3000000000 * nm_per_mil, 10 * nm_per_mil};
  place& p = add_place(b, 1000, 2000);
  board_layer film("top");
  film.x_decimals = 3;
  film.y_decimals = 3;
  polarity_state polarity;
  struct row {
    const char* block;
    const char* line;
    const char* error;
  };
  const row rows[] = {
      {"X3000000500Y5D02*", "X1500Y2015D02*\n", ""},
      {"X3000000005Y0D02*\nG03X3000000000Y0I-5J7D01*",
       "X1005Y2010D02*\nG03X1000Y2010I-5J7D01*\n", ""},
      // the arc starts at the board's origin, which lies beyond the range
      {"G03X3000000000Y0I-5J7D01*", "G03X1000Y2010I-5J7D01*\n",
       "do_translate: coordinate out of range G03X3000000000Y0I-5J7D01\n"},
      {"X500Y0D02*", "Y2010D02*\n", "do_translate: coordinate out of range X500Y0D02\n"},
  };
  for (const row& r : rows) {
    std::istringstream in(r.block);
    std::ostringstream out;
    testing::internal::CaptureStderr();
    do_translate(j_.format, out, in, film, placed_board_of(j_, p), polarity);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), r.error) << r.block;
    EXPECT_EQ(out.str(), r.line) << r.block;
  }

  board& holes = add_board("holes", board_origin::corner, {});
  holes.add_layer("drill", "holes.drl");
  holes.shift = {-3937 * nm_per_mil, 4724 * nm_per_mil};
  write_file("holes/holes.drl", "M48\nINCH\nT01C0.035\n%\nT01\nX3937Y-4724\nX5118Y-3543\nM30\n");
  testing::internal::CaptureStderr();
  drill_pass(pass_context_of(j_), placed_board_of(j_, add_place(holes, 3000, 0)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const drill& slot = j_.panel_board.find_layer("drill")->drills[1];
  ASSERT_EQ(slot.hits.size(), 2u);
  EXPECT_EQ(slot.hits[0].x, 3000);
  EXPECT_EQ(slot.hits[0].y, 0);
  EXPECT_EQ(slot.hits[1].x, 4181);
  EXPECT_EQ(slot.hits[1].y, 1181);

  // A hole that the shift moves out of the 32-bit range ends the pass.
  holes.shift = {2147483000 * nm_per_mil, 0};
  write_file("holes/holes.drl", "M48\nINCH\nT01C0.035\n%\nT01\nX1000Y0\nM30\n");
  testing::internal::CaptureStderr();
  drill_pass(pass_context_of(j_), placed_board_of(j_, add_place(holes, 0, 0)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "drill_pass: bad coordinate format X1000Y0\n\nwhere: " + j_.jobdir +
                "/holes/holes.drl:6 (board holes)\n");
}

// A turned placement by the corner brings the turned box's lower-left corner to its offsets;
// one by the film origin turns about it and adds its offsets alone. Unturned placements of
// the same board keep the board's shift.
TEST_F(BoardShift, TurnedPlacementsShiftByTheTurnedBox) {
  board& far = add_board("far", board_origin::corner, {3937, -4724, 5118, -3543});
  board& file = add_board("file", board_origin::file, {100, 200, 700, 500});
  place& plain = add_place(far, 0, 0);
  place& quarter = add_place(far, 2000, 500);
  quarter.quarter_turns = 1;
  place& half = add_place(far, 0, 0);
  half.quarter_turns = 2;
  place& three = add_place(far, 10, 20);
  three.quarter_turns = 3;
  place& by_file = add_place(file, 900, 0);
  by_file.quarter_turns = 1;
  EXPECT_EQ(shift(), std::make_pair(true, std::string()));

  EXPECT_EQ(plain.panel_x_shift(), -3937);
  EXPECT_EQ(plain.panel_y_shift(), 4724);
  // Turned by 90 the box is [3543, 4724] x [3937, 5118].
  EXPECT_EQ(quarter.panel_x_shift(), 2000 - 3543);
  EXPECT_EQ(quarter.panel_y_shift(), 500 - 3937);
  // By 180 it is [-5118, -3937] x [3543, 4724]; by 270 [-4724, -3543] x [-5118, -3937].
  EXPECT_EQ(half.panel_x_shift(), 5118);
  EXPECT_EQ(half.panel_y_shift(), -3543);
  EXPECT_EQ(three.panel_x_shift(), 10 + 4724);
  EXPECT_EQ(three.panel_y_shift(), 20 + 5118);
  EXPECT_EQ(by_file.panel_x_shift(), 900);
  EXPECT_EQ(by_file.panel_y_shift(), 0);

  // The holes of the turned placement take the turn, then its shift: the box's corners land
  // on the offsets' corner and the opposite one.
  hit h;
  ASSERT_TRUE(place_hole(3937, -3543, placed_board_of(j_, quarter).move, &h));
  EXPECT_EQ(h.x, 2000);
  EXPECT_EQ(h.y, 500);
  ASSERT_TRUE(place_hole(5118, -4724, placed_board_of(j_, quarter).move, &h));
  EXPECT_EQ(h.x, 2000 + 1181);
  EXPECT_EQ(h.y, 500 + 1181);
  // Out of the 32-bit range after the turn, where it was inside before.
  place& edge = add_place(file, 0, 0);
  edge.quarter_turns = 1;
  edge.xofs = nm_per_mil;
  EXPECT_FALSE(place_hole(0, -2147483647, placed_board_of(j_, edge).move, &h));
}

}  // namespace
