#include "frame/frame_outline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Outline films written by hand in the styles that CAD tools write edges in; each row says
// whether the outer contour runs along the box's four sides and what the film becomes.
TEST(CutOuterContour, DropsTheDrawsAlongTheBoxOnly) {
  const std::string head = "%FSLAX23Y23*MOIN*%\n%ADD10C,0.004*%\nD10*\n";
  struct row {
    const char* why;
    std::string film;
    film_box box;
    bool rectangle;
    std::string cut;  // the film after the cut
  };
  const row rows[] = {
      {"one closed path, a cut-out kept",
       head + "X0Y0D02*\nX1000Y0D01*\nX1000Y800D01*\nX0Y800D01*\nX0Y0D01*\n"
              "X400Y300D02*\nX600Y300D01*\nX600Y500D01*\nM02*\n",
       {0, 0, 1000, 800}, true,
       head + "X0Y0D02*\nX1000Y0D02*\nX1000Y800D02*\nX0Y800D02*\nX0Y0D02*\n"
              "X400Y300D02*\nX600Y300D01*\nX600Y500D01*\nM02*\n"},
      {"each side its own move and draw, short draw codes",
       head + "X0Y0D2*X1000Y0D1*X0Y800D2*X1000Y800D1*X0Y0D2*X0Y800D1*X1000Y0D2*X1000Y800D1*",
       {0, 0, 1000, 800}, true,
       head + "X0Y0D2*X1000Y0D2*X0Y800D2*X1000Y800D2*X0Y0D2*X0Y800D2*X1000Y0D2*X1000Y800D2*"},
      {"the draw code left in force: dropped draws get D02, the cut-out its D01 back",
       head + "X0Y0D02*\nX1000Y0D01*\nX1000Y800*\nX0Y800*\nX0*\nY0*\nX400Y300D02*\n"
              "X600Y300D01*\nX600Y500*\nM02*\n",
       {0, 0, 1000, 800}, true,
       head + "X0Y0D02*\nX1000Y0D02*\nX1000Y800*\nX0Y800*\nX0*\nY0*\nX400Y300D02*\n"
              "X600Y300D01*\nX600Y500*\nM02*\n"},
      {"a modal draw after a dropped one keeps drawing",
       head + "X0Y0D02*\nX1000Y0D01*\nX1000Y800D01*\nX0Y800D01*\nX0Y0D01*\nX500Y400*\nM02*\n",
       {0, 0, 1000, 800}, true,
       head + "X0Y0D02*\nX1000Y0D02*\nX1000Y800D02*\nX0Y800D02*\nX0Y0D02*\nX500Y400D01*\nM02*\n"},
      {"sequence numbers and the interpolation code in the draws, as older CAD tools write",
       head + "N1G01X0Y0D02*\nN2G01X1000Y0D01*\nN3G01X1000Y800D01*\nN4G01X0Y800D01*\n"
              "N5G01X0Y0D01*\nN6M02*\n",
       {0, 0, 1000, 800}, true,
       head + "N1G01X0Y0D02*\nN2G01X1000Y0D02*\nN3G01X1000Y800D02*\nN4G01X0Y800D02*\n"
              "N5G01X0Y0D02*\nN6M02*\n"},
      {"a millimetre film in 4.6",
       "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\nX0Y0D02*\nX25400000Y0D01*\n"
       "X25400000Y12700000D01*\nX0Y12700000D01*\nX0Y0D01*\nM02*\n",
       {0, 0, 1000, 500}, true,
       "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.1*%\nD10*\nX0Y0D02*\nX25400000Y0D02*\n"
       "X25400000Y12700000D02*\nX0Y12700000D02*\nX0Y0D02*\nM02*\n"},
      {"round corners: arcs at the corners, sides not whole",
       head + "X100Y0D02*\nX900Y0D01*\nG75*\nG03X1000Y100I0J100D01*\nG01*\nX1000Y700D01*\n"
              "G03X900Y800I-100J0D01*\nG01*\nX100Y800D01*\nG03X0Y700I0J-100D01*\nG01*\n"
              "X0Y100D01*\nG03X100Y0I100J0D01*\nM02*\n",
       {0, 0, 1000, 800}, false, ""},
      {"a notch in the lower side",
       head + "X0Y0D02*\nX400Y0D01*\nX400Y100D01*\nX600Y100D01*\nX600Y0D01*\nX1000Y0D01*\n"
              "X1000Y800D01*\nX0Y800D01*\nX0Y0D01*\nM02*\n",
       {0, 0, 1000, 800}, false, ""},
      {"a side only moved along, not drawn",
       head + "X0Y0D02*\nX1000Y0D01*\nX1000Y800D01*\nX0Y800D02*\nX0Y0D01*\nM02*\n",
       {0, 0, 1000, 800}, false, ""},
      {"an outer contour drawn as a region is not a drawn edge",
       head + "G36*\nX0Y0D02*\nX1000Y0D01*\nX1000Y800D01*\nX0Y800D01*\nX0Y0D01*\nG37*\nM02*\n",
       {0, 0, 1000, 800}, false, ""},
      {"text after the last star is no block, as the block reader reads the film: kept as is",
       head + "X0Y0D02*X1000Y0D01*X1000Y800D01*X0Y800D01*X0Y0D01*X500Y400",
       {0, 0, 1000, 800}, true,
       head + "X0Y0D02*X1000Y0D02*X1000Y800D02*X0Y800D02*X0Y0D02*X500Y400"},
      {"no coordinates", head + "M02*\n", film_box{}, false, ""},
  };
  for (const row& r : rows) {
    outline_cut cut = cut_outer_contour(r.film, r.box);
    EXPECT_EQ(cut.rectangle, r.rectangle) << r.why;
    if (r.rectangle) {
      EXPECT_EQ(cut.text, r.cut) << r.why;
    }
  }
}

}  // namespace
