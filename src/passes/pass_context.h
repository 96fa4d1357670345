// What the run hands the film and drill passes: each placed board as the passes see it, the
// panel's layers and format, and the frame's part of the panel files.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "drill/drill_format.h"
#include "lengths/film_box.h"
#include "lengths/panel_format.h"
#include "panel_drill/hole_placement.h"
#include "passes/layer_record.h"
#include "paths/panel_file_path.h"

/// The last layer-polarity statement written into a panel film, if any.
using polarity_state = std::optional<std::string>;

/// One placement of a board as the passes see it.
struct placed_board {
  /// The board's name, for the messages; empty for a placement without a board.
  std::string name;
  /// The board's directory: its layer files lie below it.
  std::string directory;
  /// The board's layers, whose D-code and tool maps the passes fill; null without a board.
  std::deque<board_layer>* layers = nullptr;
  /// The board's box, for the fit of its holes to its films.
  film_box box;
  /// The board's drill format as the job gives it, over what its files say.
  std::optional<drill_format> drill_declared;
  /// In a frame: the board's outline film without its outer contour; null for none.
  const std::optional<std::string>* outline_in_frame = nullptr;
  /// The turn, then the offset and the board's shift in the panel's unit.
  hole_move move;
  /// The offsets of the place line in nanometres, for the trace.
  std::int64_t xofs = 0;
  std::int64_t yofs = 0;
  std::int64_t extra = 0;

  /// First layer whose name equals `layer_name`, or null.
  board_layer* find_layer(const std::string& layer_name) const {
    return layers ? first_layer_named(*layers, layer_name) : nullptr;
  }
  /// The path of the board's layer file `l`.
  std::string layer_path(const board_layer& l) const { return directory + "/" + l.file; }
};

/// What one run of the passes goes by.
struct run_context {
  /// The unit and digits of the panel's films and drill files.
  panel_format format;
  /// The output directory, into which the panel files go.
  std::string output_dir;
  /// The panel's layers, whose tables the passes merge.
  std::deque<panel_layer>* panel_layers = nullptr;
  /// The placements in panel order.
  std::vector<placed_board> placements;
  /// The panel gets every layer of the placed boards: a drill file's unplated tools go to npth.
  bool all_layers = false;
  /// The panel drill file begins with a header that declares its format.
  bool drill_header = false;
  /// The job's hole offset, in nanometres.
  std::int64_t hole_x_offset = 0;
  std::int64_t hole_y_offset = 0;
  /// Writes the frame's blocks into panel film `panel` before its end, `polarity` the panel's
  /// last layer polarity; none without a frame.
  std::function<void(std::ostream& out, const panel_layer& panel, polarity_state& polarity)>
      frame_blocks;
  /// Adds the frame's holes to panel drill layer `panel`; false after the error.
  std::function<bool(panel_layer& panel)> frame_holes;

  /// The panel layer called `layer_name`, or null.
  panel_layer* find_panel_layer(const std::string& layer_name) const {
    return panel_layers ? first_layer_named(*panel_layers, layer_name) : nullptr;
  }
  /// The path of the panel file called `file`.
  std::string panel_path(const std::string& file) const {
    return panel_file_path(output_dir, file);
  }
};
