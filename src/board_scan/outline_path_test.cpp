// The edge film's drawn path: segments in thousandths of an inch, arcs with their centres.
#include "board_scan/outline_path.h"

#include <gtest/gtest.h>

namespace {

std::string describe(const std::vector<outline_segment>& segments) {
  std::string s;
  for (const outline_segment& g : segments) {
    s += std::to_string(g.x0) + "," + std::to_string(g.y0) + ">" + std::to_string(g.x1) + "," +
         std::to_string(g.y1);
    if (g.arc)
      s += std::string(g.clockwise ? " cw@" : " ccw@") + std::to_string(g.cx) + "," +
           std::to_string(g.cy);
    s += ";";
  }
  return s;
}

TEST(OutlinePath, SegmentsOfTheDrawsOnly) {
  struct row {
    const char* why;
    const char* film;
    const char* segments;
  };
  const row rows[] = {
      {"inch 2.3, moves and flashes draw nothing",
       "%FSLAX23Y23*MOIN*%\n%ADD10C,0.01*%\nD10*\nX0Y0D02*\nX1000Y0D01*\nX500Y500D03*\n"
       "X1000Y1000D01*\nM02*\n",
       "0,0>1000,0;500,500>1000,1000;"},
      {"modal D01 and coordinates carried over",
       "%FSLAX23Y23*MOIN*%\nD10*\nX0Y0D02*\nX1000D01*\nY1000*\nX0*\nM02*\n",
       "0,0>1000,0;1000,0>1000,1000;1000,1000>0,1000;"},
      {"millimetres 4.6",
       "%FSLAX46Y46*%\n%MOMM*%\nD10*\nX0Y0D02*\nG01X25400000Y12700000D01*\nM02*\n",
       "0,0>1000,500;"},
      {"a multi-quadrant arc: signed centre offsets",
       "%FSLAX23Y23*MOIN*%\nD10*\nG75*\nX1000Y0D02*\nG03X0Y1000I-1000J0D01*\nM02*\n",
       "1000,0>0,1000 ccw@0,0;"},
      {"a single-quadrant arc: the centre as far from both ends",
       "%FSLAX23Y23*MOIN*%\nD10*\nG74*\nX1000Y0D02*\nG02X0Y-1000I1000J0D01*\nM02*\n",
       "1000,0>0,-1000 cw@0,0;"},
      {"a single-quadrant arc with two centres as far from both ends: the quarter turn's",
       "%FSLAX23Y23*MOIN*%\nD10*\nG74*\nX1000Y0D02*\nG03X-1000Y0I1000J1000D01*\nM02*\n",
       "1000,0>-1000,0 ccw@0,-1000;"},
      {"a single-quadrant arc that ends where it starts draws nothing, G75's a whole circle",
       "%FSLAX23Y23*MOIN*%\nD10*\nX500Y300D02*\nG02X500Y300I200J0D01*\nG75*\n"
       "G02X500Y300I200J0D01*\nM02*\n",
       "500,300>500,300 cw@700,300;"},
      {"linear again after an arc, a whole circle",
       "%FSLAX23Y23*MOIN*%\nD10*\nG75*\nX100Y0D02*\nG02X100Y0I-100J0D01*\nG01X200Y0D01*\nM02*\n",
       "100,0>100,0 cw@0,0;100,0>200,0;"},
  };
  for (const row& r : rows) EXPECT_EQ(describe(read_outline_text(r.film)), r.segments) << r.why;
}

TEST(OutlinePath, MissingFilmGivesNoSegments) {
  EXPECT_TRUE(read_outline_path("no/such/film.gbr").empty());
}

}  // namespace
