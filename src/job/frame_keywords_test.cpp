#include "job/frame_keywords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "job/model.h"
#include "scratch_test.h"

namespace {

class FrameLines : public scratch_test {};

// The frame's lines as a job holds them, one text for a table.
std::string describe(const job& j) {
  auto length = [](std::int64_t nm) { return length_word_text(nm, job_unit::mil); };
  std::string s;
  if (j.frame)
    s += "frame " + length(j.frame->width) +
         (j.frame->rails == frame_rails::x ? " x" : j.frame->rails == frame_rails::y ? " y" : " all");
  if (j.vscore) s += j.vscore->on_outline ? "; vscore outline" : "; vscore";
  if (j.fiducials)
    s += "; fiducials " + length(j.fiducials->diameter) + " " + length(j.fiducials->opening) +
         " " + length(j.fiducials->distance);
  if (j.tooling_holes)
    s += "; tooling " + length(j.tooling_holes->diameter) + " " + length(j.tooling_holes->distance);
  return s;
}

// Each job text: what the frame's lines give, and the first message (empty: none).
TEST_F(FrameLines, ReadWithTheirRefusals) {
  struct row {
    const char* text;
    const char* read;
    const char* error;
  };
  const row rows[] = {
      {"all_layers\nframe 200\nvscore\n", "frame 200 all; vscore", ""},
      {"frame 5.08mm y\nvscore outline\nfiducials 1mm 2mm 300\ntooling_holes .125in 100\n"
       "all_layers\n",
       "frame 200 y; vscore outline; fiducials 1mm 2mm 300; tooling 125 100", ""},
      {"all_layers\nframe 100 x\nframe 300 all\n", "frame 300 all", ""},
      {"frame 200\nvscore\n", "frame 200 all; vscore", ""},
      {"all_layers\ntooling_holes 125 100\n", "; tooling 125 100",
       "load job: tooling_holes needs frame\n"},
      {"vscore\n", "; vscore", "load job: vscore needs frame\n"},
      {"all_layers\nframe 200 z\n", "", "load job: bad rails z\n"},
      {"all_layers\nframe 200\nvscore outside\n", "frame 200 all", "load job: bad vscore outside\n"},
      {"all_layers\nframe -5\n", "", "load job: bad frame size -5\n"},
      {"all_layers\nframe 200\nfiducials 40 0 300\n", "frame 200 all",
       "load job: bad fiducials size 0\n"},
      {"all_layers\nframe\n", "", "load job: missing argument for frame\n"},
      {"all_layers\nframe 200\ntooling_holes 125\n", "frame 200 all",
       "load job: missing argument for tooling_holes\n"},
      {"all_layers\nframe 2OO\n", "", "load job: bad number 2OO\n"},
  };
  for (const row& r : rows) {
    job j;
    std::istringstream in(r.text);
    testing::internal::CaptureStderr();
    j.read(in);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(describe(j), r.read) << r.text;
    // The first line of the first message: later ones follow from the first.
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), r.error) << r.text;
  }
}

// The saved job holds the frame's lines, and reads back into the same frame.
TEST_F(FrameLines, SavedAndReadBack) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  job first;
  std::istringstream in("all_layers\nframe 150 y\nvscore outline\nfiducials 40 80 300\n"
                        "tooling_holes 125 100\n");
  first.read(in);
  first.save("saved.txt");
  job second;
  testing::internal::CaptureStderr();
  second.load("saved.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::filesystem::current_path(previous);
  EXPECT_EQ(describe(second), describe(first));
  EXPECT_EQ(describe(second), "frame 150 y; vscore outline; fiducials 40 80 300; tooling 125 100");
}

}  // namespace
