#include "rail_text/rail_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/tokenizer.h"
#include "rail_text/stroke_font.h"
#include "scratch_test.h"

namespace {

class RailText : public scratch_test {};

// The fields of a text line read from `line`, or "bad WORD".
std::string read_line(const std::string& line) {
  rail_text_request r;
  const std::vector<std::string> words = split_words(line.c_str());
  if (const std::string* bad = read_text_words(words, job_unit::mil, &r)) return "bad " + *bad;
  const char* aligns[] = {"left", "centre", "right"};
  return r.text + " on " + r.layer + " at " + (r.rail.empty() ? "-" : r.rail) + " " +
         aligns[static_cast<int>(r.align)] + " size " + std::to_string(r.size);
}

// Clauses in any order, each once; the alignment only after a rail; the first word refused.
TEST_F(RailText, ReadsTheWordsOrNamesTheFirstBadOne) {
  struct row {
    const char* line;
    const char* read;
  };
  const row rows[] = {
      {"text \"lot 7\"", "lot 7 on top_silk at - left size 50"},
      {"text A size 2mm on bottom_silk at upper right", "A on bottom_silk at upper right size 79"},
      {"text A at left centre", "A on top_silk at left centre size 50"},
      {"text A at lower size 30", "A on top_silk at lower left size 30"},
      {"text A at middle", "bad middle"},
      {"text A size 0", "bad 0"},
      {"text A size", "bad size"},
      {"text A on top on bottom", "bad on"},
      {"text A centre", "bad centre"},
  };
  for (const row& r : rows) EXPECT_EQ(read_line(r.line), r.read) << r.line;
}

// Each variable replaced; an unknown name or an unclosed one refused with its name.
TEST_F(RailText, ReplacesTheVariables) {
  const text_values v{"j.txt", "2024-05-01", "a, b", "4", "50.80 x 25.40 mm"};
  std::string unknown;
  EXPECT_EQ(expand_text("${job}|${date}|${boards}|${count}|${panel_size}", v, &unknown),
            "j.txt|2024-05-01|a, b|4|50.80 x 25.40 mm");
  EXPECT_EQ(expand_text("$job {date} $", v, &unknown), "$job {date} $");
  EXPECT_FALSE(expand_text("lot ${lot}", v, &unknown));
  EXPECT_EQ(unknown, "lot");
  EXPECT_FALSE(expand_text("${date", v, &unknown));
  EXPECT_EQ(unknown, "date");
}

// The strokes of "LT" at cap height 21: the font's own units, T after L's advance of 17.
TEST_F(RailText, SetsTheGlyphsOneAfterAnother) {
  std::vector<text_stroke> strokes;
  double width = 0;
  char missing = 0;
  ASSERT_TRUE(lay_out_text("LT", 21, &strokes, &width, &missing));
  EXPECT_EQ(width, 17 + 16);
  ASSERT_EQ(strokes.size(), 4u);
  auto at = [&](std::size_t s, std::size_t k) {
    return std::to_string(int(strokes[s][k].x)) + "," + std::to_string(int(strokes[s][k].y));
  };
  EXPECT_EQ(at(0, 0) + " " + at(0, 1), "4,21 4,0");   // L's stem
  EXPECT_EQ(at(1, 0) + " " + at(1, 1), "4,0 16,0");   // its foot
  EXPECT_EQ(at(2, 0) + " " + at(2, 1), "25,21 25,0");  // T's stem, 17 on
  EXPECT_EQ(at(3, 0) + " " + at(3, 1), "18,21 32,21");
  EXPECT_FALSE(lay_out_text("A~", 21, &strokes, &width, &missing));
  EXPECT_EQ(missing, '~');
}

// "I" (one stroke at 4 of an advance of 8) and "L" (its stem at 4 of 17) at cap height 42 on a
// rail 100 wide along X from 0 to 1000, and along Y: the first stroke's place for each
// alignment, mirrored, turned; refused where it leaves the rail or meets a keep-out.
TEST_F(RailText, SetsTheTextOnItsRail) {
  struct row {
    const char* why;
    const char* text;
    text_align align;
    bool along_x;
    bool mirrored;
    std::int64_t size;
    std::vector<rail_keep_out> keep_outs;
    const char* stroke;
  };
  const row rows[] = {
      {"left: a rail's width from its end, the cap height centred across", "I", text_align::left,
       true, false, 42, {}, "108,71 108,29"},
      {"centre", "I", text_align::centre, true, false, 42, {}, "500,71 500,29"},
      {"right", "I", text_align::right, true, false, 42, {}, "892,71 892,29"},
      {"L as it reads from above", "L", text_align::left, true, false, 42, {}, "108,71 108,29"},
      {"mirrored: the stem stands at the other side of the glyph", "L", text_align::left, true,
       true, 42, {}, "126,71 126,29"},
      {"along Y, reading upward: the tops face the left", "I", text_align::left, false, false, 42,
       {}, "29,108 71,108"},
      {"too tall for the rail", "I", text_align::left, true, false, 100, {}, "none"},
      {"a fiducial in the way", "I", text_align::left, true, false, 42, {{120, 50, 20}}, "none"},
      {"a fiducial beside it", "I", text_align::left, true, false, 42, {{150, 50, 20}},
       "108,71 108,29"},
  };
  for (const row& r : rows) {
    rail_text_request request;
    request.align = r.align;
    request.size = r.size;
    const film_box rail = r.along_x ? film_box{0, 0, 1000, 100} : film_box{0, 0, 100, 1000};
    char missing = 0;
    auto drawn = set_on_rail(r.text, request, rail, r.along_x, r.mirrored, r.keep_outs, &missing);
    std::string seen = "none";
    if (drawn) {
      ASSERT_FALSE(drawn->strokes.empty()) << r.why;
      seen.clear();
      for (const text_mark_point& p : drawn->strokes[0])
        seen += (seen.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
      EXPECT_EQ(drawn->stroke, 5) << r.why;
    }
    EXPECT_EQ(seen, r.stroke) << r.why;
  }
}

}  // namespace
