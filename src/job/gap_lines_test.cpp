// The lines of a frame with a gap in a whole job file: the gap read, the tab lines' needs
// checked at the end of the file, and the saved job read back into the same lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "milling/milled_panel.h"
#include "job/model.h"
#include "scratch_test.h"

namespace {

class GapLines : public scratch_test {};

// The frame's gap and the tab lines as a job holds them.
std::string describe(const job& j) {
  std::string s;
  if (j.frame) s += "gap " + std::to_string(j.frame->gap / nm_per_mil);
  for (const std::string& line : tab_lines(j.tab_lines, j.unit)) s += "; " + line;
  return s;
}

TEST_F(GapLines, ReadWithTheirRefusals) {
  struct row {
    const char* text;
    const char* read;
    const char* error;
  } rows[] = {
      {"all_layers\nframe 200 gap 100\ntabs 120\n", "gap 100; tabs 120", ""},
      {"all_layers\nframe 200 x gap 2.54mm\ntabs 120 3 max 500\nmill 100\nmouse_bites 20 30 5\n",
       "gap 100; tabs 120 3 max 500; mill 100; mouse_bites 20 30 5", ""},
      {"all_layers\nframe 200 x\n", "gap 0", ""},
      {"all_layers\nframe 200 gap\n", "", "load job: bad frame gap\n"},
      {"all_layers\nframe 200 y gap 100 more\n", "", "load job: bad frame gap\n"},
      {"all_layers\nframe 200 all wide\n", "", "load job: bad frame wide\n"},
      {"all_layers\nframe 200 gap -1\n", "", "load job: bad gap size -1\n"},
      {"tabs 120\n", "; tabs 120", "load job: tabs needs frame\n"},
      {"all_layers\nmill 100\n", "; mill 100", "load job: mill needs frame\n"},
      {"all_layers\nframe 200\nmouse_bites 20 30\n", "gap 0; mouse_bites 20 30",
       "load job: mouse_bites needs a frame gap\n"},
      {"all_layers\nframe 200 gap 100\nmouse_bites 20 30\n", "gap 100; mouse_bites 20 30",
       "load job: mouse_bites needs tabs\n"},
      {"all_layers\nframe 200 gap 100\ntabs 20\nmouse_bites 25 30\n",
       "gap 100; tabs 20; mouse_bites 25 30", "load job: mouse_bites wider than the tabs (mouse bites 25 mil across, tabs 20 mil wide)\n"},
  };
  for (const row& r : rows) {
    job j;
    std::istringstream in(r.text);
    testing::internal::CaptureStderr();
    j.read(in);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(describe(j), r.read) << r.text;
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), r.error) << r.text;
  }
}

TEST_F(GapLines, SavedAndReadBack) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  job first;
  std::istringstream in("all_layers\nframe 150 y gap 120\ntabs 100 2 max 300\nmill 90\n"
                        "mouse_bites 20 40 3\n");
  first.read(in);
  first.save("saved.txt");
  job second;
  testing::internal::CaptureStderr();
  second.load("saved.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::filesystem::current_path(previous);
  EXPECT_EQ(describe(second), "gap 120; tabs 100 2 max 300; mill 90; mouse_bites 20 40 3");
  EXPECT_EQ(second.frame->rails, frame_rails::y);
}

}  // namespace
