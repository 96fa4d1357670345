// The job model: boards with their layers, placements, the output and the offsets.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "assembly/placement_reading.h"
#include "drill/drill_format.h"
#include "lengths/length_word.h"
#include "lengths/panel_format.h"
#include "lengths/units.h"
#include "board_scan/extents.h"
#include "board_scan/outline_path.h"
#include "clearance/clearance_limits.h"
#include "job/grid_line.h"
#include "layers/layer_names.h"
#include "passes/layer_record.h"
#include "job/panel_frame.h"
#include "job/tab_keywords.h"
#include "packing/pack_lines.h"
#include "milling/side_tabs.h"
#include "rail_text/rail_text.h"

struct job;
struct board;
struct panel_part;
struct milled_panel;

/// The error object of the job operations.
struct pkg_exception {
  /// Fixed message text, not owned.
  const char* message;
  /// Refers to `text`.
  explicit pkg_exception(const char* text) : message(text) {}
};

/// Where a board's placements put it: its film coordinates as they stand, or its corner.
enum class board_origin { file, corner };

/// The amount by which a board's film coordinates and holes move before a placement's offset.
struct board_shift {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

/// A board: a directory of layer files below the job directory.
struct board {
  job* owner = nullptr;
  std::string name;
  /// Source tag from the board line; empty in the panel board.
  std::string source;
  std::deque<board_layer> layers;
  /// The box of the X and Y words of the "top" and "bottom" films in panel units, before
  /// any offset; filled by the extents scan of the run.
  film_box box;
  /// The same box in nanometres, exact where the films' formats hold whole nanometres; the
  /// placements of a panel not in thousandths of an inch go by it.
  film_box exact_box;
  /// The drawn segments of the board's "outline" film, for the map; filled by the extents scan
  /// of a run with a map, empty without an outline layer.
  std::vector<outline_segment> outline;
  /// The same segments in nanometres, exact where the film's format holds them; read for a
  /// panel not in thousandths of an inch, whose milled path follows them.
  std::vector<outline_segment> exact_outline;
  /// The origin line of the board block; none when the block has no such line.
  std::optional<board_origin> origin;
  /// Set by the assembly: minus the box's lower-left corner for a board placed by its corner.
  board_shift shift;
  /// The format of the board's drill file as the job's "drill_format" line gives it; it
  /// overrides what the file says.
  std::optional<drill_format> drill_declared;
  /// The unit of the board's placement files from its "placement_units" line, for a file that
  /// names none.
  std::optional<placement_unit> placement_units;
  /// A "find_layers" line: the board's other layers are named from its directory's files.
  bool find_layers = false;
  /// A "from PATH" line: the board's directory, absolute or relative to the job directory, in
  /// place of the directory named like the board.
  std::optional<std::string> from;
  /// With find_layers: one line per file of the board's directory, what the finding made of it.
  std::vector<std::string> found_lines;
  /// The block's "tab" and "no_tab" lines: tabs where the user wants them, parts kept free.
  side_tab_lines side_tabs;
  /// In a frame: the board's outline film without its outer contour, which the panel film takes
  /// in place of the file; set by the frame check.
  std::optional<std::string> outline_in_frame;

  /// A board called "default".
  board() : name("default") {}
  /// A board called `board_name`.
  explicit board(std::string board_name) : name(std::move(board_name)) {}

  /// First layer whose name equals `layer_name`, or null.
  board_layer* find_layer(const std::string& layer_name);
  /// First layer whose name equals `layer_name`, or null.
  const board_layer* find_layer(const std::string& layer_name) const;
  /// Appends a layer with empty maps.
  void add_layer(const std::string& layer_name, const std::string& file_name);
};

/// The panel's files: its name and its layers, each with the tables merged into it.
struct panel_output {
  std::string name;
  std::deque<panel_layer> layers;

