// The reading of one placed board's drill file, apart from the panel tool table: its tool
// lines, and its holes and slots in panel units with the placement's offset, in file order.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include <optional>

#include "base/log.h"
#include "drill/drill_format.h"
#include "lengths/film_box.h"
#include "lengths/panel_format.h"
#include "panel_drill/hole_placement.h"
#include "panel_drill/tool_table.h"

/// What the reading of one placed board's drill file goes by.
struct drill_source {
  /// The board's name, for the messages.
  std::string board;
  /// The board's box, which the holes must fit.
  film_box box;
  /// The board's drill format as the job gives it, over what the file says.
  std::optional<drill_format> declared;
  /// The panel's unit and digits, in which the holes are kept.
  panel_format panel;
  /// What the placement does to the holes.
  hole_move move;
};

/// One step of a drill file that changes the panel tool table, with what its reading
/// reported before it.
struct drill_step {
  /// A tool definition, a tool selection, or a run of holes and slots of the selected tool.
  enum kind { nothing, define, select, holes } what = nothing;
  /// Messages of the reading up to this step, in order.
  std::vector<log_record> logs;
  /// The tool line, for its messages.
  std::string text;
  /// The line of the file on which the step's tool line stands; 0 for the others.
  long line = 0;
  /// The tool number of a definition or selection.
  int number = 0;
  /// The diameter of a definition, in inches.
  float dia = 0;
  /// With a "panel_format" line, the diameter of a definition in the panel's unit with
  /// `size_decimals` decimals, converted exactly from the file's; 0 otherwise.
  std::int64_t size = 0;
  /// The holes and slots of a run.
  drill run;
  /// A definition of a tool whose holes are unplated (a tool of the header's comments).
  bool unplated = false;
};

/// Every step of one drill file, in file order; the last may carry only messages.
struct drill_reading {
  std::vector<drill_step> steps;
  /// The file's path and its board's name, for the messages about its lines.
  std::string path;
  std::string board;
  /// True when a definition is of unplated holes.
  bool unplated_tools = false;
};

/// Reads the drill file at `path`, open in `in`, of the placed board `source`: in the
/// format the job or the file declares, every hole moved to the panel, and the fit to the
/// board's films checked. Messages are kept in the steps, not printed. Safe on any thread.
drill_reading read_drill_file(std::istream& in, const drill_source& source,
                              const std::string& path);
