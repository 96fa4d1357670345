#include "paths/build_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

// Every row runs in a fresh scratch directory whose "work" is the working directory.
class BuildPath : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    set_tracing(1);
    fresh();
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    scratch_test::TearDown();
  }

  void fresh() {
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
    fs::current_path(dir_ / "work");
  }

  // Runs build_path with stderr captured.
  int call(const std::string& path, std::string* err) {
    testing::internal::CaptureStderr();
    int result = build_path(path);
    *err = testing::internal::GetCapturedStderr();
    return result;
  }

  // Every entry below the scratch root, directories with a trailing "/".
  std::vector<std::string> tree() {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      std::string name = fs::relative(e.path(), dir_).string();
      names.push_back(e.is_directory() && !e.is_symlink() ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string traces(const std::vector<std::string>& prefixes) {
  std::string text;
  for (const std::string& p : prefixes) text += "build_path: can't stat " + p + "\n";
  return text;
}

}  // namespace

TEST_F(BuildPath, CreatesTheMissingDirectoriesOutermostFirst) {
  // "@" in a path or trace stands for the absolute scratch root.
  struct row {
    const char* why;
    std::vector<std::string> dirs_before;   // below the working directory
    std::vector<std::string> files_before;  // plain files in the working directory
    std::string path;
    int result;
    std::vector<std::string> traced;  // prefixes whose status query failed, in order
    std::string error;                // the error line, if any
    std::vector<std::string> tree;    // everything below the root afterwards
  };
  const row rows[] = {
      {"three missing levels", {}, {}, "a/b/c/f.txt", 0, {"a", "a/b", "a/b/c"}, "",
       {"work/", "work/a/", "work/a/b/", "work/a/b/c/"}},
      {"outer levels present", {"a"}, {}, "a/b/c/f.txt", 0, {"a/b", "a/b/c"}, "",
       {"work/", "work/a/", "work/a/b/", "work/a/b/c/"}},
      {"no separator", {}, {}, "f.txt", 0, {}, "", {"work/"}},
      {"trailing separator", {}, {}, "a/b/", 0, {"a", "a/b"}, "", {"work/", "work/a/", "work/a/b/"}},
      {"leading ./", {}, {}, "./out/f", 0, {"./out"}, "", {"work/", "work/out/"}},
      {"leading ../", {}, {}, "../out/f", 0, {"../out"}, "", {"out/", "work/"}},
      {"./ inside the path", {}, {}, "a/./b/f", 0, {"a", "a/./b"}, "",
       {"work/", "work/a/", "work/a/b/"}},
      {"doubled separator", {}, {}, "a//b/f", 0, {"a", "a//b"}, "", {"work/", "work/a/", "work/a/b/"}},
      {"backslashes are ordinary characters", {}, {}, "jobs\\x/panel/f", 0,
       {"jobs\\x", "jobs\\x/panel"}, "", {"work/", "work/jobs\\x/", "work/jobs\\x/panel/"}},
      {"absolute path never touches the root", {}, {}, "@/abs/y/f", 0, {"@/abs", "@/abs/y"}, "",
       {"abs/", "abs/y/", "work/"}},
      {"name ending in a dot is passed over", {}, {}, "rev./f", 0, {}, "", {"work/"}},
      {"below a missing dotted name", {}, {}, "rev./sub/f", -1, {"rev./sub"},
       "build_path: can't make dir rev./sub\nreason: No such file or directory\n", {"work/"}},
      {"below a present dotted name", {"rev."}, {}, "rev./sub/f", 0, {"rev./sub"}, "",
       {"work/", "work/rev./", "work/rev./sub/"}},
      {"plain file in the way", {}, {"plain"}, "plain/sub/f", -1, {"plain/sub"},
       "build_path: can't make dir plain/sub\nreason: Not a directory\n", {"work/", "work/plain"}},
      {"plain file as the last directory", {}, {"plain"}, "plain/f", 0, {}, "",
       {"work/", "work/plain"}},
      {"failure keeps what was made", {}, {}, "new/rev./sub/f", -1, {"new", "new/rev./sub"},
       "build_path: can't make dir new/rev./sub\nreason: No such file or directory\n",
       {"work/", "work/new/"}},
  };
  const std::string root = dir_.string();
  auto absolute = [&](std::string text) {
    if (!text.empty() && text[0] == '@') text.replace(0, 1, root);
    return text;
  };
  for (const row& r : rows) {
    fresh();
    for (const std::string& d : r.dirs_before) fs::create_directories(d);
    for (const std::string& f : r.files_before) std::ofstream(f) << "x";
    std::vector<std::string> traced;
    for (const std::string& p : r.traced) traced.push_back(absolute(p));
    std::string err;
    EXPECT_EQ(call(absolute(r.path), &err), r.result) << r.why;
    EXPECT_EQ(err, traces(traced) + r.error) << r.why;
    EXPECT_EQ(tree(), r.tree) << r.why;
  }
}

// A plain file deeper down blocks the directory below it.
TEST_F(BuildPath, StopsAtTheFirstDirectoryItCannotMake) {
  fs::create_directories("a/b");
  std::ofstream("a/b/plain") << "x";
  std::string err;
  EXPECT_EQ(call("a/b/plain/c/d/f", &err), -1);
  EXPECT_EQ(err, traces({"a/b/plain/c"}) +
                     "build_path: can't make dir a/b/plain/c\nreason: Not a directory\n");
  EXPECT_FALSE(fs::exists("a/b/plain/c/d"));
  EXPECT_TRUE(fs::is_regular_file("a/b/plain"));
}

// A second call finds everything present: no trace, no error.
TEST_F(BuildPath, SecondCallTracesNothing) {
  for (const char* path : {"a/b/c/f.txt", "./panel/file.txt", "x/y/"}) {
    std::string err;
    ASSERT_EQ(call(path, &err), 0) << path;
    EXPECT_NE(err, "") << path;
    EXPECT_EQ(call(path, &err), 0) << path;
    EXPECT_EQ(err, "") << path;
  }
}

// The cut path is reported at level 2, which the tool's threshold of 1 keeps quiet.
TEST_F(BuildPath, ReportsTheCutPathAtLevelTwo) {
  set_tracing(0);
  std::string err;
  EXPECT_EQ(call("a/b/f.txt", &err), 0);
  EXPECT_EQ(err, "");
  log_threshold = 2;
  EXPECT_EQ(call("c/d/f.txt", &err), 0);
  EXPECT_EQ(err, "build_path: path=c/d/\n");
  EXPECT_EQ(call("f.txt", &err), 0);
  EXPECT_EQ(err, "build_path: path=f.txt\n");
  log_threshold = 1;
}

// With errors fatal, the failure ends the process with status 1.
TEST_F(BuildPath, FatalFailureEndsTheProcess) {
  set_tracing(0);
  EXPECT_EXIT(
      {
        set_fatal_errors(1);
        build_path("rev./sub/f");
      },
      testing::ExitedWithCode(1), "build_path: can't make dir rev\\./sub");
}