  /// A panel called "default" without layers.
  panel_output() : name("default") {}
  /// A panel called `panel_name` without layers.
  explicit panel_output(std::string panel_name) : name(std::move(panel_name)) {}
  /// First layer whose name equals `layer_name`, or null.
  panel_layer* find_layer(const std::string& layer_name);
  /// First layer whose name equals `layer_name`, or null.
  const panel_layer* find_layer(const std::string& layer_name) const;
  /// Appends a layer with empty tables.
  void add_layer(const std::string& layer_name, const std::string& file_name);
};

/// A placement of a board on the panel.
struct place {
  job* owner = nullptr;
  /// Number of the place line within its load.
  int seq;
  ::board* board = nullptr;
  /// The offsets of the place line, in nanometres.
  std::int64_t xofs = 0;
  std::int64_t yofs = 0;
  /// Third number of the place line, in nanometres; carried along only.
  std::int64_t extra = 0;
  /// The grid line whose copy this placement is, or null for a place line; the copy's column
  /// from the left and row from the bottom.
  const grid_line* grid = nullptr;
  int column = 0;
  int row = 0;
  /// The copies line whose copy this placement is, or null; its offsets and turn are set by
  /// the packing, after which `packed` is true.
  const copies_line* copies = nullptr;
  bool packed = false;
  /// Quarter turns counter-clockwise of the board about its film origin, 0 to 3.
  int quarter_turns = 0;
  /// The place line gave a rotation, which the job writer writes back.
  bool rotation_given = false;
  /// Set by the assembly for a turned placement: the shift of the turned board, as
  /// `board::shift` is for an unturned one.
  board_shift turned_shift;

  /// A placement numbered `place_seq`.
  explicit place(int place_seq) : seq(place_seq) {}
  /// What the placement adds to the board's (turned) X coordinates: the offset and the shift.
  std::int64_t x_shift() const { return xofs + shift().x; }
  /// What the placement adds to the board's (turned) Y coordinates: the offset and the shift.
  std::int64_t y_shift() const { return yofs + shift().y; }
  /// What the placement adds to the board's coordinates in the panel's unit and decimals: the
  /// offset and the shift, kept in nanometres, converted by the panel's rule.
  std::int64_t panel_x_shift() const;
  /// The same for Y.
  std::int64_t panel_y_shift() const;
  /// The shift of the board as this placement turns it.
  board_shift shift() const {
    if (quarter_turns != 0) return turned_shift;
    return board ? board->shift : board_shift{};
  }
};

/// An X, Y pair of offsets, in nanometres.
struct offset_pair {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

/// What the job reader tells whoever loads a job while it reads the job file.
struct load_listener {
  /// Called when a load starts reading lines.
  std::function<void()> lines_start;
  /// Called when a board block has been read.
  std::function<void(board&)> board_read;
};

/// The job: what a job file describes, and the panel assembled from it.
struct job {
  std::string jobfile;
  std::string jobdir;
  std::string output_name;
  std::string output_dir;
  std::deque<board> boards;
  std::deque<place> places;
  /// The grid lines in their order; their copies are among `places`.
  std::deque<grid_line> grids;
  /// A "pack" line (the last one given) and the copies lines in their order; the copies are
  /// among `places`.
  std::optional<pack_request> pack;
  std::deque<copies_line> copies;
  panel_output panel_board;
  offset_pair panel_offset;
  offset_pair hole_offset;
  /// A top-level "map" line asks for map.svg in the output directory.
  bool want_map = false;
  /// A top-level "picture" line asks for top.svg and bottom.svg, the panel seen from both sides.
  bool want_picture = false;
  /// True when the panel drill file begins with a header that declares its format.
  bool drill_header = false;
  /// An "allow_overlap" line lets placements whose boards share area stand.
  bool allow_overlap = false;
  /// A top-level "all_layers" line: the panel gets every layer of the placed boards.
  bool all_layers = false;
  /// The unit of the job's plain numbers, from a "units" line; thousandths of an inch without.
  job_unit unit = job_unit::mil;
  /// A "units" line gave it; the job writer writes it back.
  bool unit_given = false;
  /// The unit and digits of the panel's films and drill files, from a "panel_format" line.
  panel_format format;
  /// A "frame" line: rails around the boards; with it the V-score lines, fiducials and tooling
  /// holes that the job asks for.
  std::optional<panel_frame> frame;
  std::optional<vscore_request> vscore;
  std::optional<fiducial_request> fiducials;
  std::optional<tooling_request> tooling_holes;
  /// The "tabs", "mill" and "mouse_bites" lines of a frame with a gap.
  tab_request tab_lines;
  /// The "clearance" lines: the limits of the checks before the order; and where the run's
  /// check found a clearance below its limit, for the map.
  clearance_rules clearance;
  std::vector<clearance_ring> clearance_rings;
  /// The "text" lines, and their strokes set on the rails by the assembly.
  std::vector<rail_text_request> texts;
  std::vector<drawn_text> drawn_texts;
  /// Told of the load's start and of each board block read.
  load_listener listener;
  /// The parts in the panel's placement file, set when it is made; none when no placed board
  /// has a placement layer.
  std::optional<std::size_t> part_count;

