#include "definitions/turned_definitions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

aperture standard(int shape, float x, float y, float hole = 0, float hole_y = 0, int vertices = 0,
                  float rotation = 0) {
  aperture a;
  a.set(shape, x, y);
  a.hole = hole;
  a.hole_y = hole_y;
  a.vertices = vertices;
  a.rotation = rotation;
  return a;
}

TEST(TurnedDefinitions, TurnsStandardApertures) {
  struct row {
    const char* what;
    aperture before;
    int turns;
    aperture after;
  };
  const row rows[] = {
      {"circle with a hole", standard('C', 0.05f, 0, 0.02f), 1, standard('C', 0.05f, 0, 0.02f)},
      {"rectangle", standard('R', 0.06f, 0.03f, 0.015f), 1, standard('R', 0.03f, 0.06f, 0.015f)},
      {"rectangle upside down", standard('R', 0.06f, 0.03f), 2, standard('R', 0.06f, 0.03f)},
      {"obround", standard('O', 0.03f, 0.07f), 3, standard('O', 0.07f, 0.03f)},
      {"rectangular hole", standard('C', 0.08f, 0, 0.03f, 0.02f), 1,
       standard('C', 0.08f, 0, 0.02f, 0.03f)},
      {"polygon", standard('P', 0.06f, 0, 0.02f, 0, 5, 20), 1,
       standard('P', 0.06f, 0, 0.02f, 0, 5, 110)},
      {"polygon past a turn", standard('P', 0.06f, 0, 0, 0, 6, 300), 1,
       standard('P', 0.06f, 0, 0, 0, 6, 30)},
      {"polygon not turned", standard('P', 0.06f, 0, 0, 0, 6, 300), 0,
       standard('P', 0.06f, 0, 0, 0, 6, 300)},
  };
  for (const row& r : rows) {
    aperture got = turned_aperture(r.before, r.turns);
    EXPECT_TRUE(got.matches(r.after)) << r.what << ": " << char(got.shape) << " " << got.x_size
                                      << "x" << got.y_size << " hole " << got.hole << "x"
                                      << got.hole_y << " rotation " << got.rotation;
  }
}

film_definition statement(film_definition::kind what, const std::string& name,
                          const std::string& value = "") {
  film_definition d;
  d.what = what;
  d.name = name;
  d.value = value;
  return d;
}

// Each macro that the turn changes gets a name of its own, which its apertures follow; one
// the turn leaves alike keeps its name and so its panel macro.
TEST(TurnedDefinitions, NamesTurnedMacrosApart) {
  film_definitions defs;
  defs.statements.push_back(statement(film_definition::macro_body, "PAD", "21,1,0.04,0.02,0.01,0,0*"));
  defs.statements.push_back(statement(film_definition::macro_body, "ROUND", "1,1,$1,0,0*"));
  defs.statements.push_back(statement(film_definition::macro_aperture, "PAD"));
  defs.statements.push_back(statement(film_definition::macro_aperture, "ROUND", "0.05"));
  defs.statements.push_back(statement(film_definition::macro_aperture, "LATER"));
  defs.statements.push_back(statement(film_definition::macro_body, "LATER", "1,1,0.01,0.01,0*"));

  film_definitions turned = turned_definitions(defs, 1);
  ASSERT_EQ(turned.statements.size(), 6u);
  EXPECT_EQ(turned.statements[0].name, "PAD@90");
  EXPECT_EQ(turned.statements[0].value, "21,1,0.02,0.04,0,0.01,0*");
  EXPECT_EQ(turned.statements[1].name, "ROUND");
  EXPECT_EQ(turned.statements[1].value, "1,1,$1,0,0*");
  EXPECT_EQ(turned.statements[2].name, "PAD@90");
  EXPECT_EQ(turned.statements[3].name, "ROUND");
  EXPECT_EQ(turned.statements[3].value, "0.05");
  // An aperture before its macro's body refers to the film's own name, as film pass 1 finds it.
  EXPECT_EQ(turned.statements[4].name, "LATER");
  EXPECT_EQ(turned_definitions(defs, 2).statements[0].name, "PAD@180");
  EXPECT_EQ(turned_definitions(defs, 0).statements[0].name, "PAD");
}

TEST(TurnedDefinitions, ReportsAMacroItCannotTurnInItsPlace) {
  film_definitions defs;
  defs.statements.push_back(statement(film_definition::macro_body, "ODD", "3,1,0.01*"));
  defs.statements.push_back(statement(film_definition::macro_aperture, "ODD"));
  film_definitions turned = turned_definitions(defs, 3);
  ASSERT_EQ(turned.statements.size(), 2u);
  EXPECT_EQ(turned.statements[0].what, film_definition::nothing);
  ASSERT_EQ(turned.statements[0].logs.size(), 1u);
  EXPECT_EQ(turned.statements[0].logs[0].what, log_record::error);
  EXPECT_EQ(turned.statements[0].logs[0].text, "film_pass1: can't turn macro ODD");
  // Its apertures do not fall back on the unturned macro.
  EXPECT_EQ(turned.statements[1].name, "ODD@270");
}

}  // namespace
