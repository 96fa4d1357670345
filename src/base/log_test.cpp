#include "base/log.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// A host that uses the job code without the tool's entry gets tracing and verbose output
// on and errors not fatal. The check runs in a freshly started copy of the test program,
// before anything has touched the switches.
TEST(LogStart, SwitchesHaveTheirStartValues) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::fprintf(stderr, "threshold=%d tracing=%d verbose=%d fatal=%d", log_threshold,
                     tracing, verbose, fatal_errors);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^threshold=1 tracing=1 verbose=1 fatal=0$");
}

class Log : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    debug_path_ = (dir_ / "db_log.txt").string();
  }

  std::string debug_path_;
};

// Levelled lines print up to the threshold, each with its line feed and a copy in the log.
TEST_F(Log, LevelledLinesPrintUpToTheThreshold) {
  open_debug_log(debug_path_.c_str());
  struct row {
    int level;
    bool printed;
  };
  const row rows[] = {{-100, true}, {0, true}, {1, true}, {2, false}, {3, false}, {1000, false}};
  std::string expected;
  testing::internal::CaptureStderr();
  for (const row& r : rows) {
    log_at_level(r.level, "level %d of %s", r.level, "text");
    if (r.printed) expected += "level " + std::to_string(r.level) + " of text\n";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
  EXPECT_EQ(file_text(debug_path_), expected);
}

TEST_F(Log, TraceLinesFollowTheTracingSwitch) {
  open_debug_log(debug_path_.c_str());
  testing::internal::CaptureStderr();
  log_debug("hidden %d", 1);
  set_tracing(1);
  log_debug("shown %s=%d", "x", 2);
  log_debug("with its own line feed\n");
  set_tracing(0);
  log_debug("hidden %d", 3);
  const std::string expected = "shown x=2\nwith its own line feed\n\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
  EXPECT_EQ(file_text(debug_path_), expected);
}

// Errors, warnings and verbose output make no copy in the debug log.
TEST_F(Log, ErrorsPrintAndReturnWhenNotFatal) {
  open_debug_log(debug_path_.c_str());
  const int before = error_count();
  testing::internal::CaptureStderr();
  log_error("load job: can't open %s", "x.job");
  log_error("load job: unrecognized command %s\n", "frob");
  log_error("%s", "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "load job: can't open x.job\nload job: unrecognized command frob\n\n\n");
  EXPECT_EQ(error_count(), before + 3);
  EXPECT_EQ(file_text(debug_path_), "");
}

TEST_F(Log, FatalErrorEndsTheProcessWithStatusOne) {
  EXPECT_EXIT(
      {
        set_fatal_errors(1);
        log_error("add_place: board %s not defined", "ghost");
        std::fprintf(stderr, "returned");
        std::exit(0);
      },
      testing::ExitedWithCode(1), "^add_place: board ghost not defined\n$");
}

TEST_F(Log, WarningsHaveAPrefixAndNoLineFeedAdded) {
  open_debug_log(debug_path_.c_str());
  testing::internal::CaptureStderr();
  log_warning("odd %s %d", "value", 7);
  log_warning("second\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: odd value 7Warning: second\n");
  EXPECT_EQ(file_text(debug_path_), "");
}

TEST_F(Log, VerboseOutputGoesToStandardOutputAsFormatted) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  log_verbose("hidden\n");
  set_verbose(1);
  log_verbose("shown %d", 5);
  log_verbose(" and %s\n", "more");
  set_verbose(0);
  log_verbose("hidden again\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown 5 and more\n");
}

// Messages far longer than any line buffer are neither cut nor overrun.
TEST_F(Log, LongMessagesAreWrittenWhole) {
  const std::string text(20000, 'w');
  set_tracing(1);
  testing::internal::CaptureStderr();
  log_debug("%s", text.c_str());
  log_at_level(1, "%s", text.c_str());
  log_warning("%s", text.c_str());
  log_error("%s", text.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            text + "\n" + text + "\n" + "Warning: " + text + text + "\n");
}

// Opening the log again empties it; a log that cannot be opened only loses the copies.
TEST_F(Log, DebugLogCanBeReopenedOrMissing) {
  open_debug_log(debug_path_.c_str());
  set_tracing(1);
  testing::internal::CaptureStderr();
  log_debug("before");
  open_debug_log(debug_path_.c_str());
  log_debug("after");
  EXPECT_EQ(file_text(debug_path_), "after\n");

  const std::string unusable = (dir_ / "no" / "such" / "db_log.txt").string();
  open_debug_log(unusable.c_str());
  log_debug("still printed");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "before\nafter\nstill printed\n");
  EXPECT_FALSE(fs::exists(unusable));
  EXPECT_EQ(file_text(debug_path_), "after\n");
}

// Standard error as a socket that keeps the bounds of every write: each message, its line
// end and the empty line it may end with, arrives as one write, however long it is.
TEST_F(Log, EachMessageIsOneWrite) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  const int saved_stderr = dup(STDERR_FILENO);
  ASSERT_GE(saved_stderr, 0);
  ASSERT_EQ(dup2(ends[0], STDERR_FILENO), STDERR_FILENO);
  const std::string long_text(9000, 'w');
  set_tracing(1);
  log_error("load job: unrecognized command %s\n", "frob");
  log_error("can't write %s", long_text.c_str());
  log_warning("odd %s %d", "value", 7);
  log_debug("scanning board %s", "alpha");
  log_at_level(1, "build_path: path=%s", "./panel/");
  log_error("drill_pass: unknown code %c", '\0');
  set_tracing(0);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  close(ends[0]);

  std::vector<std::string> writes;
  std::vector<char> buffer(100000);
  for (;;) {
    ssize_t n = recv(ends[1], buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    writes.emplace_back(buffer.data(), static_cast<size_t>(n));
  }
  close(ends[1]);
  const std::vector<std::string> expected = {
      "load job: unrecognized command frob\n\n",
      "can't write " + long_text + "\n",
      "Warning: odd value 7",
      "scanning board alpha\n",
      "build_path: path=./panel/\n",
      std::string("drill_pass: unknown code \0\n", 27),
  };
  EXPECT_EQ(writes, expected);
}

}  // namespace
