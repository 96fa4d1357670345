// The table of standard layer names: kinds, order, panel files and file attributes.
#include "layers/layer_names.h"

#include <gtest/gtest.h>

TEST(LayerNames, DrillAndNpthAreTheDrillLayers) {
  EXPECT_EQ(kind_of_layer("drill"), layer_kind::drill);
  EXPECT_EQ(kind_of_layer("npth"), layer_kind::drill);
  for (const char* film : {"top", "outline", "inner3", "drills", "NPTH", "my_film"})
    EXPECT_EQ(kind_of_layer(film), layer_kind::film) << film;
}

TEST(LayerNames, StandardOrderPutsInnerCopperBetweenTheOuterAndTheMasks) {
  const char* const order[] = {"top",         "bottom",   "inner1",      "inner2",
                               "inner30",     "top_mask", "bottom_mask", "top_silk",
                               "bottom_silk", "top_paste", "bottom_paste", "outline",
                               "drill",       "npth"};
  int last = -1;
  for (const char* name : order) {
    EXPECT_GT(standard_layer_rank(name), last) << name;
    last = standard_layer_rank(name);
  }
  for (const char* other : {"inner0", "inner31", "inner01", "inner", "inner1x", "Top", "gold"})
    EXPECT_EQ(standard_layer_rank(other), -1) << other;
}

TEST(LayerNames, PanelFilesAndFileAttributes) {
  struct row {
    const char* name;
    const char* file;
    const char* function;  // for a panel of four copper layers
    const char* polarity;
  };
  const row rows[] = {
      {"top", "top.gbr", "Copper,L1,Top", "Positive"},
      {"inner1", "inner1.gbr", "Copper,L2,Inr", "Positive"},
      {"inner2", "inner2.gbr", "Copper,L3,Inr", "Positive"},
      {"bottom", "bottom.gbr", "Copper,L4,Bot", "Positive"},
      {"top_mask", "top_mask.gbr", "Soldermask,Top", "Negative"},
      {"bottom_mask", "bottom_mask.gbr", "Soldermask,Bot", "Negative"},
      {"top_silk", "top_silk.gbr", "Legend,Top", "Positive"},
      {"bottom_silk", "bottom_silk.gbr", "Legend,Bot", "Positive"},
      {"top_paste", "top_paste.gbr", "Paste,Top", "Positive"},
      {"bottom_paste", "bottom_paste.gbr", "Paste,Bot", "Positive"},
      {"outline", "outline.gbr", "Profile,NP", "Positive"},
      {"drill", "holes.drl", "Plated,1,4,PTH", "Positive"},
      {"npth", "npth.drl", "NonPlated,1,4,NPTH", "Positive"},
      {"gold", "gold.gbr", "", "Positive"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(panel_file_of_layer(r.name), r.file);
    EXPECT_EQ(file_function_of_layer(r.name, 4), r.function) << r.name;
    EXPECT_EQ(file_polarity_of_layer(r.name), r.polarity) << r.name;
  }
}

TEST(LayerNames, OnlyPlainNamesCanNameAPanelFile) {
  for (const char* good : {"top", "gold", "a.b"}) EXPECT_TRUE(is_plain_layer_name(good)) << good;
  for (const char* bad : {"", "../top", "a/b", "a\\b", ".hidden"})
    EXPECT_FALSE(is_plain_layer_name(bad)) << bad;
}
