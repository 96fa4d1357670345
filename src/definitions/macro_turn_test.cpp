#include "definitions/macro_turn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A coordinate negated so that a reader with parentheses and one that reads expressions as if
// they had none (and drops a minus before a variable) both read the negation.
TEST(MacroTurn, NegatesExpressionsTermByTerm) {
  struct row {
    const char* expression;
    const char* negated;
  };
  const row rows[] = {
      {"0.0100", "-0.0100"},
      {"-0.0100", "0.0100"},
      {"+0.5", "-0.5"},
      {"0", "0"},
      {"0.000", "0.000"},
      {"$2", "0-$2"},
      {"-$2", "$2"},
      {"$1+$2", "0-$1-$2"},
      {"$1-$2", "0-$1+$2"},
      {"$1x2-0.5", "0-$1x2+0.5"},
      {"$1/2", "0-$1/2"},
      {"$1x-2", "0-$1x-2"},
      {"-0.01+$2", "0.01-$2"},
      {"($2+0.005)x2", "(0-$2-0.005)x2"},
      {"$1+($2-$3)x2", "0-$1+(0-$2+$3)x2"},
      {"2x($1+$2)", "0-2x($1+$2)"},
      {"", ""},
  };
  for (const row& r : rows) EXPECT_EQ(negated_expression(r.expression), r.negated) << r.expression;
}

TEST(MacroTurn, TurnsEachPrimitive) {
  struct row {
    const char* body;
    int turns;
    const char* turned;
  };
  const row rows[] = {
      // circle: its centre; a rotation after it kept, since it commutes with the turn
      {"1,1,$1,$2,0.0100*", 1, "1,1,$1,-0.0100,$2*"},
      {"1,1,$1,$2,0.0100*", 2, "1,1,$1,0-$2,-0.0100*"},
      {"1,1,$1,$2,0.0100,30*", 3, "1,1,$1,0.0100,0-$2,30*"},
      // vector lines, old and new code: both ends
      {"2,1,0.008,0,0,0.03,0.01,0*", 1, "2,1,0.008,0,0,-0.01,0.03,0*"},
      {"20,1,$1,-0.02,0.01,$2+$3,-0.01,10*", 3,
       "20,1,$1,0.01,0.02,-0.01,0-$2-$3,10*"},
      // centre line: its sizes swap at 90 and 270, its centre turns
      {"21,1,0.04,0.015,0.01,0.005,30*", 1, "21,1,0.015,0.04,-0.005,0.01,30*"},
      {"21,1,0.04,0.015,0.01,0.005,30*", 2, "21,1,0.04,0.015,-0.01,-0.005,30*"},
      // lower-left line: the lower-left corner of the turned rectangle
      {"22,1,0.03,0.012,-0.005,0.002,0*", 1, "22,1,0.012,0.03,-0.002-0.012,-0.005,0*"},
      {"22,1,0.03,0.012,-0.005,0.002,0*", 2, "22,1,0.03,0.012,0.005-0.03,-0.002-0.012,0*"},
      {"22,1,$1,$2,$3,$4,0*", 3, "22,1,$2,$1,$4,0-$3-$1,0*"},
      // outline: every vertex, the rotation kept
      {"4,1,3,0,0,0.04,0,0,0.02,0,0,15*", 1, "4,1,3,0,0,0,0.04,-0.02,0,0,0,15*"},
      // polygon: its vertices repeat under the turn, or it is centred and its rotation grows
      {"5,1,8,0,-0.02,0.025,0*", 1, "5,1,8,0.02,0,0.025,0*"},
      {"5,1,6,0.01,0,0.025,0*", 2, "5,1,6,-0.01,0,0.025,0*"},
      {"5,1,5,0,0,0.04,20*", 1, "5,1,5,0,0,0.04,110*"},
      {"5,1,5,0,0,0.04,300*", 1, "5,1,5,0,0,0.04,30*"},
      {"5,1,5,0,0,0.04*", 2, "5,1,5,0,0,0.04,180*"},
      {"5,1,$1,$2,$3,0.04,$4*", 1, "5,1,$1,$2,$3,0.04,$4+90*"},
      // moire and thermal are alike under quarter turns: their centres turn; a minus sign
      // right after the code is written after a 0, which a reader needs there
      {"6,0.005,0,0.05,0.005,0.005,3,0.003,0.06,0*", 1,
       "6,0,0.005,0.05,0.005,0.005,3,0.003,0.06,0*"},
      {"7,0.01,0.005,0.05,0.03,0.008,0*", 1, "7,0-0.005,0.01,0.05,0.03,0.008,0*"},
      // comments and variable definitions stay
      {"0 a comment, with a comma*$3=$2x2*1,1,0.008,$3,0*", 1,
       "0 a comment, with a comma*$3=$2x2*1,1,0.008,0,$3*"},
  };
  for (const row& r : rows) {
    std::optional<std::string> turned = turned_macro_body(r.body, r.turns);
    ASSERT_TRUE(turned) << r.body;
    EXPECT_EQ(*turned, r.turned) << r.body << " by " << r.turns;
  }
  EXPECT_EQ(turned_macro_body("1,1,$1,$2,0.01*", 0), "1,1,$1,$2,0.01*");
}

// A pentagon off the origin: readers disagree about the point it rotates about, so it becomes
// the outline of its turned vertices, the first on the turned polygon's own X axis.
TEST(MacroTurn, WritesAPolygonOffTheOriginAsItsOutline) {
  std::optional<std::string> turned = turned_macro_body("5,1,5,0.01,0.005,0.04,0*", 1);
  ASSERT_TRUE(turned);
  EXPECT_EQ(*turned,
            "4,1,5,-0.005,0.03,-0.0240211,0.0161803,-0.0167557,-0.0061803,0.0067557,-0.0061803,"
            "0.0140211,0.0161803,-0.005,0.03,0*");
}

TEST(MacroTurn, RefusesPrimitivesItCannotRead) {
  for (const char* body : {"3,1,0.01*", "4,1,$1,0,0,0.01,0,0,0,0*", "x*", "1,1,0.01,0,0*9*"})
    EXPECT_FALSE(turned_macro_body(body, 1)) << body;
}

}  // namespace
