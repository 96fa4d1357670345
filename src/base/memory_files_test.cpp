#include "base/memory_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/text_input.h"
#include "scratch_test.h"

namespace {

// Everything an input stream gives.
std::string read_all(const std::string& path) {
  input_stream in;
  if (!open_input(in, path)) return "(not opened)";
  std::string text, line;
  while (read_text_line(in, line)) text += line;
  return text;
}

class HoldFileInMemory : public scratch_test {};

}  // namespace

// A small regular file is read once: after that its readers get its bytes and its time from
// memory, even with the file gone from the disk; a file over the limit, a directory and a
// missing file stay as they are, and weigh as files on disk.
TEST_F(HoldFileInMemory, SmallRegularFilesOnly) {
  std::string small = write_file("b/top.gbr", "G04 small film*\nM02*\n");
  std::string large = write_file("b/bottom.gbr", std::string(101, 'x'));
  std::string dir = (dir_ / "b").string();
  std::string missing = (dir_ / "b/none.gbr").string();
  struct stat st;
  ASSERT_EQ(stat(small.c_str(), &st), 0);
  std::time_t when = st.st_mtime;

  EXPECT_EQ(reading_weight(small), static_cast<std::size_t>(-1));
  EXPECT_TRUE(hold_file_in_memory(small, 100));
  EXPECT_FALSE(hold_file_in_memory(small, 100));  // held already
  EXPECT_FALSE(hold_file_in_memory(large, 100));
  EXPECT_FALSE(hold_file_in_memory(dir, 100));
  EXPECT_FALSE(hold_file_in_memory(missing, 100));

  EXPECT_EQ(reading_weight(small), 21u);
  EXPECT_EQ(reading_weight(large), static_cast<std::size_t>(-1));
  EXPECT_EQ(memory_file_time(small), when);
  std::filesystem::remove(small);
  EXPECT_EQ(read_all(small), "G04 small film*\nM02*\n");
  EXPECT_EQ(read_all(large), std::string(101, 'x'));
  EXPECT_EQ(read_all(missing), "(not opened)");
}
