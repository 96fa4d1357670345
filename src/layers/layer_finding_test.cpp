// find_layers: the rules that name a board's files, each with a small fixture, and the
// refusals with their messages.
#include "layers/layer_finding.h"

#include <gtest/gtest.h>

#include "job/model.h"
#include "scratch_test.h"

namespace {

// A film of a few lines; `extra` goes after the format statement (attributes).
std::string film(const std::string& extra = "") {
  return "G04 a small film*\n%FSLAX26Y26*%\n%MOMM*%\n" + extra +
         "%ADD10C,0.1*%\nD10*\nX0Y0D03*\nM02*\n";
}
// A drill file of a few lines; `extra` goes after M48 (attribute comments).
std::string drill(const std::string& extra = "") {
  return "M48\n" + extra + "METRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nM30\n";
}

class LayerFinding : public scratch_test {
 protected:
  // The board's layers after the finding, "name=file" each; the errors on standard error.
  std::string find(board& b, std::string* errors = nullptr) {
    testing::internal::CaptureStderr();
    find_board_layers(b, (dir_ / "b").string());
    std::string err = testing::internal::GetCapturedStderr();
    if (errors) *errors = err;
    std::string s;
    for (const board_layer& l : b.layers) s += (s.empty() ? "" : " ") + l.name + "=" + l.file;
    return s;
  }
  std::string path(const std::string& file) { return (dir_ / "b" / file).string(); }
};

TEST(FileContent, ByContentNotByName) {
  EXPECT_EQ(content_of(film()), file_content::film);
  EXPECT_EQ(content_of(drill()), file_content::drill);
  EXPECT_EQ(content_of("M48\r\n;x\r\n"), file_content::drill);
  EXPECT_EQ(content_of("Ref Val Package PosX PosY Rot Side\n"), file_content::other);
  EXPECT_EQ(content_of("{\"Header\": {}}\n"), file_content::other);
  // Excellon without its M48 header: tools among the holes, coordinates, the program's end.
  EXPECT_EQ(content_of("; no header\nT1C0.8\nX1.0Y1.0\nM30\n"), file_content::drill);
  EXPECT_EQ(content_of("%\r\nT01C0.032\r\nT01\r\nX0100Y0100\r\nM30\r\n"), file_content::drill);
  // Tools without sizes cannot be read; a list of positions is no drill file.
  EXPECT_EQ(content_of("T01\nX0100Y0100\nM30\n"), file_content::other);
  EXPECT_EQ(content_of("T1C0.8\nX1.0Y1.0\n"), file_content::other);
  EXPECT_EQ(content_of("X1Y1D03*\nT1C0.8\nX1Y1\nM30\n"), file_content::other);
}

TEST(FileFunction, StandardNamesAndThosePassedOver) {
  struct row {
    const char* function;
    found_function::kind what;
    const char* name;
  };
  const row rows[] = {
      {"Copper,L1,Top", found_function::layer, "top"},
      {"Copper,L4,Bot", found_function::layer, "bottom"},
      {"Copper,L2,Inr", found_function::layer, "inner1"},
      {"Copper,L3,Inr,Signal", found_function::layer, "inner2"},
      {"Soldermask,Bot", found_function::layer, "bottom_mask"},
      {"Legend,Top", found_function::layer, "top_silk"},
      {"Paste,Bot", found_function::layer, "bottom_paste"},
      {"Profile,NP", found_function::layer, "outline"},
      {"Plated,1,4,PTH", found_function::layer, "drill"},
      {"Plated,1,2,PTH,Drill", found_function::layer, "drill"},
      {"NonPlated,1,4,NPTH", found_function::layer, "npth"},
      {"Plated,1,2,Blind", found_function::blind_or_buried, ""},
      {"Plated,2,3,Buried", found_function::blind_or_buried, ""},
      {"Drillmap", found_function::passed_over, ""},
      {"AssemblyDrawing,Top", found_function::passed_over, ""},
      {"Component,L1,Top", found_function::passed_over, ""},
      {"Other,User", found_function::passed_over, ""},
      {"Copper,L1,Bot,Plane", found_function::layer, "bottom"},
      {"Copper,Top", found_function::unknown, ""},
      {"Wonders,Top", found_function::unknown, ""},
  };
  for (const row& r : rows) {
    found_function f = layer_of_function(r.function);
    EXPECT_EQ(f.what, r.what) << r.function;
    EXPECT_EQ(f.name, r.name) << r.function;
  }
}

TEST(FileFunction, StatedInEachForm) {
  EXPECT_EQ(stated_file_function(film("%TF.FileFunction,Copper,L2,Bot*%\n")), "Copper,L2,Bot");
  EXPECT_EQ(stated_file_function("G04 #@! TF.FileFunction,Soldermask,Top*\n"), "Soldermask,Top");
  EXPECT_EQ(stated_file_function(drill("; #@! TF.FileFunction,NonPlated,1,2,NPTH\n")),
            "NonPlated,1,2,NPTH");
  EXPECT_EQ(stated_file_function(film()), std::nullopt);
}

TEST(FileName, ConventionsOfTheCommonCadTools) {
  struct row {
    const char* file;
    file_content content;
    const char* name;
  };
  const file_content F = file_content::film, D = file_content::drill;
  const row rows[] = {
      // today's open-source CAD tool
      {"board-F_Cu.gbr", F, "top"},
      {"board-B_Cu.gbr", F, "bottom"},
      {"board-In1_Cu.gbr", F, "inner1"},
      {"board-In12_Cu.gbr", F, "inner12"},
      {"BOARD-F_MASK.GBR", F, "top_mask"},
      {"board-B_Mask.gbr", F, "bottom_mask"},
      {"board-F_Silkscreen.gbr", F, "top_silk"},
      {"board-B_SilkS.gbr", F, "bottom_silk"},
      {"board-F_Paste.gbr", F, "top_paste"},
      {"board-B_Paste.gbr", F, "bottom_paste"},
      {"board-Edge_Cuts.gbr", F, "outline"},
      {"board-F.Cu.gbr", F, "top"},
      {"board-PTH.drl", D, "drill"},
      {"board-NPTH.drl", D, "npth"},
      {"board.drl", D, "drill"},
      // the three-letter extensions that many tools use
      {"board.GTL", F, "top"},
      {"board.gbl", F, "bottom"},
      {"board.G1", F, "inner1"},
      {"board.G30", F, "inner30"},
      {"board.GP2", F, "inner2"},
      {"board.GTS", F, "top_mask"},
      {"board.GBS", F, "bottom_mask"},
      {"board.GTO", F, "top_silk"},
      {"board.GBO", F, "bottom_silk"},
      {"board.GTP", F, "top_paste"},
      {"board.GBP", F, "bottom_paste"},
      {"board.GKO", F, "outline"},
      {"board.GM1", F, "outline"},
      {"board.GML", F, "outline"},
      {"board.DRL", D, "drill"},
      {"board.TXT", D, "drill"},
      {"board-NPTH.TXT", D, "npth"},
      {"board.XLN", D, "drill"},
      // the classic CAM extensions
      {"board.cmp", F, "top"},
      {"board.sol", F, "bottom"},
      {"board.stc", F, "top_mask"},
      {"board.sts", F, "bottom_mask"},
      {"board.plc", F, "top_silk"},
      {"board.pls", F, "bottom_silk"},
      {"board.crc", F, "top_paste"},
      {"board.crs", F, "bottom_paste"},
      {"board.dim", F, "outline"},
      {"board.drd", D, "drill"},
      // names no convention gives, and names of the other kind of file
      {"board.G31", F, ""},
      {"board.gbr", F, ""},
      {"board-User_1.gbr", F, ""},
      {"board.GTL", D, ""},
      {"board.drl", F, ""},
  };
  for (const row& r : rows) EXPECT_EQ(layer_of_file_name(r.file, r.content), r.name) << r.file;
}

// The job file names first, then a file's own attribute, then its name; a later rule that
// says nothing, or the same, or only "a drill file" (.drl), leaves the first one's layer.
TEST_F(LayerFinding, TheFirstRuleThatAppliesNamesTheFile) {
  write_file("b/b.gbrjob",
             "{\"FilesAttributes\": [{\"Path\": \"one.gbr\", \"FileFunction\": \"Copper,L1,Top\","
             " \"FilePolarity\": \"Positive\"}, {\"Path\": \"b-F_Mask.gbr\", \"FileFunction\": "
             "\"Soldermask,Top\"}]}\n");
  write_file("b/one.gbr", film());                                         // job file names it
  write_file("b/b-F_Mask.gbr", film());                                    // job file and name
  write_file("b/two.gbr", film("G04 #@! TF.FileFunction,Copper,L2,Bot*\n"));    // attribute
  write_file("b/b-F_Silkscreen.gbr", film("%TF.FileFunction,Legend,Top*%\n"));  // both agree
  write_file("b/b.GKO", film());                                                // name
  write_file("b/vias.drl", drill("; #@! TF.FileFunction,Plated,1,2,PTH\n"));
  write_file("b/parts.drl", drill("; #@! TF.FileFunction,Plated,1,2,PTH\n"));
  write_file("b/mount.drl", drill("; #@! TF.FileFunction,NonPlated,1,2,NPTH\n"));
  write_file("b/b-pos.csv", "Ref,Val,PosX\n");
  write_file("b/b-drl_map.gbr", film("%TF.FileFunction,Drillmap*%\n"));
  write_file("b/b-User_Drawings.gbr", film("%TF.FileFunction,Other,User*%\n"));
  board b("b");
  std::string errors;
  EXPECT_EQ(find(b, &errors),
            "top=one.gbr bottom=two.gbr top_mask=b-F_Mask.gbr top_silk=b-F_Silkscreen.gbr "
            "outline=b.GKO drill=parts.drl drill=vias.drl npth=mount.drl");
  EXPECT_EQ(errors, "");
}

TEST_F(LayerFinding, ALayerLineWinsOverAFoundFile) {
  write_file("b/b-F_Cu.gbr", film());
  write_file("b/mine.gbr", film());
  write_file("b/b-B_Cu.gbr", film());
  write_file("b/b-PTH.drl", drill());
  write_file("b/extra.drl", drill());
  board b("b");
  b.add_layer("top", "mine.gbr");
  b.add_layer("drill", "extra.drl");
  EXPECT_EQ(find(b), "top=mine.gbr drill=extra.drl bottom=b-B_Cu.gbr");
}

// Copper numbered from the top (1 the top, the directory's highest number the bottom), and
// sides numbered the same way, as several CAD tools name their films.
TEST_F(LayerFinding, NumberedCopperAndSides) {
  write_file("b/Layer 1.gbr", film());
  write_file("b/L2.gbr", film());
  write_file("b/layer3.gbr", film());
  write_file("b/Layer 4.gbr", film());
  write_file("b/soldermask 1.gbr", film());
  write_file("b/soldermask 2.gbr", film());
  write_file("b/Silkscreen1.gbr", film());
  write_file("b/board-nonplated.drl", drill());
  write_file("b/board.drl", drill());
  board b("b");
  EXPECT_EQ(find(b),
            "top=Layer 1.gbr bottom=Layer 4.gbr inner1=L2.gbr inner2=layer3.gbr "
            "top_mask=soldermask 1.gbr bottom_mask=soldermask 2.gbr top_silk=Silkscreen1.gbr "
            "drill=board.drl npth=board-nonplated.drl");
  // The same numbering by extension: .m1 and .m2 the masks, .s1 the top silkscreen.
  std::filesystem::remove_all(dir_ / "b");
  write_file("b/board.GTL", film());
  write_file("b/board.m1", film());
  write_file("b/board.m2", film());
  write_file("b/board.s1", film());
  board c("b");
  EXPECT_EQ(find(c), "top=board.GTL top_mask=board.m1 bottom_mask=board.m2 top_silk=board.s1");
}

TEST_F(LayerFinding, Refusals) {
  struct row {
    const char* why;
    std::vector<std::pair<std::string, std::string>> files;
    std::string error;  // with PATH standing for the board directory
  };
  const row rows[] = {
      {"a film no rule names",
       {{"b-F_Cu.gbr", film()}, {"wonders.gbr", film()}},
       "add_board: can't tell the layer of PATH/wonders.gbr; name it with a layer line\n"},
      {"a drill file no rule names",
       {{"parts.exc", drill()}},
       "add_board: can't tell the layer of PATH/parts.exc; name it with a layer line\n"},
      {"two films of one layer",
       {{"b-F_Cu.gbr", film()}, {"b.GTL", film()}},
       "add_board: PATH/b-F_Cu.gbr and PATH/b.GTL are both layer top\n"},
      {"blind holes",
       {{"b-1-2.drl", drill("; #@! TF.FileFunction,Plated,1,2,Blind\n")}},
       "add_board: PATH/b-1-2.drl holds blind or buried holes\n"},
      {"buried holes",
       {{"b-2-3.drl", drill("; #@! TF.FileFunction,Plated,2,3,Buried\n")}},
       "add_board: PATH/b-2-3.drl holds blind or buried holes\n"},
      {"words of two layers at once",
       {{"Top Bottom Copper.gbr", film()}},
       "add_board: can't tell the layer of PATH/Top Bottom Copper.gbr; name it with a layer "
       "line\n"},
      {"an attribute and a name that disagree, listed file by file",
       {{"b-F_Cu.gbr", film("%TF.FileFunction,Copper,L2,Bot*%\n")}, {"b.GTS", film()}},
       "add_board: the rules name PATH/b-F_Cu.gbr both bottom and top; found:\n"
       "  PATH/b-F_Cu.gbr: bottom (attribute \"Copper,L2,Bot\"), but top (name \"-F_Cu\")\n"
       "  PATH/b.GTS: top_mask (name \".GTS\")\n"},
      {"an extension and the words of the same name that disagree",
       {{"Top Copper.GBL", film()}},
       "add_board: the rules name PATH/Top Copper.GBL both bottom and top; found:\n"
       "  PATH/Top Copper.GBL: bottom (name \".GBL\"), but top (name \"top copper\")\n"},
      {"an unplated attribute against a plated name",
       {{"b-PTH.drl", drill("; #@! TF.FileFunction,NonPlated,1,2,NPTH\n")}},
       "add_board: the rules name PATH/b-PTH.drl both npth and drill; found:\n"
       "  PATH/b-PTH.drl: npth (attribute \"NonPlated,1,2,NPTH\"), but drill (name \"pth\")\n"},
      {"inner 2 without inner 1",
       {{"b-F_Cu.gbr", film()}, {"b-In2_Cu.gbr", film()}, {"b-B_Cu.gbr", film()}},
       "add_board: the copper layers of PATH have a gap, inner2 without inner1; found:\n"
       "  PATH/b-B_Cu.gbr: bottom (name \"-B_Cu\")\n"
       "  PATH/b-F_Cu.gbr: top (name \"-F_Cu\")\n"
       "  PATH/b-In2_Cu.gbr: inner2 (name \"-In2_Cu\")\n"},
      {"inner copper without a bottom",
       {{"b-F_Cu.gbr", film()}, {"b-In1_Cu.gbr", film()}},
       "add_board: the copper layers of PATH have a gap, inner layers without a bottom; "
       "found:\n"
       "  PATH/b-F_Cu.gbr: top (name \"-F_Cu\")\n"
       "  PATH/b-In1_Cu.gbr: inner1 (name \"-In1_Cu\")\n"},
      {"two bottoms: the highest numbered layer and a named bottom",
       {{"Layer 1.gbr", film()}, {"Layer 2.gbr", film()}, {"Bottom.gbr", film()}},
       "add_board: PATH/Bottom.gbr and PATH/Layer 2.gbr are both layer bottom\n"},
      {"a side numbered between the top and the bottom",
       {{"mask1.gbr", film()}, {"mask2.gbr", film()}, {"mask3.gbr", film()}},
       "add_board: can't tell the layer of PATH/mask2.gbr; name it with a layer line\n"},
      {"no layer file", {{"readme.txt", "a board\n"}}, "add_board: no layer files in PATH\n"},
  };
  for (const row& r : rows) {
    std::filesystem::remove_all(dir_ / "b");
    std::filesystem::create_directories(dir_ / "b");
    for (const auto& [name, text] : r.files) write_file("b/" + name, text);
    board b("b");
    std::string errors;
    find(b, &errors);
    std::string want = r.error;
    for (std::size_t at; (at = want.find("PATH")) != std::string::npos;)
      want.replace(at, 4, (dir_ / "b").string());
    EXPECT_EQ(errors, want) << r.why;
  }
  board missing("b");
  std::filesystem::remove_all(dir_ / "b");
  std::string errors;
  find(missing, &errors);
  EXPECT_EQ(errors, "add_board: no layer files in " + (dir_ / "b").string() + "\n");
}

}  // namespace
