// The clearance lines of a job file: read into limits, refused with their messages.
#include "clearance/clearance_limits.h"

#include <gtest/gtest.h>

#include "base/log.h"

namespace {

struct reading {
  clearance_rules rules;
  std::string messages;
};

reading read_lines(const std::vector<std::vector<std::string>>& lines, job_unit unit) {
  reading r;
  std::vector<log_record> records;
  {
    log_capture held(&records);
    for (const auto& words : lines) EXPECT_TRUE(read_clearance_line(r.rules, words, unit));
  }
  for (const log_record& rec : records) r.messages += rec.text + "\n";
  return r;
}

TEST(ClearanceLimits, DefaultsAreTheBoardHouses) {
  const clearance_rules none;
  EXPECT_EQ(none.limit(clearance_kind::vscore), 400000);
  EXPECT_EQ(none.limit(clearance_kind::mill), 300000);
  EXPECT_EQ(none.limit(clearance_kind::tabs), 500000);
  EXPECT_EQ(none.limit(clearance_kind::marks), 1000000);
  EXPECT_FALSE(none.off);
  EXPECT_FALSE(none.strict);
}

TEST(ClearanceLimits, LinesSetLimitsAndSwitches) {
  reading r = read_lines({{"clearance", "vscore", "16"},
                          {"clearance", "mill", "0.25mm"},
                          {"clearance", "marks", "0.1in"},
                          {"clearance", "vscore", "20"},
                          {"clearance", "strict"}},
                         job_unit::mil);
  EXPECT_EQ(r.messages, "");
  EXPECT_EQ(r.rules.limit(clearance_kind::vscore), 20 * 25400);  // the last line wins
  EXPECT_EQ(r.rules.limit(clearance_kind::mill), 250000);
  EXPECT_EQ(r.rules.limit(clearance_kind::tabs), 500000);  // not given: the default
  EXPECT_EQ(r.rules.limit(clearance_kind::marks), 2540000);
  EXPECT_TRUE(r.rules.strict);
  EXPECT_FALSE(r.rules.off);
  EXPECT_EQ(clearance_lines(r.rules, job_unit::mil),
            (std::vector<std::string>{"clearance vscore 20", "clearance mill 0.25mm",
                                      "clearance marks 100", "clearance strict"}));
  // A plain number is in the job's unit.
  reading mm = read_lines({{"clearance", "tabs", "0.6"}, {"clearance", "off"}}, job_unit::mm);
  EXPECT_EQ(mm.rules.limit(clearance_kind::tabs), 600000);
  EXPECT_TRUE(mm.rules.off);
  EXPECT_EQ(clearance_lines(mm.rules, job_unit::mm),
            (std::vector<std::string>{"clearance tabs 0.6", "clearance off"}));
}

TEST(ClearanceLimits, BadLinesAreRefused) {
  struct row {
    std::vector<std::string> words;
    const char* message;
  } rows[] = {
      {{"clearance"}, "load job: missing argument for clearance\n"},
      {{"clearance", "vscore"}, "load job: missing argument for clearance\n"},
      {{"clearance", "copper", "10"}, "load job: bad clearance copper\n"},
      {{"clearance", "Strict"}, "load job: bad clearance Strict\n"},
      {{"clearance", "mill", "0"}, "load job: bad clearance 0\n"},
      {{"clearance", "mill", "-1mm"}, "load job: bad clearance -1mm\n"},
      {{"clearance", "mill", "x1"}, "load job: bad number x1\n"},
  };
  for (const row& r : rows) {
    reading got = read_lines({r.words}, job_unit::mil);
    EXPECT_EQ(got.messages, r.message) << r.words.back();
    EXPECT_EQ(got.rules.limit(clearance_kind::mill), 300000) << r.words.back();
  }
  clearance_rules untouched;
  EXPECT_FALSE(read_clearance_line(untouched, {"tabs", "10"}, job_unit::mil));
}

}  // namespace
