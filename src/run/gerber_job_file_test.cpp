// The panel's Gerber job file: read back as JSON, it must give the panel's size, its copper
// layer count and every panel file with its function.
#include "run/gerber_job_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "job/model.h"
#include "run/panel_layers.h"

namespace {

class GerberJobFile : public testing::Test {
 protected:
  void SetUp() override {
    j_.set_output("panel");
    j_.all_layers = true;
  }
  board& add_board(const std::string& name, film_box box,
                   std::initializer_list<const char*> layers) {
    j_.boards.emplace_back(name);
    board& b = j_.boards.back();
    b.box = box;
    for (const char* l : layers) b.add_layer(l, std::string(l) + ".gbr");
    return b;
  }
  void add_place(board& b, int x, int y) {
    j_.places.emplace_back(static_cast<int>(j_.places.size()) + 1);
    j_.places.back().board = &b;
    j_.places.back().xofs = x * nm_per_mil;
    j_.places.back().yofs = y * nm_per_mil;
  }
  nlohmann::json read_back() {
    EXPECT_TRUE(plan_panel_layers(j_));
    return nlohmann::json::parse(gerber_job_text(j_, "2024-03-02T09:30:15+00:00"));
  }
  job j_;
};

TEST_F(GerberJobFile, NamesEveryPanelFileWithItsFunction) {
  board& a = add_board("a", {0, 0, 1000, 500},
                       {"inner2", "gold", "bottom", "top", "inner1", "top_mask", "drill", "npth"});
  add_place(a, 0, 0);
  nlohmann::json doc = read_back();
  EXPECT_EQ(doc["Header"]["CreationDate"], "2024-03-02T09:30:15+00:00");
  EXPECT_EQ(doc["Header"]["GenerationSoftware"]["Application"], "panelize");
  EXPECT_EQ(doc["GeneralSpecs"]["LayerNumber"], 4);
  struct row {
    const char* path;
    const char* function;  // empty: none
    const char* polarity;
  };
  const row rows[] = {
      {"top.gbr", "Copper,L1,Top", "Positive"},       {"bottom.gbr", "Copper,L4,Bot", "Positive"},
      {"inner1.gbr", "Copper,L2,Inr", "Positive"},    {"inner2.gbr", "Copper,L3,Inr", "Positive"},
      {"top_mask.gbr", "Soldermask,Top", "Negative"}, {"holes.drl", "Plated,1,4,PTH", "Positive"},
      {"npth.drl", "NonPlated,1,4,NPTH", "Positive"}, {"gold.gbr", "", "Positive"},
  };
  const nlohmann::json& files = doc["FilesAttributes"];
  ASSERT_EQ(files.size(), std::size(rows));
  for (std::size_t k = 0; k < files.size(); ++k) {
    EXPECT_EQ(files[k]["Path"], rows[k].path);
    if (*rows[k].function)
      EXPECT_EQ(files[k]["FileFunction"], rows[k].function) << rows[k].path;
    else
      EXPECT_FALSE(files[k].contains("FileFunction")) << rows[k].path;
    EXPECT_EQ(files[k]["FilePolarity"], rows[k].polarity) << rows[k].path;
  }
}

// The size is that of the union of the placements' boxes, in millimetres.
TEST_F(GerberJobFile, SizeOfThePlacementsInMillimetres) {
  board& a = add_board("a", {100, 100, 1100, 600}, {"top", "drill"});
  board& b = add_board("b", {0, 0, 500, 500}, {"top", "drill"});
  add_place(a, 0, 0);
  add_place(b, 2000, 1000);
  nlohmann::json doc = read_back();
  // x from 100 to 2500, y from 100 to 1500 thousandths of an inch.
  EXPECT_DOUBLE_EQ(doc["GeneralSpecs"]["Size"]["X"].get<double>(), 60.96);
  EXPECT_DOUBLE_EQ(doc["GeneralSpecs"]["Size"]["Y"].get<double>(), 35.56);
  EXPECT_EQ(doc["GeneralSpecs"]["LayerNumber"], 1);
}

TEST_F(GerberJobFile, PanelWithoutCoordinatesHasNoSize) {
  board& a = add_board("a", {}, {"top", "bottom", "drill"});
  add_place(a, 0, 0);
  nlohmann::json doc = read_back();
  EXPECT_FALSE(doc["GeneralSpecs"].contains("Size"));
  EXPECT_EQ(doc["GeneralSpecs"]["LayerNumber"], 2);
}

TEST(GerberJobFileDate, CreationDateInUtc) {
  EXPECT_EQ(creation_date_text(0), "1970-01-01T00:00:00+00:00");
  EXPECT_EQ(creation_date_text(1709371815), "2024-03-02T09:30:15+00:00");
}

}  // namespace
