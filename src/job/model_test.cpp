#include "job/model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The directory that holds a job file's boards: up to the later of the last "/" and "\".
TEST(JobDirectory, CutsThePathAtItsLastSeparator) {
  struct row {
    std::string path;
    std::string expected;
  };
  const row rows[] = {
      {"jobs/demo.job", "jobs"},
      {"C:\\jobs\\demo.job", "C:\\jobs"},
      {"demo.job", "."},
      {"", "."},
      {"/demo.job", ""},
      {"\\demo.job", ""},
      {"/srv/jobs/demo.job", "/srv/jobs"},
      {"a/b\\c.job", "a/b"},     // the backslash is later
      {"a\\b/c.job", "a\\b"},    // the slash is later
      {"C:\\jobs/sub/d.job", "C:\\jobs/sub"},
      {"jobs/", "jobs"},
      {"./demo.job", "."},
      {"../up/demo.job", "../up"},
      {"a//b.job", "a/"},
      {"//b.job", "/"},
  };
  for (const row& r : rows) EXPECT_EQ(job_directory(r.path), r.expected) << r.path;
}

TEST(JobModel, StartsEmptyWithTheDefaultPanelBoard) {
  job j;
  EXPECT_EQ(j.jobfile, "");
  EXPECT_EQ(j.jobdir, "");
  EXPECT_EQ(j.output_name, "");
  EXPECT_EQ(j.output_dir, "");
  EXPECT_TRUE(j.boards.empty());
  EXPECT_TRUE(j.places.empty());
  EXPECT_EQ(j.panel_board.name, "default");
  EXPECT_TRUE(j.panel_board.layers.empty());
  EXPECT_EQ(j.panel_offset.x, 0);
  EXPECT_EQ(j.panel_offset.y, 0);
  EXPECT_EQ(j.hole_offset.x, 0);
  EXPECT_EQ(j.hole_offset.y, 0);
}

void expect_fresh_panel(const job& j, const std::string& name) {
  EXPECT_EQ(j.panel_board.name, name);
  ASSERT_EQ(j.panel_board.layers.size(), 3u);
  const char* const names[] = {"top", "bottom", "drill"};
  const char* const files[] = {"top.gbr", "bottom.gbr", "holes.drl"};
  for (size_t i = 0; i < 3; ++i) {
    const panel_layer& l = j.panel_board.layers[i];
    EXPECT_EQ(l.name, names[i]);
    EXPECT_EQ(l.file, files[i]);
    for (const aperture& a : l.apertures) EXPECT_EQ(a.shape, shape_free) << l.name;
    for (const drill& d : l.drills) {
      EXPECT_EQ(d.dia, 0) << l.name;
      EXPECT_TRUE(d.hits.empty()) << l.name;
    }
  }
}

TEST(JobModel, SetOutputBeforeAnyLoadUsesTheEmptyJobDirectory) {
  job j;
  j.set_output("p1");
  EXPECT_EQ(j.output_name, "p1");
  EXPECT_EQ(j.output_dir, "/p1");
  expect_fresh_panel(j, "p1");
}

// A second output replaces the first and drops everything merged into the old panel board.
TEST(JobModel, SetOutputTwiceRebuildsThePanelBoard) {
  job j;
  j.jobdir = "jobs";
  j.set_output("first");
  panel_layer& top = j.panel_board.layers.front();
  top.apertures[10].shape = 'C';
  j.panel_board.layers[2].drills[1].dia = 0.8f;
  j.panel_board.layers[2].drills[1].hits.push_back({1, 2});
  j.panel_board.add_layer("extra", "extra.gbr");

  j.set_output("second");
  EXPECT_EQ(j.output_name, "second");
  EXPECT_EQ(j.output_dir, "jobs/second");
  expect_fresh_panel(j, "second");
}

TEST(JobModel, FindBoardTakesTheFirstOfEqualNames) {
  job j;
  j.boards.emplace_back("alpha");
  j.boards.emplace_back("Beta");
  j.boards.emplace_back("alpha");
  j.boards.back().source = "second";
  EXPECT_EQ(j.find_board("alpha"), &j.boards[0]);
  EXPECT_EQ(j.find_board("Beta"), &j.boards[1]);
  EXPECT_EQ(j.find_board("beta"), nullptr) << "case is significant";
  EXPECT_EQ(j.find_board("alph"), nullptr) << "the whole text is compared";
  EXPECT_EQ(j.find_board("alpha "), nullptr);
  EXPECT_EQ(j.find_board(""), nullptr);
}

TEST(JobModel, AddLayerAppendsAndFindLayerTakesTheFirst) {
  board b("cpu");
  b.add_layer("top", "a.gbr");
  b.add_layer("Top", "b.gbr");
  b.add_layer("top", "c.gbr");
  ASSERT_EQ(b.layers.size(), 3u);
  for (const board_layer& l : b.layers) EXPECT_EQ(l.owner, &b);
  EXPECT_EQ(b.find_layer("top"), &b.layers[0]);
  EXPECT_EQ(b.find_layer("Top"), &b.layers[1]);
  EXPECT_EQ(b.find_layer("TOP"), nullptr);
  EXPECT_EQ(b.find_layer("drill"), nullptr);
  EXPECT_EQ(b.layers[2].file, "c.gbr");
}

// Placements refer to boards by address: appending more boards must not move the first.
TEST(JobModel, RecordsKeepTheirPlaceAsTheListsGrow) {
  job j;
  j.boards.emplace_back("first");
  board* first = &j.boards.front();
  first->add_layer("top", "t.gbr");
  board_layer* first_layer = &first->layers.front();
  for (int i = 0; i < 2000; ++i) {
    j.boards.emplace_back("b" + std::to_string(i));
    first->add_layer("l" + std::to_string(i), "f");
  }
  EXPECT_EQ(&j.boards.front(), first);
  EXPECT_EQ(&first->layers.front(), first_layer);
  EXPECT_EQ(j.find_board("first"), first);
}

}  // namespace
