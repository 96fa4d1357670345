#include "paths/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/ordered_work.h"
#include "run/process_end.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

class OutputFile : public scratch_test {
 protected:
  void TearDown() override {
    discard_outputs();
    scratch_test::TearDown();
  }

  std::string path(const std::string& name) { return (dir_ / name).string(); }


  // Names of the files in the scratch directory, sorted.
  std::string listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names) text += n + " ";
    return text;
  }
};

}  // namespace

// Nothing reaches the final names until the commit; then all of them do.
TEST_F(OutputFile, CommitPutsEveryTemporaryInPlace) {
  std::ofstream(path("top.gbr")) << "old top\n";
  output_file top, marker;
  ASSERT_TRUE(marker.open(path("file.txt")));
  ASSERT_TRUE(top.open(path("top.gbr")));
  marker.stream() << "output panel demo\n";
  top.stream() << "new top\n";
  EXPECT_TRUE(marker.close());
  EXPECT_TRUE(top.close());
  EXPECT_EQ(listing(), "file.txt.tmp top.gbr top.gbr.tmp ");
  EXPECT_EQ(file_text(path("top.gbr")), "old top\n");

  EXPECT_TRUE(commit_outputs());
  EXPECT_EQ(listing(), "file.txt top.gbr ");
  EXPECT_EQ(file_text(path("file.txt")), "output panel demo\n");
  EXPECT_EQ(file_text(path("top.gbr")), "new top\n");
  // Nothing is left pending: a further commit or discard changes nothing.
  EXPECT_TRUE(commit_outputs());
  discard_outputs();
  EXPECT_EQ(listing(), "file.txt top.gbr ");
}

// Whatever stands at the final names is replaced by the new file, on several threads as on
// one: a file (also one of many, whose other names keep its old bytes), a link to a file
// (the link, not what it points to), a named pipe; the files the commit let go of are closed
// again, none is left open.
TEST_F(OutputFile, CommitReplacesWhatStandsAtTheFinalNames) {
  for (int threads : {1, 4}) {
    set_worker_threads(threads);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(path("top.gbr")) << "old top\n";
    std::ofstream(path("shared.gbr")) << "old shared\n";
    fs::create_hard_link(path("shared.gbr"), path("other_name.gbr"));
    std::ofstream(path("target.gbr")) << "target\n";
    fs::create_symlink(path("target.gbr"), path("link.gbr"));
    ASSERT_EQ(mkfifo(path("pipe.gbr").c_str(), 0644), 0);
    auto open_fds = [] {
      return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto fds_before = open_fds();
    std::vector<std::string> names{"top.gbr", "shared.gbr", "link.gbr", "pipe.gbr"};
    {
      std::vector<output_file> files(names.size());
      for (std::size_t k = 0; k < names.size(); ++k) {
        ASSERT_TRUE(files[k].open(path(names[k])));
        files[k].stream() << "new " << names[k] << "\n";
        EXPECT_TRUE(files[k].close());
      }
    }
    EXPECT_TRUE(commit_outputs());
    for (const std::string& n : names) {
      EXPECT_EQ(file_text(path(n)), "new " + n + "\n") << n << ", " << threads << " threads";
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path(n)))) << n;
    }
    EXPECT_EQ(file_text(path("other_name.gbr")), "old shared\n");
    EXPECT_EQ(file_text(path("target.gbr")), "target\n");
    EXPECT_EQ(open_fds(), fds_before) << threads << " threads";
  }
  set_worker_threads(0);
}

TEST_F(OutputFile, DiscardKeepsThePreviousFiles) {
  std::ofstream(path("holes.drl")) << "old holes\n";
  output_file holes, film;
  ASSERT_TRUE(holes.open(path("holes.drl")));
  ASSERT_TRUE(film.open(path("bottom.gbr")));
  holes.stream() << "G90\n";
  EXPECT_TRUE(holes.close());
  film.stream() << "half";  // never closed: the assembly stopped here
  discard_outputs();
  EXPECT_EQ(listing(), "holes.drl ");
  EXPECT_EQ(file_text(path("holes.drl")), "old holes\n");
  EXPECT_TRUE(commit_outputs());
  EXPECT_EQ(listing(), "holes.drl ");
}

TEST_F(OutputFile, DirectoryAtTheFinalPathCannotBeOpened) {
  fs::create_directory(path("file.txt"));
  output_file marker;
  EXPECT_FALSE(marker.open(path("file.txt")));
  EXPECT_FALSE(marker.open(path("missing/file.txt")));
  EXPECT_EQ(listing(), "file.txt ");
  EXPECT_TRUE(commit_outputs());
  EXPECT_TRUE(fs::is_directory(path("file.txt")));
}

