// The two layer records that the film and drill passes work on: a board's layer, with its
// film's format and its maps, and a panel layer, with the tables merged into it.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "film/aperture.h"
#include "layers/layer_names.h"
#include "lengths/units.h"
#include "panel_drill/tool_table.h"

struct board;

/// One layer of a board: its file in the board's directory, the film's format and units, and
/// where the passes put its D-codes and tools in the panel's tables.
struct board_layer {
  /// The board that holds it, which the passes do not look into.
  board* owner = nullptr;
  std::string name;
  /// The layer's file inside its board directory.
  std::string file;

  /// Panel D-code of each of the film's D-codes; 0 when not defined.
  std::array<int, aperture_slots> dcode_map{};
  /// The D-code maps of the board's placements turned by 1, 2 and 3 quarter turns, whose
  /// apertures may differ from the film's own.
  std::array<std::array<int, aperture_slots>, 3> turned_dcode_maps{};
  /// Decimal digits of X and Y in the film's format statement; 0 when none.
  int x_decimals = 0;
  int y_decimals = 0;
  /// True when the film omits trailing zeros; then every digit of X and Y.
  bool trailing_zeros = false;
  int x_digits = 0;
  int y_digits = 0;
  /// How many of the film's first `G71` blocks are its units statement.
  int head_g71_blocks = 0;
  /// The bytes of the film up to the end of its last such block.
  std::size_t head_g71_end = 0;
  /// The units of the film's coordinates and sizes.
  length_unit unit = length_unit::inch;

  /// Panel slot of each of the drill file's tool numbers, of any width; none or 0 when not
  /// defined.
  std::map<int, int> drill_map;
  /// The same for the unplated tools of a drill file that holds both kinds, whose holes go to
  /// the panel's npth layer.
  std::map<int, int> unplated_drill_map;
  /// Named by find_layers, not by a layer line.
  bool found = false;

  /// A layer called `name` with empty maps.
  explicit board_layer(std::string layer_name) : name(std::move(layer_name)) {}
  /// The D-code map of a placement turned by `quarter_turns`.
  const std::array<int, aperture_slots>& dcode_map_for(int quarter_turns) const {
    return quarter_turns == 0 ? dcode_map : turned_dcode_maps[quarter_turns - 1];
  }
  /// Whether the layer is a film or a drill layer, by its name.
  layer_kind kind() const { return kind_of_layer(name); }
};

/// One layer of the panel: its file in the output directory and the tables merged into it.
struct panel_layer {
  std::string name;
  /// The layer's file inside the output directory.
  std::string file;

  /// A film's aperture table indexed by panel D-code.
  std::array<aperture, aperture_slots> apertures;
  /// A drill layer's table indexed by slot.
  std::array<drill, drill_slots> drills;
  /// A film's file attribute lines written after the format statement.
  std::vector<std::string> file_attributes;
  /// A film's header holds the line of image statements (every value the default).
  bool image_statements = true;

  /// A layer called `name` with empty tables.
  explicit panel_layer(std::string layer_name) : name(std::move(layer_name)) {}
  /// Whether the layer is a film or a drill layer, by its name.
  layer_kind kind() const { return kind_of_layer(name); }
};

/// First layer of `layers` (board layers or panel layers) whose name equals `layer_name`, or
/// null.
template <typename Layers>
auto* first_layer_named(Layers& layers, const std::string& layer_name) {
  decltype(&*layers.begin()) found = nullptr;
  for (auto& l : layers) {
    if (l.name == layer_name) {
      found = &l;
      break;
    }
  }
  return found;
}
