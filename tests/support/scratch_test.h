// A test fixture with the logging switches quiet and a scratch directory of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/log.h"

/// The bytes of the file at `path`; empty when it cannot be read.
inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class scratch_test : public testing::Test {
 protected:
  /// Turns errors non-fatal and tracing and verbose output off; makes a fresh dir_.
  void SetUp() override {
    set_fatal_errors(0);
    set_tracing(0);
    set_verbose(0);
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("panelize-") + info->test_suite_name() + "-" + info->name() + "-" +
            std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }

  /// Removes dir_ and everything below it.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  /// Writes `bytes` as the file `name` below dir_, making its directories; returns its path.
  std::string write_file(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  /// The test's scratch directory: panelize-<suite>-<test>-<pid> in the temporary directory.
  std::filesystem::path dir_;
};