  /// Sets the output name and rebuilds the panel board with its three layers.
  void set_output(const std::string& name);
  /// First board whose name equals `name`, or null.
  board* find_board(const std::string& name);

  /// Reads the job file at `path`.
  void load(const std::string& path);
  /// Reads the lines of a job file from `in` (the part of the load after opening).
  void read(std::istream& in);
  /// Reads a board block from `in` through its "/board" line.
  void add_board(std::istream& in, const std::string& name, const std::string* source);
  /// With all_layers: refuses a layer line whose name is no standard name but lies one or two
  /// letters from one, at its line.
  void check_layer_names() const;
  /// True when a line of the job makes sense on a panel of every layer only: a board's
  /// find_layers, a frame, vscore, fiducials, tooling_holes or tabs line.
  bool whole_board_lines() const;
  /// True when the board's placements put its box's lower-left corner at their offsets: an
  /// "origin corner" line, or with all_layers no origin line and a box.
  bool placed_by_corner(const board& b) const;
  /// The board called `name` that a place or grid line names; reports it when undefined,
  /// and throws when errors are not fatal.
  board& placed_board(const std::string& name);
  /// Appends a placement of the board called `name`; throws when it is undefined
  /// and errors are not fatal.
  void add_place(int seq, const std::string& name, const std::string& x, const std::string& y,
                 const std::string& extra);
  /// Appends the copies of a grid line (`words`, the line's text without its line end
  /// `text`), numbered from `seq`; returns how many. Throws as `add_place` does when the
  /// board is undefined and errors are not fatal.
  int add_grid(int seq, const std::vector<std::string>& words, const std::string& text);
  /// Gives the copies of every grid their offsets from their board's box; false (after the
  /// error) when a copy's offsets leave the signed 32-bit range.
  bool place_grid_copies();
  /// The same, the board turned by the word `degrees` after "rotate" when it is given.
  void add_place(int seq, const std::string& name, const std::string& x, const std::string& y,
                 const std::string& extra, const std::string* degrees);
  /// Appends the copies of a copies line (`words`; `text` the line without its line end),
  /// numbered from `seq`, for the packing to place; returns how many.
  int add_copies(int seq, const std::vector<std::string>& words, const std::string& text);
  /// Writes the job in job-file form to "saved.txt".
  void save(const std::string& filename);
  /// Saves the job and traces the saved file.
  void dump();

  /// Scans every board's films, then assembles the panel.
  void run();
  /// Creates the output directory and writes the marker file, the films and the drills.
  void assemble();

  /// Gives every board its shift; false (after the error) when a placed board cannot be
  /// placed by its corner.
  bool shift_boards();
  /// Writes map.svg, the picture of the panel, into the output directory; with `parts`, the
  /// centres of the panel's parts marked; `milled` is the frame check's milled panel, null
  /// without a gap.
  void write_map(const std::vector<panel_part>* parts = nullptr,
                 const milled_panel* milled = nullptr);

  /// The film path of a board layer: jobdir, board name, layer file.
  std::string layer_path(const board& b, const board_layer& l) const;
  /// The directory of board `b`: its "from" path, or its name; either absolute or below the
  /// job directory.
  std::string board_directory(const board& b) const;
  /// Reads board `b`'s zip archive into memory when its directory is one; false after the
  /// error for an archive that cannot be read or a file that is none.
  bool open_board_archive(const board& b) const;
  /// The path of the panel file called `file`: the output directory and the file.
  std::string panel_path(const std::string& file) const;
};

/// The directory part of a job file path: up to its last "/" or "\", "." when it has none.
std::string job_directory(const std::string& path);
