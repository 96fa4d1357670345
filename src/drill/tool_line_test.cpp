// Tool lines as CAD tools write them: the C parameter anywhere among the others, one- and
// two-digit numbers, T0 and T00.
#include "drill/tool_line.h"

#include <gtest/gtest.h>

namespace {

using kind = tool_line::kind;

struct row {
  const char* line;
  kind what;
  int number;
  float dia;
};

}  // namespace

TEST(ToolLine, DefinitionsSelectionsAndRefusals) {
  const row rows[] = {
      {"T01C0.035\n", kind::definition, 1, 0.035f},
      {"T1C0.8\n", kind::definition, 1, 0.8f},
      {"T1F00S00C0.0280\n", kind::definition, 1, 0.028f},
      {"T01C0.8F200S50\n", kind::definition, 1, 0.8f},
      {"T12B10H500C1.25Z-0.1\n", kind::definition, 12, 1.25f},
      {"T 7C 0.5\n", kind::definition, 7, 0.5f},
      {"T99C.5\n", kind::definition, 99, 0.5f},
      {"T01\n", kind::selection, 1, 0},
      {"T5\n", kind::selection, 5, 0},
      {"T01F200S50\n", kind::selection, 1, 0},
      {"T01 C0.5\n", kind::selection, 1, 0},  // a blank ends the parameters
      {"T0\n", kind::none, 0, 0},
      {"T00\n", kind::none, 0, 0},
      {"T00F00S00\n", kind::none, 0, 0},
      {"T0C0.5\n", kind::bad, 0, 0},
      {"T00C0.5\n", kind::bad, 0, 0},
      // the whole number, of any width
      {"T123C0.5\n", kind::definition, 123, 0.5f},
      {"T123\n", kind::selection, 123, 0},
      {"T001\n", kind::selection, 1, 0},
      {"T100C0.035000\n", kind::definition, 100, 0.035f},
      {"T000\n", kind::none, 0, 0},
      {"T999999C1\n", kind::definition, 999999, 1.0f},
      {"T1000000C1\n", kind::bad, 0, 0},
      {"T99999999999999999999\n", kind::bad, 0, 0},
      {"T-1\n", kind::bad, 0, 0},
      {"T-1C0.5\n", kind::bad, 0, 0},
      {"T01C\n", kind::bad, 0, 0},
      {"T01F200C\n", kind::bad, 0, 0},
      {"TX\n", kind::bad, 0, 0},
      {"T\n", kind::bad, 0, 0},
      {"TCST,OFF\n", kind::bad, 0, 0},
  };
  for (const row& r : rows) {
    tool_line t = read_tool_line(r.line);
    EXPECT_EQ(t.what, r.what) << r.line;
    if (t.what == kind::bad || r.what == kind::bad) continue;
    EXPECT_EQ(t.number, r.number) << r.line;
    EXPECT_EQ(t.dia, r.dia) << r.line;
    if (t.what == kind::definition) {
      EXPECT_EQ(static_cast<float>(t.exact_dia), r.dia) << r.line;
    }
  }
}

// The diameter is also kept in double, with the digits a float loses.
TEST(ToolLine, KeepsTheDiameterInDouble) {
  EXPECT_EQ(read_tool_line("T2C1.016\n").exact_dia, 1.016);
  EXPECT_EQ(read_tool_line("T1F00S00C0.762F9\n").exact_dia, 0.762);
  EXPECT_EQ(read_tool_line("T 7C 0.5\n").exact_dia, 0.5);
}
