// The layer a file's own text names: a film's layer name statement and layer comments, a drill
// file's plating comments; free text that merely mentions a layer says nothing.
#include "layers/content_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentNames, Films) {
  struct row {
    const char* why;
    const char* text;
    word_reading::kind what;
    const char* layer;
    int number;
  };
  using R = word_reading;
  const row rows[] = {
      {"a layer name statement", "%FSLAX46Y46*%\n%MOMM*%\n%LNBOTTOM COPPER*%\n", R::named,
       "bottom", 0},
      {"EasyEDA's layer comment", "G04 Layer: TopSilkscreenLayer*\n%FSLAX46Y46*%\n", R::named,
       "top_silk", 0},
      {"Altium's copper order", "G04 Layer_Color=255*\nG04 Layer_Physical_Order=2*\n",
       R::copper_number, "", 2},
      {"a layer name statement of no known words", "%LNSTUFF*%\nG04 Layer: Top Layer*\n",
       R::named, "top", 0},
      {"free text that mentions a side", "G04 the top copper of board a*\n%FSLAX46Y46*%\n",
       R::none, "", 0},
      {"Altium's colour alone", "G04 Layer_Color=255*\n", R::none, "", 0},
  };
  for (const row& r : rows) {
    word_reading w = read_content_name(r.text, false);
    EXPECT_EQ(w.what, r.what) << r.why;
    EXPECT_EQ(w.layer, r.layer) << r.why;
    EXPECT_EQ(w.number, r.number) << r.why;
  }
}

TEST(ContentNames, DrillFiles) {
  const std::pair<const char*, const char*> rows[] = {
      {"M48\n;TYPE=NON_PLATED\nMETRIC\n", "npth"},
      {"M48\n;TYPE=PLATED\nMETRIC\n", "drill"},
      {"; Plated\nM48\n", "drill"},
      {"; Non-Plated Through Holes\nM48\n", "npth"},
      {";T01 Holesize 1. = 10.000000 Tolerance = +2.000000/-2.000000 NON_PLATED MILS Quantity "
       "= 4\nT01C0.010\n",
       "npth"},
      // plated and unplated tools in one file: the name or the job decides, not the content
      {";T01 Holesize 1. = 10.0 Tolerance = 0 PLATED MILS Quantity = 2\n"
       ";T02 Holesize 2. = 125.0 Tolerance = 0 NON_PLATED MILS Quantity = 4\n",
       ""},
      // free text is no plating statement, nor is an attribute (read by its own rule)
      {"; the unplated mounting holes of board a\nM48\n", ""},
      {"; #@! TA.AperFunction,Plated,PTH,ComponentDrill\nM48\n", ""},
  };
  for (const auto& [text, layer] : rows) EXPECT_EQ(read_content_name(text, true).layer, layer) << text;
}

}  // namespace
