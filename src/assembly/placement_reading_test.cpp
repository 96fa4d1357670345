// The placement lists of the CAD programs, a few parts each, told apart by their content.
#include "assembly/placement_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parts of a reading as "designator value package x y rotation side" lines (nm and
// millionths of a degree), for comparing with what a list holds.
std::string parts_text(const placement_reading& r) {
  std::string out;
  for (const board_part& p : r.parts)
    out += p.designator + "|" + p.value + "|" + p.package + " " + std::to_string(p.x) + " " +
           std::to_string(p.y) + " " + std::to_string(p.rotation) +
           (p.side == part_side::top ? " top" : " bottom") + " @" + std::to_string(p.line) + "\n";
  return out;
}

// The text as UTF-16 little endian with its byte order mark, as EasyEDA writes its lists.
std::string utf16le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

}  // namespace

// Every format, with the same two parts: one on top at 0 degrees, one below turned 45.5.
TEST(ReadPlacement, EveryFormatGivesItsParts) {
  struct row {
    const char* what;
    std::string bytes;
    const char* file;
    std::string expected;
    placement_program program;
    int version;
  };
  auto lines = [](int a, int b) {
    std::string s = "R1|10k|R0603 5000000 2500000 0 top @";
    s += std::to_string(a);
    s += "\nU1|LM358|SO8 -15000000 7500000 45500000 bottom @";
    s += std::to_string(b);
    s += '\n';
    return s;
  };
  const row rows[] = {
      // KiCad 6 .pos in ASCII: the bottom part's X negated as KiCad 6 writes it (kept here).
      {"kicad ascii",
       "### Module positions - created on 2027-01-04 ###\n"
       "### Printed by Pcbnew version kicad (6.0.11)\n## Unit = mm, Angle = deg.\n"
       "## Side : All\n# Ref Val Package PosX PosY Rot Side\n"
       "R1 10k R0603 5.0000 2.5000 0.0000 top\n"
       "U1 LM358 SO8 -15.0000 7.5000 45.5000 bottom\n## End\n",
       "b.pos", lines(6, 7), placement_program::kicad, 6},
      // KiCad .pos in inches, CR LF line ends, KiCad 8's words.
      {"kicad ascii inches",
       "### Footprint positions ###\r\n### Printed by KiCad version 8.0.1\r\n"
       "## Unit = inches, Angle = deg.\r\nR1 10k R0603 0.19685 0.098425 0 top\r\n"
       "U1 LM358 SO8 -0.590551 0.295276 45.5 bottom\r\n",
       "b.pos", "", placement_program::kicad, 8},
      // KiCad's CSV: quoted fields, millimetres, no version.
      {"kicad csv",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n\"R1\",\"10k\",\"R0603\",5.000000,2.500000,0.000000,top\n"
       "\"U1\",\"LM358\",\"SO8\",-15.000000,7.500000,45.500000,bottom\n",
       "b-pos.csv", lines(2, 3), placement_program::kicad, 0},
      // Altium's Pick Place: lines before the header, the unit in the column names.
      {"altium mm",
       "Altium Designer Pick and Place Locations\nC:\\x\\Pick Place for b.csv\n\n"
       "Units used: mm\n\n"
       "\"Designator\",\"Comment\",\"Layer\",\"Footprint\",\"Center-X(mm)\",\"Center-Y(mm)\","
       "\"Rotation\",\"Description\"\n"
       "\"R1\",\"10k\",\"TopLayer\",\"R0603\",\"5.0000\",\"2.5000\",\"0\",\"Res, 1%\"\n"
       "\"U1\",\"LM358\",\"BottomLayer\",\"SO8\",\"-15.0000\",\"7.5000\",\"45.5\",\"Op-amp\"\n",
       "Pick Place for b.csv", lines(7, 8), placement_program::other, 0},
      // CircuitMaker's in thousandths: 196.85 mil is 5.000 mm to within 0.0001 mm.
      {"circuitmaker mil",
       "\"Designator\",\"Comment\",\"Layer\",\"Footprint\",\"Center-X(mil)\",\"Center-Y(mil)\","
       "\"Rotation\"\n\"R1\",\"10k\",\"TopLayer\",\"R0603\",\"196.85\",\"98.425\",\"0\"\n",
       "b.csv", "R1|10k|R0603 4999990 2499995 0 top @2\n", placement_program::other, 0},
      // Altium's text Pick Place: header lines, then columns aligned by blanks, CR LF line
      // ends, blanks after the last column; a value in quotes may hold blanks and commas.
      {"altium text mil",
       "Altium Designer Pick and Place Locations\r\nC:\\x\\Pick Place for b.txt\r\n\r\n"
       "=====\r\nFile Design Information:\r\n\r\nUnits used: mil\r\n\r\n"
       "Designator Comment      Layer       Footprint Center-X(mil) Center-Y(mil) Rotation Description    \r\n"
       "R1         \"10k 1%\"     TopLayer    R0603     200.000       100.000       0        \"\"             \r\n"
       "U1         LM358        BottomLayer SO8       -600.000      300.000       45.5     \"Op-amp, dual\" \r\n",
       "Pick Place for b.txt",
       "R1|10k 1%|R0603 5080000 2540000 0 top @10\nU1|LM358|SO8 -15240000 7620000 45500000 bottom @11\n",
       placement_program::other, 0},
      // The older text layout of Protel and early Altium: "Mid X" and the like in two words,
      // the unit on each value, Layer T or B, an empty Comment left blank.
      {"protel text",
       "Designator Footprint Mid X    Mid Y    Ref X    Ref Y    Pad X    Pad Y    Layer Rotation Comment\n"
       "R1         R0603     5mm      2.5mm    5mm      2.5mm    4.2mm    2.5mm    T     0        10k\n"
       "U1         SO8       -15mm    7.5mm    -15mm    7.5mm    -17mm    5.5mm    B     45.5     LM358\n"
       "C9         C0402     1mm      1mm      1mm      1mm      1mm      1mm      T     90\n",
       "pnp.txt", lines(2, 3) + "C9||C0402 1000000 1000000 90000000 top @4\n",
       placement_program::other, 0},
      // The unit stated by a line before the names only (not the job's millimetres); a value
      // wider than its column read word by word.
      {"text stated unit",
       "Pick and Place Locations\nUnits used: mil\n\n"
       "Designator Footprint Mid X Mid Y Layer Rotation Comment\n"
       "R1         R0603     200   100   T     0        10k\n"
       "U1         SO8       -600.0000 300 B   45.5     LM358\n",
       "pnp.txt",
       "R1|10k|R0603 5080000 2540000 0 top @5\nU1|LM358|SO8 -15240000 7620000 45500000 bottom @6\n",
       placement_program::other, 0},
      // EAGLE's mountsmd: the bottom list by its name.
      {"eagle mnb", "R1 5.00 2.50 0 10k R0603\nU1 -15 7.5 45.5 LM358 SO8\n", "b.mnb",
       "R1|10k|R0603 5000000 2500000 0 bottom @1\nU1|LM358|SO8 -15000000 7500000 45500000 bottom @2\n",
       placement_program::other, 0},
      // EasyEDA: UTF-16 with a byte order mark, tabs, units on the values, T and B.
      {"easyeda",
       utf16le("Designator\tFootprint\tMid X\tMid Y\tRef X\tRef Y\tPad X\tPad Y\tLayer\tRotation"
               "\tComment\r\nR1\tR0603\t5mm\t2.5mm\t0mm\t0mm\t0mm\t0mm\tT\t0\t10k\r\n"
               "U1\tSO8\t-15mm\t7.5mm\t0mm\t0mm\t0mm\t0mm\tB\t45.5\tLM358\r\n"),
       "b.csv", lines(2, 3), placement_program::other, 0},
      // A plain list: semicolons, other column names, a value without a unit takes the job's.
      {"plain",
       "RefDes;Value;Footprint;X;Y;Angle;Side\nR1;10k;R0603;5;2.5;0;top\n"
       "U1;LM358;SO8;-15mm;7.5;45.5;bottom\n",
       "parts.csv", lines(2, 3), placement_program::other, 0},
  };
  for (const row& r : rows) {
    placement_reading got = read_placement(r.bytes, r.file, placement_unit::mm);
    ASSERT_TRUE(got.ok) << r.what << " line " << got.bad_line;
    EXPECT_EQ(got.program, r.program) << r.what;
    EXPECT_EQ(got.kicad_version, r.version) << r.what;
    if (!r.expected.empty()) {
      EXPECT_EQ(parts_text(got), r.expected) << r.what;
    }
    EXPECT_TRUE(is_placement_text(r.bytes, r.file)) << r.what;
  }
  // The inch list: 0.098425 in is 2.499995 mm, to the nearest nanometre.
  placement_reading inches = read_placement(rows[1].bytes, "b.pos");
  ASSERT_EQ(inches.parts.size(), 2u);
  EXPECT_EQ(inches.parts[0].y, 2499995);
  EXPECT_EQ(inches.parts[1].x, -14999995);
}

