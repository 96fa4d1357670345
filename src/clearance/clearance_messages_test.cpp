// The lines of the findings: the form of one, and the count after the first hundred.
#include "clearance/clearance_messages.h"

#include <gtest/gtest.h>

#include "lengths/length_text.h"

namespace {

clearance_finding copper_near_line(double mils) {
  clearance_finding f;
  f.subject = "copper of b on top.gbr (place 2)";
  f.object = "the V-score line x=1000 mil";
  f.distance = mils * 25400;
  f.at = {990 * 25400.0, -12.5 * 25400};
  f.wanted = 400000;
  return f;
}

TEST(ClearanceMessages, OneLineInTheUnitOfTheMessages) {
  set_message_unit(message_unit::mil);
  EXPECT_EQ(finding_line(copper_near_line(10)),
            "check: copper of b on top.gbr (place 2) lies 10 mil from the V-score line x=1000 mil "
            "at 990 mil, -12.5 mil; 15.7 mil wanted");
  set_message_unit(message_unit::mm);
  EXPECT_EQ(finding_line(copper_near_line(10)),
            "check: copper of b on top.gbr (place 2) lies 0.254 mm from the V-score line x=1000 mil "
            "at 25.146 mm, -0.318 mm; 0.4 mm wanted");
  set_message_unit(message_unit::mil);
}

TEST(ClearanceMessages, AHundredListedThenACount) {
  set_message_unit(message_unit::mil);
  for (std::size_t n : {0u, 1u, 100u, 101u, 250u}) {
    std::vector<clearance_finding> findings(n, copper_near_line(3));
    std::vector<std::string> lines = finding_lines(findings);
    ASSERT_EQ(lines.size(), n <= 100 ? n : 101u) << n;
    if (n > 100) {
      EXPECT_EQ(lines.back(), "check: " + std::to_string(n) +
                                  " clearances below their limits in all, the first 100 listed");
    } else if (n > 0) {
      EXPECT_EQ(lines.back(), finding_line(findings.back()));
    }
  }
}

}  // namespace
