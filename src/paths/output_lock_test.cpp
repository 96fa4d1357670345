#include "paths/output_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "base/log.h"
#include "paths/output_file.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

class OutputLock : public scratch_test {
 protected:
  void TearDown() override {
    discard_outputs();
    scratch_test::TearDown();
  }

  // True when another run could take the directory's lock now (tried without waiting).
  bool free_for_another_run() {
    int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_GE(fd, 0);
    bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    EXPECT_TRUE(free || errno == EWOULDBLOCK);
    close(fd);
    return free;
  }

  std::string dir() { return dir_.string(); }
};

// The answers of file systems that cannot lock, played back by the lock call.
int failing_errno = 0;
int interruptions_left = 0;
int fail_to_lock(int, int) {
  errno = failing_errno;
  return -1;
}
int lock_after_interruptions(int fd, int operation) {
  if (interruptions_left > 0) {
    --interruptions_left;
    errno = EINTR;
    return -1;
  }
  return flock(fd, operation);
}

// The path of the directory that the lock call below removes and makes again while the run
// "waits", as a refused run that made it does before the waiting run gets the lock.
std::string replaced_dir;
int lock_after_directory_replaced(int fd, int operation) {
  fs::remove(replaced_dir);
  fs::create_directory(replaced_dir);
  return flock(fd, operation);
}

}  // namespace

// A directory removed and made again while the run waited for it is not the one it locked:
// the run must not write into the removed one, and is told to lock the new one.
TEST_F(OutputLock, DirectoryRemovedWhileWaitingIsNotHeld) {
  replaced_dir = dir() + "/out";
  fs::create_directory(replaced_dir);
  output_lock waited;
  EXPECT_EQ(waited.acquire(replaced_dir, lock_after_directory_replaced), output_lock::removed);
  output_lock again;
  EXPECT_EQ(again.acquire(replaced_dir), output_lock::locked);
}

// The lock is on the directory itself: no file appears for it, and it lasts as long as the
// lock object.
TEST_F(OutputLock, HoldsTheDirectoryUntilItEnds) {
  {
    output_lock lock;
    ASSERT_EQ(lock.acquire(dir()), output_lock::locked);
    EXPECT_FALSE(free_for_another_run());
    EXPECT_TRUE(fs::is_empty(dir_));
  }
  EXPECT_TRUE(free_for_another_run());
}

// A signal that interrupts the wait does not end it.
TEST_F(OutputLock, InterruptedWaitGoesOn) {
  interruptions_left = 3;
  output_lock lock;
  const int errors_before = error_count();
  EXPECT_EQ(lock.acquire(dir(), lock_after_interruptions), output_lock::locked);
  EXPECT_EQ(interruptions_left, 0);
  EXPECT_EQ(error_count(), errors_before);
  EXPECT_FALSE(free_for_another_run());
}

// Whatever is still pending when the lock ends is removed before the next run may come in;
// files already put in place stay.
TEST_F(OutputLock, EndingRemovesThePendingTemporaries) {
  {
    output_lock lock;
    ASSERT_EQ(lock.acquire(dir()), output_lock::locked);
    output_file marker, film;
    ASSERT_TRUE(marker.open(dir() + "/file.txt"));
    marker.stream() << "output panel demo\n";
    ASSERT_TRUE(marker.close());
    ASSERT_TRUE(commit_outputs());
    ASSERT_TRUE(film.open(dir() + "/top.gbr"));
    film.stream() << "half a film";
  }
  EXPECT_EQ(file_text(dir_ / "file.txt"), "output panel demo\n");
  EXPECT_FALSE(fs::exists(dir_ / "top.gbr.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "top.gbr"));
}

// Where there is no directory nothing can be written, and the caller reports that as before.
TEST_F(OutputLock, NoDirectoryIsLeftToTheCaller) {
  write_file("plain", "a plain file\n");
  const int errors_before = error_count();
  testing::internal::CaptureStderr();
  for (const char* name : {"missing", "plain", "missing/below", "plain/below"}) {
    output_lock lock;
    EXPECT_EQ(lock.acquire(dir() + "/" + name), output_lock::no_directory) << name;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(error_count(), errors_before);
}

// A file system that cannot lock the directory makes a clear error at once, not a run
// without the lock, and not a wait.
TEST_F(OutputLock, DirectoryThatCannotBeLockedIsAnError) {
  for (int e : {ENOLCK, EOPNOTSUPP, EBADF, EINVAL, EIO}) {
    failing_errno = e;
    const int errors_before = error_count();
    const int next_descriptor = dup(0);
    close(next_descriptor);
    testing::internal::CaptureStderr();
    {
      output_lock lock;
      EXPECT_EQ(lock.acquire(dir(), fail_to_lock), output_lock::failed) << e;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "can't lock output directory " + dir() + "\nreason: " + std::strerror(e) + "\n")
        << e;
    EXPECT_EQ(error_count(), errors_before + 1) << e;
    EXPECT_TRUE(fs::is_empty(dir_)) << e;
    // The directory is not kept open after the failure.
    const int probe = dup(0);
    close(probe);
    EXPECT_EQ(probe, next_descriptor) << e;
  }
}

TEST_F(OutputLock, FatalLockErrorEndsTheRun) {
  failing_errno = ENOLCK;
  EXPECT_EXIT(
      {
        set_fatal_errors(1);
        output_lock lock;
        lock.acquire(dir(), fail_to_lock);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "^can't lock output directory .*panelize-.*\n$");
}