// A rename that fails names the final path and removes every temporary still pending.
TEST_F(OutputFile, FailedRenameIsReportedWithTheFinalPath) {
  output_file first, second, third;
  ASSERT_TRUE(first.open(path("file.txt")));
  ASSERT_TRUE(second.open(path("top.gbr")));
  ASSERT_TRUE(third.open(path("bottom.gbr")));
  for (output_file* f : {&first, &second, &third}) {
    f->stream() << "x\n";
    ASSERT_TRUE(f->close());
  }
  // A non-empty directory appears at the second final path after it was opened.
  fs::create_directories(path("top.gbr/inside"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(commit_outputs());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "can't write " + path("top.gbr") + "\nreason: Is a directory\n");
  EXPECT_EQ(listing(), "file.txt top.gbr ");
  EXPECT_TRUE(fs::is_directory(path("top.gbr/inside")));
}

// A write beyond the file-size limit fails at the latest when the file is closed.
TEST_F(OutputFile, WriteBeyondTheFileSizeLimitIsAnError) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  output_file small_file, big_file;
  ASSERT_TRUE(small_file.open(path("file.txt")));
  ASSERT_TRUE(big_file.open(path("top.gbr")));
  small_file.stream() << "output panel panel\n";
  for (int i = 0; i < 50; ++i) big_file.stream() << "G01X1000Y1000D01*\n";
  testing::internal::CaptureStderr();
  bool small_ok = small_file.close();
  bool big_ok = big_file.close();
  std::string err = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &before);

  EXPECT_TRUE(small_ok);
  EXPECT_FALSE(big_ok);
  // The limit holds for the captured standard error too: the message is cut where it is reached.
  EXPECT_EQ(err, ("can't write " + path("top.gbr") + "\nreason: File too large\n").substr(0, 100));
  discard_outputs();
  EXPECT_EQ(listing(), "");
}

// With errors fatal the process ends, and the temporaries go with it.
TEST_F(OutputFile, FatalWriteErrorRemovesTheTemporaries) {
  const std::string final_path = path("holes.drl");
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small;
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 400;  // room for the message in the captured standard error
        setrlimit(RLIMIT_FSIZE, &small);
        set_fatal_errors(1);
        end_process_on_fatal_errors();
        output_file file;
        if (!file.open(final_path)) std::exit(3);
        for (int i = 0; i < 100; ++i) file.stream() << "X1000Y1000\n";
        file.close();
        std::exit(4);
      },
      testing::ExitedWithCode(1), "can't write .*holes\\.drl");
  EXPECT_EQ(listing(), "");
}

// Only the temporaries of the named outputs go, and only regular files: a file of the user's
// that ends in .tmp, a directory and a link of that name stay, and so do the final files.
TEST_F(OutputFile, StaleTemporariesOfTheOutputsAreRemoved) {
  for (const char* name : {"file.txt.tmp", "top.gbr.tmp", "top.gbr", "notes.tmp",
                           "top.gbr.tmp.tmp", "holes.drl"})
    std::ofstream(path(name)) << "left by someone\n";
  fs::create_directory(path("holes.drl.tmp"));
  fs::create_symlink("notes.tmp", path("bottom.gbr.tmp"));
  remove_stale_temporaries({path("file.txt"), path("top.gbr"), path("bottom.gbr"),
                            path("holes.drl"), path("absent.svg")});
  EXPECT_EQ(listing(), "bottom.gbr.tmp holes.drl holes.drl.tmp notes.tmp top.gbr top.gbr.tmp.tmp ");
  EXPECT_EQ(file_text(path("notes.tmp")), "left by someone\n");
  EXPECT_EQ(file_text(path("top.gbr")), "left by someone\n");
}

// The directories noted as made for the outputs are removed when the outputs are discarded,
// innermost first and only while empty; after a commit they stay.
TEST_F(OutputFile, DiscardRemovesTheDirectoriesMadeForTheOutputs) {
  const std::string outer = dir_.string() + "/made", inner = outer + "/panel";
  const std::string busy = dir_.string() + "/busy";
  for (const std::string& d : {outer, inner, busy}) {
    fs::create_directory(d);
    note_made_directory(d);
  }
  std::ofstream(busy + "/someone-else.txt") << "x";
  discard_outputs();
  EXPECT_FALSE(fs::exists(outer));
  EXPECT_TRUE(fs::exists(busy + "/someone-else.txt"));

  fs::create_directory(outer);
  note_made_directory(outer);
  output_file f;
  ASSERT_TRUE(f.open(outer + "/file.txt"));
  f.stream() << "output panel p\n";
  ASSERT_TRUE(f.close());
  ASSERT_TRUE(commit_outputs());
  discard_outputs();
  EXPECT_TRUE(fs::exists(outer + "/file.txt"));
}
