#include "definitions/macro_units.h"

#include <gtest/gtest.h>

// Every primitive's lengths, and only its lengths, in inches; numbers replaced, expressions
// multiplied term by term.
TEST(MacroUnits, BringsEveryLengthToInches) {
  struct row {
    const char* why;
    const char* body;
    const char* inches;
  };
  const row rows[] = {
      {"circle: diameter and centre; exposure and rotation stay", "1,1,2.54,25.4,-1.27,45*",
       "1,1,0.1,1,-0.05,45*"},
      {"vector line, both codes", "20,1,0.254,0,0,2.54,5.08,30*2,0,0.254,0,0,2.54,5.08*",
       "20,1,0.01,0,0,0.1,0.2,30*2,0,0.01,0,0,0.1,0.2*"},
      {"centre line and lower-left line", "21,1,5.08,2.54,1.27,0,90*22,1,5.08,2.54,0,0,0*",
       "21,1,0.2,0.1,0.05,0,90*22,1,0.2,0.1,0,0,0*"},
      {"outline: every vertex, not the count or the rotation",
       "4,1,3,0,0,2.54,0,2.54,2.54,0,0,15*", "4,1,3,0,0,0.1,0,0.1,0.1,0,0,15*"},
      {"polygon: centre and diameter, not the vertices", "5,1,8,1.27,0,2.54,22.5*",
       "5,1,8,0.05,0,0.1,22.5*"},
      {"moire: all but the ring count and the rotation",
       "6,0,0,5.08,0.254,0.254,3,0.127,6.35,0*", "6,0,0,0.2,0.01,0.01,3,0.005,0.25,0*"},
      {"thermal: centre, diameters, gap", "7,0,0,2.54,1.27,0.254,45*",
       "7,0,0,0.1,0.05,0.01,45*"},
      {"seven decimals at most, no exponent, no negative zero", "1,1,0.1,-0.0000001,1000*",
       "1,1,0.003937,0,39.3700787*"},
      {"variables and operators: each additive term times the factor",
       "21,1,$1,$2-$3,$4x2,-$5+1.5,0*",
       "21,1,$1x0.03937007874,$2x0.03937007874-$3x0.03937007874,$4x2x0.03937007874,"
       "-$5x0.03937007874+1.5x0.03937007874,0*"},
      {"signs after operators and inside parentheses belong to their term",
       "1,1,$1x-2+($2-$3)/2,0,0*",
       "1,1,$1x-2x0.03937007874+($2x0.03937007874-$3x0.03937007874)/2,0,0*"},
      // a reader that takes no notice of parentheses must read the panel like the board
      {"a group that begins a term, or that the term multiplies by, is scaled inside",
       "1,1,($1+$2),-($1+$2),2x-($3-1)*",
       "1,1,($1x0.03937007874+$2x0.03937007874),-($1x0.03937007874+$2x0.03937007874),"
       "2x-($3x0.03937007874-1x0.03937007874)*"},
      {"groups inside groups", "1,1,(($1+1)x2+$2),0,0*",
       "1,1,(($1x0.03937007874+1x0.03937007874)x2+$2x0.03937007874),0,0*"},
      {"a group that the term divides by is not: the factor stands at the term's end",
       "1,1,$1/($2+1),$1/($2)x($3+1),0*",
       "1,1,$1/($2+1)x0.03937007874,$1/($2)x($3x0.03937007874+1x0.03937007874),0*"},
      {"an empty group or one left open: the factor at the end", "1,1,()x$1,($1+$2,0*",
       "1,1,()x$1x0.03937007874,($1+$2x0.03937007874,0*"},
      {"comments, variable definitions and blank blocks stay",
       "0 Rectangle, corners 1,2,3*$3=$1x2*0*1,1,$3,0,0* ",
       "0 Rectangle, corners 1,2,3*$3=$1x2*0*1,1,$3x0.03937007874,0,0* "},
      {"a round-rectangle in the style of today's open-source CAD tools",
       "0 rectangle with its corners rounded*0 $1 is the radius of the corners*"
       "0 $2 to $9 are the four corners, X then Y*"
       "4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*1,1,$1+$1,$2,$3*",
       "0 rectangle with its corners rounded*0 $1 is the radius of the corners*"
       "0 $2 to $9 are the four corners, X then Y*"
       "4,1,4,$2x0.03937007874,$3x0.03937007874,$4x0.03937007874,$5x0.03937007874,"
       "$6x0.03937007874,$7x0.03937007874,$8x0.03937007874,$9x0.03937007874,"
       "$2x0.03937007874,$3x0.03937007874,0*"
       "1,1,$1x0.03937007874+$1x0.03937007874,$2x0.03937007874,$3x0.03937007874*"},
      // a reader in C would take "0x0.039" for a hexadecimal number
      {"a term whose number is zero takes no factor", "21,1,0-$1,$2+0.0,-0+$3,0*",
       "21,1,0-$1x0.03937007874,$2x0.03937007874+0.0,-0+$3x0.03937007874,0*"},
      {"an outline cut short: the fields it has", "4,1,3,2.54,2.54*", "4,1,3,0.1,0.1*"},
      {"an empty parameter stays empty", "1,1,,0*", "1,1,,0*"},
      {"an empty body", "", ""},
  };
  for (const row& r : rows) {
    std::optional<std::string> inches = macro_body_in_inches(r.body);
    ASSERT_TRUE(inches.has_value()) << r.why;
    EXPECT_EQ(*inches, r.inches) << r.why;
  }
}

