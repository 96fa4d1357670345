// Film inputs that the fuzz targets found mishandled, kept so the faults stay fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "where_lines.h"
#include "film/film_passes.h"
#include "run/pass_context_of.h"
#include "base/log.h"
#include "film/aperture.h"
#include "gerber/block_reader.h"
#include "job/model.h"
#include "scratch_test.h"

namespace fs = std::filesystem;

namespace {

class FilmFuzzRegression : public scratch_test {
 protected:
  void SetUp() override {
    scratch_test::SetUp();
    macro_defs.clear();
    reset_param_mode();
    fs::create_directories(dir_ / "b");
    j_.jobdir = dir_.string();
    j_.set_output("panel");
  }
  void TearDown() override {
    reset_param_mode();
    scratch_test::TearDown();
  }

  // Runs film pass 1 over `film` as board b's top film; returns standard error.
  std::string pass1(const std::string& film) {
    write_file("b/top.art", film);
    j_.boards.emplace_back("b");
    board& b = j_.boards.back();
    b.owner = &j_;
    b.add_layer("top", "top.art");
    testing::internal::CaptureStderr();
    film_pass1(pass_context_of(j_), placed_board_of(j_, b), "top");
    return without_where_lines(testing::internal::GetCapturedStderr());
  }

  job j_;
};

// A size that strtof reads as infinite or not a number ("nan", "inf", 1e39) was taken as an
// aperture, and the panel film stated it as "%ADD10C,inf*%". It is an unrecognized definition.
TEST_F(FilmFuzzRegression, ApertureSizeThatIsNoNumberIsRefused) {
  struct row {
    const char* block;
    int dcode;
    bool refused;
  };
  const row rows[] = {
      {"ADD10C,nan", 10, true},
      {"ADD10C,inf", 10, true},
      {"ADD11C,1e39", 11, true},          // beyond the float range: infinite
      {"ADD12R,0.05Xnan", 12, true},      // the second size counts too
      {"ADD13O,-infX0.02", 13, true},
      {"ADD11C,1e390", 11, true},         // the block the fuzzer found, "%ADD11C,1e390*%"
      {"ADD14C,3e38", 14, false},         // the largest floats are still sizes
      {"ADD15R,0.05X0.02", 15, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.block);
    TearDown();
    j_ = job();
    SetUp();
    std::string err = pass1("%FSLAX24Y24*%\n%" + std::string(r.block) + "*%\nD10*\nM02*\n");
    const panel_layer& panel = *j_.panel_board.find_layer("top");
    const board_layer& film = *j_.boards.back().find_layer("top");
    if (r.refused) {
      EXPECT_EQ(err, "unrecognized apperture definition " + std::string(r.block) + "\n");
      EXPECT_EQ(panel.apertures[r.dcode].shape, shape_free);
      EXPECT_EQ(film.dcode_map[r.dcode], 0);
    } else {
      EXPECT_EQ(err, "");
      EXPECT_NE(panel.apertures[r.dcode].shape, shape_free);
      EXPECT_EQ(film.dcode_map[r.dcode], r.dcode);
    }
  }
}

}  // namespace
