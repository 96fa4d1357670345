#include "cli/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/log.h"
#include "job/model.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

class Commands : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    set_tracing(1);
  }
  // Later tests in the same process find the job and the trace switch as before.
  void TearDown() override {
    process_job() = job();
    set_tracing(0);
    scratch_test::TearDown();
  }
};

// load_job acts on the one job of the process and leaves its own trace line first.
TEST_F(Commands, LoadJobLoadsTheProcessJob) {
  const std::string path = (dir_ / "a.job").string();
  std::ofstream(path) << "output first\n";
  testing::internal::CaptureStderr();
  load_job(path);
  std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(trace.rfind("load_job called\njob::load: filename=" + path + "\n", 0), 0u) << trace;
  EXPECT_EQ(&process_job(), &process_job());
  EXPECT_EQ(process_job().output_name, "first");
  EXPECT_EQ(process_job().jobfile, path);
}

TEST_F(Commands, LoadJobOfAMissingFileReportsIt) {
  const std::string path = (dir_ / "missing.job").string();
  testing::internal::CaptureStderr();
  load_job(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "load_job called\njob::load: filename=" + path + "\nload job: can't open " + path +
                "\nreason: No such file or directory\n");
}

TEST_F(Commands, HooksOnlyTrace) {
  board b("x");
  testing::internal::CaptureStderr();
  clear_boards_ui();
  add_board_ui(b);
  set_tracing(0);
  clear_boards_ui();
  add_board_ui(b);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "clear_boards_ui called\nadd_board_ui called\n");
  EXPECT_EQ(b.name, "x");
  EXPECT_TRUE(b.layers.empty());
}

}  // namespace
