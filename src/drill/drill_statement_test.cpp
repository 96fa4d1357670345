// Which lines of a drill file are passed over, which are refused, and which carry holes.
#include "drill/drill_statement.h"

#include <gtest/gtest.h>

namespace {

using st = drill_statement;

struct row {
  const char* line;
  drill_statement kind;
};

}  // namespace

TEST(DrillStatement, KindOfEachLine) {
  const row rows[] = {
      // header and program lines that say nothing about holes
      {"M48\n", st::passed_over},     {"%\n", st::passed_over},
      {"M95\n", st::passed_over},     {"FMAT,2\n", st::passed_over},
      {"VER,1\n", st::passed_over},   {"ICI,OFF\n", st::passed_over},
      {"DETECT,ON\n", st::passed_over}, {"ATC,ON\n", st::passed_over},
      {"G90\n", st::passed_over},     {"M30\n", st::passed_over},
      {"G81\n", st::passed_over},     {"M06\n", st::passed_over},
      {"M47,CHECK TOOL\n", st::passed_over}, {"G93X0Y0\n", st::passed_over},
      {"G93X000.000Y-0.0\n", st::passed_over}, {"G\n", st::passed_over},
      {"IPOS\n", st::passed_over},
      {"; a comment\n", st::comment},
      {"INCH,LZ\n", st::units},       {"METRIC,TZ,000.000\n", st::units},
      {"INCHES\n", st::units},        {"M71\n", st::units},
      {"M72\n", st::units},
      {"T01C0.8\n", st::tool},        {"T0\n", st::tool},
      {"X100Y200\n", st::hit},        {"Y200\n", st::hit},
      // the steps of a routed slot
      {"G00X1Y2\n", st::route_move},  {"G0Y2\n", st::route_move},
      {"M15\n", st::plunge},          {"G01X3Y4\n", st::route_cut},
      {"G1X3\n", st::route_cut},      {"M16\n", st::retract},
      {"M17\n", st::retract},         {"G05\n", st::drill_mode},
      // what the panel drill file cannot carry
      {"FMAT,1\n", st::format_1},  {"FMAT,3\n", st::unsupported},
      {"ICI,ON\n", st::unsupported},  {"ICI\n", st::unsupported},
      {"G91\n", st::unsupported},     {"G93X100Y0\n", st::unsupported},
      {"G93X0Y0.5\n", st::unsupported}, {"R05X100\n", st::repeat}, {"RX100\n", st::unsupported},
      {"G00\n", st::unsupported},     {"G01\n", st::unsupported},
      {"G02X1Y2I1J0\n", st::unsupported}, {"G03X1Y2\n", st::unsupported},
      {"G32X1Y1A0.5\n", st::unsupported}, {"G84X1Y1X0.2\n", st::unsupported},
      {"G85X1Y1\n", st::unsupported}, {"G87X1Y1\n", st::unsupported},
      {"G81X1Y1\n", st::unsupported}, {"M14\n", st::unsupported},
      {"M25\n", st::unsupported},     {"M02X100Y0\n", st::unsupported},
      {"M70\n", st::unsupported},     {"M80\n", st::unsupported},
      {"M90\n", st::unsupported},     {"M97,TEXT\n", st::unsupported},
      {"M98,TEXT\n", st::unsupported},
      // other first characters
      {"FMAT\n", st::unsupported},    {"F200\n", st::unknown},
      {"VER,2\n", st::unknown},       {"DETECT,OFF\n", st::unknown},
      {"A\n", st::unknown},           {"\n", st::unknown},
      {" X1Y1\n", st::unknown},       {"x1y1\n", st::unknown},
      {"100200\n", st::unknown},
  };
  for (const row& r : rows) EXPECT_EQ(classify_drill_line(r.line), r.kind) << r.line;
}
