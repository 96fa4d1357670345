#include "base/write_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

// A stand-in for write(2) that plays back a script of results: a positive entry takes at
// most that many bytes, a negative one fails with that errno, 0 takes nothing.
struct scripted_writer {
  std::vector<int> script;
  std::size_t next = 0;
  std::string received;
  std::vector<std::size_t> offered;
};
scripted_writer* writer = nullptr;

ssize_t scripted_write(int, const void* data, std::size_t size) {
  writer->offered.push_back(size);
  int step = writer->next < writer->script.size() ? writer->script[writer->next++] : 1 << 30;
  if (step < 0) {
    errno = -step;
    return -1;
  }
  std::size_t taken = std::min<std::size_t>(size, static_cast<std::size_t>(step));
  writer->received.append(static_cast<const char*>(data), taken);
  return static_cast<ssize_t>(taken);
}

}  // namespace

// Short writes and interruptions continue where the last call stopped; other failures, and a
// call that takes nothing, give up.
TEST(WriteAll, ContinuesAfterShortAndInterruptedWrites) {
  const std::string text = "drill_pass: bad tool format T100C0.8\n\n";
  struct row {
    const char* why;
    std::vector<int> script;
    bool ok;
    std::string received;
    std::vector<std::size_t> offered;
  };
  const row rows[] = {
      {"one call takes all", {}, true, text, {38}},
      {"three short writes", {5, 20, 100}, true, text, {38, 33, 13}},
      {"interrupted before and between", {-EINTR, 10, -EINTR, 100}, true, text, {38, 38, 28, 28}},
      {"a full disk stops", {10, -ENOSPC}, false, text.substr(0, 10), {38, 28}},
      {"a closed descriptor stops", {-EBADF}, false, "", {38}},
      {"a call that takes nothing stops", {10, 0}, false, text.substr(0, 10), {38, 28}},
  };
  for (const row& r : rows) {
    scripted_writer w;
    w.script = r.script;
    writer = &w;
    EXPECT_EQ(write_all(2, text, scripted_write), r.ok) << r.why;
    EXPECT_EQ(w.received, r.received) << r.why;
    EXPECT_EQ(w.offered, r.offered) << r.why;
  }
  writer = nullptr;
}

TEST(WriteAll, NothingToWriteMakesNoCall) {
  scripted_writer w;
  w.script = {-EBADF};
  writer = &w;
  EXPECT_TRUE(write_all(2, "", scripted_write));
  EXPECT_TRUE(w.offered.empty());
  writer = nullptr;
}
