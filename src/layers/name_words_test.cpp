// A file's name read as words: the splitting, and what the words say for films and drill files.
#include "layers/name_words.h"

#include <gtest/gtest.h>

namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : "|") + w;
  return s;
}

TEST(NameWords, SplitAtPunctuationCaseDigitsAndByTheVocabulary) {
  const std::pair<const char*, const char*> rows[] = {
      {"Bottom Copper.gbr", "bottom|copper|gbr"},
      {"COPPER_BOT.art", "copper|bot|art"},
      {"copper-bottom(1).pho", "copper|bottom|1|pho"},
      {"BoardOutline.gbr", "board|outline|gbr"},
      {"TOPSOLDERMASK.GBR", "top|soldermask|gbr"},
      {"ThruHoleNonPlated.drl", "thru|hole|non|plated|drl"},
      {"PCBTop.ger", "pcb|top|ger"},
      {"In12.Cu", "in|12|cu"},
      {"L2.gbr", "l|2|gbr"},
      // a word the vocabulary does not cover whole stays as it is: no "top" in "topaz"
      {"topaz.gbr", "topaz|gbr"},
      // one-letter words come only from the punctuation and the case, never from a run
      {"fab.gbr", "fab|gbr"},
  };
  for (const auto& [name, words] : rows) EXPECT_EQ(joined(name_words(name)), words) << name;
}

TEST(NameWords, FilmsByTheirWords) {
  using R = word_reading;
  struct row {
    const char* name;
    R::kind what;
    const char* layer;
    int number;
  };
  const row rows[] = {
      {"Bottom Copper.gbr", R::named, "bottom", 0},
      {"COPPER_BOT.art", R::named, "bottom", 0},
      {"copper-top.gbr", R::named, "top", 0},
      {"TopLayer.ger", R::named, "top", 0},
      {"board.top.gbr", R::named, "top", 0},  // a side alone is the copper
      {"TOPSOLDERMASK.GBR", R::named, "top_mask", 0},
      {"Top Solder.gbr", R::named, "top_mask", 0},  // a side with solder: the mask
      {"Solder.gbr", R::named, "bottom", 0},        // solder alone: the solder side
      {"Bottom Solder Paste.gbr", R::named, "bottom_paste", 0},
      {"TopPasteMaskLayer.gbr", R::named, "top_paste", 0},
      {"Component Side Legend.pho", R::named, "top_silk", 0},
      {"silkscreen_bottom.gbr", R::named, "bottom_silk", 0},
      {"Bottom Overlay.gbr", R::named, "bottom_silk", 0},
      {"board.bottommask.gbr", R::named, "bottom_mask", 0},
      {"Board Outline.gbr", R::named, "outline", 0},
      {"BoardOutlineLayer.gbr", R::named, "outline", 0},
      {"Edge.Cuts.gbr", R::named, "outline", 0},
      {"milling.gbr", R::named, "outline", 0},
      {"Inner1.gbr", R::named, "inner1", 0},
      {"In2.Cu.gbr", R::named, "inner2", 0},
      {"Layer 3.gbr", R::copper_number, "", 3},
      {"L2.gbr", R::copper_number, "", 2},
      {"G4.gbr", R::copper_number, "", 4},
      {"board.ly2", R::named, "inner1", 0},
      {"board_OUTLINES.gbr", R::named, "outline", 0},
      {"soldermask 2.gbr", R::side_number, "mask", 2},
      {"Silkscreen1.gbr", R::side_number, "silk", 1},
      // drawings and documents, passed over
      {"Drill Drawing.gbr", R::passed_over, "a drill drawing", 0},
      {"Top Assembly.gbr", R::passed_over, "a drawing or a document", 0},
      {"board-F_Fab.gbr", R::passed_over, "a drawing or a document", 0},
      {"board-Dwgs_User.gbr", R::passed_over, "a drawing or a document", 0},
      {"board-F_Courtyard.gbr", R::passed_over, "a drawing or a document", 0},
      {"KeepOutLayer.gbr", R::passed_over, "a drawing or a document", 0},
      {"board-B_CrtYd.gbr", R::passed_over, "a drawing or a document", 0},
      {"board-Margin.gbr", R::passed_over, "a drawing or a document", 0},
      // a film named as a drill file is its drawing
      {"NCDrill.gbr", R::passed_over, "a drill drawing", 0},
      {"board-NPTH.gbr", R::passed_over, "a drill drawing", 0},
      {"holes.drl", R::passed_over, "a drill drawing", 0},
      // words of two layers, or none
      {"Top Bottom.gbr", R::ambiguous, "", 0},
      {"Top Copper Mask.gbr", R::ambiguous, "", 0},
      {"Top Outline.gbr", R::ambiguous, "", 0},
      {"Inner 2 Top.gbr", R::ambiguous, "", 0},
      {"silkscreen.gbr", R::none, "", 0},
      {"copper.gbr", R::none, "", 0},
      {"b.GKO", R::none, "", 0},
      {"b_COPPER-TOP.gbr", R::named, "top", 0},  // the whole word wins over the lone letter  // a lone letter, perhaps the board's name, is no side
      {"board.gbr", R::none, "", 0},
      {"Mechanical 1.gbr", R::none, "", 0},
  };
  for (const row& r : rows) {
    word_reading w = read_name_words(r.name, false);
    EXPECT_EQ(w.what, r.what) << r.name;
    EXPECT_EQ(w.layer, r.layer) << r.name;
    EXPECT_EQ(w.number, r.number) << r.name;
  }
}

// The fault that matters most: a name that says unplated in any form is never plated holes.
TEST(NameWords, DrillFilesPlatedAndUnplated) {
  struct row {
    const char* name;
    const char* layer;
    bool weak;
  };
  const row rows[] = {
      {"board-nonplated.drl", "npth", false},
      {"board-non-plated.drl", "npth", false},
      {"board_NON_PLATED.txt", "npth", false},
      {"ThruHoleNonPlated.txt", "npth", false},
      {"board.unplated-drill.cnc", "npth", false},
      {"board-NP.drl", "npth", false},
      {"NPTH.exc", "npth", false},
      {"ThruHolePlated.txt", "drill", false},
      {"board-PTH.exc", "drill", false},
      {"board.plated-drill.cnc", "drill", false},
      {"NCDrill.cnc", "drill", true},
      {"holes.exc", "drill", true},
      {"parts.exc", "", false},
  };
  for (const row& r : rows) {
    word_reading w = read_name_words(r.name, true);
    EXPECT_EQ(w.layer, r.layer) << r.name;
    EXPECT_EQ(w.what, *r.layer ? word_reading::named : word_reading::none) << r.name;
    EXPECT_EQ(w.weak, r.weak) << r.name;
  }
}

}  // namespace
