// The tab lines of a job file: read, refused with their messages, and written back.
#include "job/tab_keywords.h"

#include <gtest/gtest.h>

#include "base/log.h"

namespace {

struct reading {
  tab_request request;
  std::string messages;
};

reading read_lines(const std::vector<std::vector<std::string>>& lines) {
  reading r;
  std::vector<log_record> records;
  {
    log_capture held(&records);
    for (const auto& words : lines) EXPECT_TRUE(read_tab_line(r.request, words, job_unit::mil));
  }
  for (const log_record& rec : records) r.messages += rec.text + "\n";
  return r;
}

TEST(TabKeywords, ReadAndWrittenBack) {
  struct row {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> written;
  } rows[] = {
      {{{"tabs", "120"}}, {"tabs 120"}},
      {{{"tabs", "120", "3"}, {"mill", "100"}}, {"tabs 120 3", "mill 100"}},
      {{{"tabs", "120", "max", "600"}}, {"tabs 120 max 600"}},
      {{{"tabs", "3.048mm", "2", "max", "0.5in"}}, {"tabs 120 2 max 500"}},
      {{{"mouse_bites", "20", "30"}}, {"mouse_bites 20 30"}},
      // Lengths in millimetres that are no whole thousandths are written back as given.
      {{{"mouse_bites", "0.5mm", "0.75mm", "5"}}, {"mouse_bites 0.5mm 0.75mm 5"}},
  };
  for (const row& r : rows) {
    reading got = read_lines(r.lines);
    EXPECT_EQ(got.messages, "") << r.written.front();
    EXPECT_EQ(tab_lines(got.request, job_unit::mil), r.written);
  }
  // Nanometres: 2 mm exactly, the defaults 0.080 in and 0.400 in.
  EXPECT_EQ(read_lines({{"mill", "2mm"}}).request.mill_diameter(), 2000000);
  EXPECT_EQ(read_lines({}).request.mill_diameter(), 80 * 25400);
  EXPECT_EQ(read_lines({{"tabs", "120"}}).request.tabs->max_gap, 400 * 25400);
}

TEST(TabKeywords, BadWordsRefused) {
  struct row {
    std::vector<std::string> words;
    const char* message;
  } rows[] = {
      {{"tabs"}, "load job: missing argument for tabs\n"},
      {{"tabs", "0"}, "load job: bad tabs size 0\n"},
      {{"tabs", "wide"}, "load job: bad number wide\n"},
      {{"tabs", "120", "two"}, "load job: bad tabs count two\n"},
      {{"tabs", "120", "0"}, "load job: bad tabs count 0\n"},
      {{"tabs", "120", "2", "most", "500"}, "load job: bad tabs most\n"},
      {{"tabs", "120", "max"}, "load job: bad tabs max\n"},
      {{"tabs", "120", "max", "-5"}, "load job: bad tabs max size -5\n"},
      {{"mill"}, "load job: missing argument for mill\n"},
      {{"mill", "-80"}, "load job: bad mill size -80\n"},
      {{"mouse_bites", "20"}, "load job: missing argument for mouse_bites\n"},
      {{"mouse_bites", "20", "0"}, "load job: bad mouse_bites size 0\n"},
      {{"mouse_bites", "20", "30", "-1"}, "load job: bad mouse_bites inset -1\n"},
      {{"mouse_bites", "30", "20"}, "load job: mouse_bites pitch 20 is less than the diameter 30\n"},
  };
  for (const row& r : rows) {
    reading got = read_lines({r.words});
    EXPECT_EQ(got.messages, r.message) << r.words.size();
    EXPECT_FALSE(got.request.tabs || got.request.mill || got.request.bites) << r.message;
  }
  tab_request untouched;
  EXPECT_FALSE(read_tab_line(untouched, {"frame", "200"}, job_unit::mil));
}

}  // namespace