// Bodies whose lengths cannot be told apart are refused, not guessed.
TEST(MacroUnits, RefusesWhatItCannotRead) {
  const char* const bodies[] = {
      "3,1,0.5,0,0*",            // no such primitive
      "8,1,0.5*",                // no such primitive
      "4,1,$1,0,0,1,1,0*",       // vertex count from a parameter
      "4,1,3.5,0,0,1,1,0*",      // no whole count
      "4,1,-3,0,0,1,1,0*",       // no count
      "2x1,1,0.5*",              // a code that is an expression
      "1,1,10000000000,0,0*",    // a number beyond any board
      "1,1,1e-3,0,0*",           // no number of a macro
      "1,1,$1,0,0*21,1,W,1,0,0,0*",  // the second primitive
      "ADD10C,0.01*",            // a definition read as the body
  };
  for (const char* body : bodies) {
    EXPECT_FALSE(macro_body_in_inches(body).has_value()) << body;
  }
}

// No number that begins "0x" or "0X": a zero before a multiplication is written 0.0, wherever
// it stands; zeros inside numbers and variables' names, and comments, stay.
TEST(MacroUnits, WritesNoNumberThatReadsAsHexadecimal) {
  struct row {
    const char* body;
    const char* decimal;
  };
  const row rows[] = {
      {"1,1,0x$1,0,0*", "1,1,0.0x$1,0,0*"},
      {"1,1,$1x0x0.03937007874,-0X$2,0*", "1,1,$1x0.0x0.03937007874,-0.0X$2,0*"},
      {"1,1,(0x$1),0,0*$3=0x$1*", "1,1,(0.0x$1),0,0*$3=0.0x$1*"},
      {"1,1,10x2,1.0x$1,$10x2,0*", "1,1,10x2,1.0x$1,$10x2,0*"},
      {"0 a comment 0x1*1,1,0x1,0,0*", "0 a comment 0x1*1,1,0.0x1,0,0*"},
      {"0x1,1,0.5,0,0*", "0x1,1,0.5,0,0*"},  // code 0 and text: a comment, as converted
      {"", ""},
  };
  for (const row& r : rows) EXPECT_EQ(macro_body_read_as_decimal(r.body), r.decimal) << r.body;
}

// With a panel_format line: the body itself where the units agree; across them each plain
// number brought exactly (inches to millimetres) or to the decimals that hold it
// (millimetres to inches), expressions multiplied by the factor of their direction.
TEST(MacroUnits, BringsEveryLengthToThePanelsUnit) {
  const length_unit mm = length_unit::mm, inch = length_unit::inch;
  struct row {
    const char* why;
    length_unit from;
    length_unit to;
    const char* body;
    const char* converted;
  };
  const row rows[] = {
      {"millimetres kept as written", mm, mm, "1,1,0.254000,$1+$2,0*", "1,1,0.254000,$1+$2,0*"},
      {"inches kept as written", inch, inch, "21,1,0.0100,0.05,0,0,0*",
       "21,1,0.0100,0.05,0,0,0*"},
      {"inches to millimetres: exact numbers, the factor 25.4", inch, mm,
       "21,1,0.0125,$1+$2,-0.3,0,45*", "21,1,0.3175,$1x25.4+$2x25.4,-7.62,0,45*"},
      {"millimetres to inches: three decimals more, six at least", mm, inch,
       "1,1,0.5,0.2541,1*", "1,1,0.019685,0.0100039,0.03937*"},
      {"a whole number", inch, mm, "1,1,2,0,0*", "1,1,50.8,0,0*"},
  };
  for (const row& r : rows) {
    std::optional<std::string> converted = macro_body_in_unit(r.body, r.from, r.to);
    ASSERT_TRUE(converted.has_value()) << r.why;
    EXPECT_EQ(*converted, r.converted) << r.why;
  }
  EXPECT_FALSE(macro_body_in_unit("3,1,0.5,0,0*", inch, mm).has_value());
}