// What is not a placement list, or a row that is not one, is refused at its line.
TEST(ReadPlacement, RefusesWhatItCannotRead) {
  struct row {
    const char* what;
    std::string bytes;
    long line;
    bool no_units;
  };
  const row rows[] = {
      {"text", "Hello\nworld\n", 1, false},
      {"a film", "%FSLAX24Y24*%\n%MOIN*%\nX0Y0D03*\n", 1, false},
      {"kicad row without side", "## Unit = mm\nR1 10k R0603 5 2.5 0 top\nR2 10k R0603 5 2.5 0\n",
       3, false},
      {"kicad unknown unit", "## Unit = furlongs\nR1 10k R0603 5 2.5 0 top\n", 1, false},
      {"csv side word", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,10k,R0603,5,2,0,middle\n", 2,
       false},
      {"csv short row", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,10k,R0603,5\n", 2, false},
      {"csv rotation", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,10k,R0603,5,2,north,top\n", 2,
       false},
      {"plain without units", "Designator,X,Y,Rotation,Side\nR1,5,2,0,top\n", 2, true},
      // Found by the fuzz target: a rotation of 18 digits once overflowed its scaling.
      {"huge rotation", "C2 0.150 270 199999999999999999\tkTR0654\n", 1, false},
      // A text row whose value runs into the next column and whose words are fewer than the
      // columns: neither the places nor the words tell its fields.
      {"text row off its columns",
       "Designator Footprint Mid X Mid Y Layer Rotation Comment\n"
       "R1         R0603-LONG-NAME 5mm 2.5mm T 0\n",
       2, false},
      {"text without units",
       "Designator Footprint Mid X Mid Y Layer Rotation\nR1         R0603     5     2.5   T     0\n",
       2, true},
      {"eagle bad row", "R1 5.00 2.50 0 10k R0603\nR2 five 2.50 0 10k R0603\n", 2, false},
  };
  for (const row& r : rows) {
    placement_reading got = read_placement(r.bytes, "b.txt");
    EXPECT_FALSE(got.ok) << r.what;
    EXPECT_EQ(got.bad_line, r.line) << r.what;
    EXPECT_EQ(got.no_units, r.no_units) << r.what;
  }
  EXPECT_FALSE(is_placement_text("Hello\nworld\n", "notes.txt"));
  EXPECT_FALSE(is_placement_text("M48\nINCH\nT1C0.032\n%\nX100Y100\nM30\n", "b.drl"));
  // A named-column list whose header lacks the side is no placement list.
  EXPECT_FALSE(is_placement_text("Ref,Val,PosX,PosY\nJ1,CONN,1,1\n", "b-pos.csv"));
  // A note laid out as EAGLE's rows is taken for one only under EAGLE's names.
  EXPECT_FALSE(is_placement_text("Size: 100 50 1.6 mm\n", "notes.txt"));
  EXPECT_TRUE(is_placement_text("R1 5.00 2.50 0 10k R0603\n", "b.MNT"));
  // Names aligned by blanks make a header only with the designator first.
  EXPECT_FALSE(is_placement_text("Footprint Designator Mid X Mid Y Layer Rotation\n", "a.txt"));
  EXPECT_TRUE(is_placement_text("Designator Footprint Mid X Mid Y Layer Rotation\n", "a.txt"));
}
