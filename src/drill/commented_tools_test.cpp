#include "drill/commented_tools.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Whether a drill file's comments define an unplated tool, whatever its line ends and the
// blanks before a comment; a line that is no comment is passed over whole, however long.
TEST(CommentedTools, UnplatedToolsFoundInAnyLine) {
  const std::string plated =
      ";T01 Holesize 1. = 10.000000 Tolerance = +2.000000/-2.000000 PLATED MILS Quantity = 12";
  const std::string unplated =
      ";T02 Holesize 2. = 125.000000 Tolerance = +0.000000/-0.000000 NON_PLATED MILS Quantity = 4";
  struct row {
    std::string file;
    bool found;
  };
  const row rows[] = {
      {"M48\n" + plated + "\n%\nT01\nX1000Y1000\nM30\n", false},
      {"M48\n" + plated + "\n" + unplated + "\n%\nM30\n", true},
      {"M48\r\n" + plated + "\r\n  \t" + unplated + "\r\n%\r\nM30\r\n", true},
      {"M48\n" + std::string(100000, 'X') + "\n" + unplated, true},  // no line end at the end
      {"M48\n" + std::string(100000, 'X') + unplated + "\n", false},  // inside another line
      {"M48\n\r" + unplated + "\n", false},  // a lone CR before the ';'
      {"M48\n   \n\t\n" + unplated.substr(0, 40) + "\n", false},  // cut short
      {"", false},
      {"   ", false},
  };
  for (const row& r : rows) {
    std::istringstream in(r.file);
    EXPECT_EQ(holds_unplated_commented_tools(in), r.found) << r.file.substr(0, 60);
  }
}
