#include "run/pass_context_of.h"

#include "frame/frame_drills.h"
#include "frame/frame_films.h"

placed_board placed_board_of(const job& j, board& on_file) {
  placed_board b;
  b.name = on_file.name;
  b.directory = j.board_directory(on_file);
  b.layers = &on_file.layers;
  b.box = on_file.box;
  b.drill_declared = on_file.drill_declared;
  b.outline_in_frame = &on_file.outline_in_frame;
  return b;
}

placed_board placed_board_of(const job& j, const place& p) {
  placed_board b = p.board ? placed_board_of(j, *p.board) : placed_board();
  b.move = {p.quarter_turns, p.panel_x_shift(), p.panel_y_shift()};
  b.xofs = p.xofs;
  b.yofs = p.yofs;
  b.extra = p.extra;
  return b;
}

run_context pass_context_of(job& j, const milled_panel* milled) {
  run_context run;
  run.format = j.format;
  run.output_dir = j.output_dir;
  run.panel_layers = &j.panel_board.layers;
  run.placements.reserve(j.places.size());
  for (const place& p : j.places) run.placements.push_back(placed_board_of(j, p));
  run.all_layers = j.all_layers;
  run.drill_header = j.drill_header;
  run.hole_x_offset = j.hole_offset.x;
  run.hole_y_offset = j.hole_offset.y;
  const job* frame_job = &j;
  run.frame_blocks = [frame_job, milled](std::ostream& out, const panel_layer& panel,
                                          polarity_state& polarity) {
    write_frame_blocks(out, *frame_job, milled, panel, polarity);
  };
  run.frame_holes = [&j, milled](panel_layer& panel) {
    return add_tooling_holes(j, panel, milled);
  };
  return run;
}
