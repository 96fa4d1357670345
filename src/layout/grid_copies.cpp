// The copies of grid lines: read as placements, given their offsets once the boxes are known.
#include "base/log.h"
#include "lengths/quarter_turn.h"
#include "layout/board_box.h"
#include "job/grid_line.h"
#include "job/model.h"
#include "layout/turned_box.h"

int job::add_grid(int seq, const std::vector<std::string>& words, const std::string& text) {
  log_debug("grid: boardname=%s", words[1].c_str());
  board& b = placed_board(words[1]);
  grid_line grid;
  bool unknown = false;
  if (const std::string* bad = read_grid_words(words, unit, &grid, &unknown)) {
    if (unknown)
      log_error("load job: unknown word %s after grid", bad->c_str());
    else
      log_error("load job: bad grid %s", bad->c_str());
    return 0;
  }
  std::optional<int> turns = 0;
  if (!grid.rotation_word.empty()) turns = quarter_turns_of(grid.rotation_word);
  if (!turns) {
    log_error("load job: bad rotation %s", grid.rotation_word.c_str());
    return 0;
  }
  grid.text = text;
  grids.push_back(std::move(grid));
  const grid_line& added = grids.back();
  // Row by row from the bottom, left to right in a row, as the place lines would stand; the
  // third number counts the copies.
  int copies = 0;
  for (int r = 0; r < added.rows; ++r) {
    for (int c = 0; c < added.columns; ++c) {
      places.emplace_back(seq + copies);
      place& p = places.back();
      p.owner = this;
      p.board = &b;
      p.extra = ++copies * nm_per_mil;
      p.grid = &added;
      p.column = c;
      p.row = r;
      p.quarter_turns = *turns;
    }
  }
  return copies;
}

bool job::place_grid_copies() {
  for (place& p : places) {
    if (!p.grid) continue;
    const grid_line& grid = *p.grid;
    // The copies step by the box as they turn it.
    const film_box box = turned_box(placing_box(*p.board), p.quarter_turns);
    // A board whose films hold no coordinate has no size to step by.
    if (box.empty()) {
      log_error("load job: bad grid %s", p.board->name.c_str());
      return false;
    }
    std::optional<std::int64_t> x =
        grid_offset(grid.at_x, box.xmin, box.xmax, grid.space_x, p.column);
    std::optional<std::int64_t> y = grid_offset(grid.at_y, box.ymin, box.ymax, grid.space_y, p.row);
    if (!x || !y) {
      log_error("load job: bad grid %s", (x ? grid.rows_word : grid.columns_word).c_str());
      return false;
    }
    p.xofs = *x;
    p.yofs = *y;
  }
  return true;
}
