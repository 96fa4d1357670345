// The refusal of overlapping placements, and the allow_overlap line that lets them stand.
#include "layout/overlap_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/log.h"
#include "job/model.h"

namespace {

struct spot {
  int board;  // 0: 600 by 400, 1: 200 by 200 placed by its corner, 2: no film coordinates
  int x, y;
};

// The message of a check of the placements, empty when they are accepted.
std::string check(const std::vector<spot>& spots, bool allow) {
  job j;
  j.allow_overlap = allow;
  j.boards.emplace_back("wide");
  j.boards.back().box = {0, 0, 600, 400};
  j.boards.emplace_back("small");
  j.boards.back().box = {5000, 5000, 5200, 5200};
  j.boards.back().shift = {-5000 * nm_per_mil, -5000 * nm_per_mil};  // nanometres
  j.boards.emplace_back("blank");
  int seq = 10;
  for (const spot& s : spots) {
    j.places.emplace_back(seq++);
    j.places.back().board = &j.boards[static_cast<std::size_t>(s.board)];
    j.places.back().xofs = s.x * nm_per_mil;
    j.places.back().yofs = s.y * nm_per_mil;
  }
  std::vector<log_record> records;
  bool apart;
  {
    log_capture held(&records);
    apart = placements_apart(j);
  }
  std::string text;
  for (const log_record& r : records) text += r.text + "\n";
  EXPECT_EQ(apart, text.empty());
  return text;
}

}  // namespace

TEST(OverlapCheck, RefusesTheFirstPairThatSharesArea) {
  struct row {
    const char* why;
    std::vector<spot> spots;
    bool allow;
    const char* message;
  } rows[] = {
      {"apart", {{0, 0, 0}, {0, 1000, 0}}, false, ""},
      {"touching along an edge", {{0, 0, 0}, {0, 600, 0}, {0, 0, 400}}, false, ""},
      {"touching at a corner", {{0, 0, 0}, {0, 600, 400}}, false, ""},
      {"one over the other", {{0, 0, 0}, {0, 0, 0}}, false,
       "assemble: boards wide (place 10) and wide (place 11) overlap\n"},
      {"one thousandth over", {{0, 0, 0}, {0, 599, 399}}, false,
       "assemble: boards wide (place 10) and wide (place 11) overlap\n"},
      {"the first pair in placement order",
       {{0, 0, 0}, {1, 2000, 0}, {1, 2100, 100}, {0, 300, 0}}, false,
       "assemble: boards wide (place 10) and wide (place 13) overlap\n"},
      {"a board placed by its corner, inside another", {{0, 0, 0}, {1, 100, 100}}, false,
       "assemble: boards wide (place 10) and small (place 11) overlap\n"},
      {"a board without film coordinates takes no area", {{0, 0, 0}, {2, 0, 0}}, false, ""},
      {"allow_overlap", {{0, 0, 0}, {0, 0, 0}, {1, 10, 10}}, true, ""},
  };
  for (const row& r : rows) EXPECT_EQ(check(r.spots, r.allow), r.message) << r.why;
}
