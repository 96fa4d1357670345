// Aperture tables of the film layers and the process-wide store of aperture-macro bodies.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>

#include "lengths/decimal_length.h"
#include "lengths/panel_format.h"

/// Number of slots of an aperture table and entries of a D-code map.
constexpr int aperture_slots = 1000;
/// The lowest panel D-code; 0 to 9 are reserved for draw, move and flash.
constexpr int first_panel_dcode = 10;

/// Shape letters of an aperture slot.
enum aperture_shape { shape_free = 0, shape_circle = 'C', shape_rect = 'R', shape_obround = 'O',
                      shape_polygon = 'P', shape_macro = 'M' };

/// Vertices a polygon aperture may have.
constexpr int min_polygon_vertices = 3;
constexpr int max_polygon_vertices = 12;

/// One slot of a panel layer's aperture table.
struct aperture {
  /// 0 for a free slot, else the shape letter.
  int shape = shape_free;
  /// Circle or polygon diameter, or X size of a rectangle or obround.
  float x_size = 0;
  /// Y size of a rectangle or obround; 0 for a circle or polygon.
  float y_size = 0;
  /// Diameter of the hole in a standard aperture, or X size of a rectangular hole; 0 for none.
  float hole = 0;
  /// Y size of a rectangular hole; 0 for a round hole or none.
  float hole_y = 0;
  /// Number of vertices of a polygon; 0 for the other shapes.
  int vertices = 0;
  /// Rotation of a polygon in degrees.
  float rotation = 0;
  /// For a macro aperture: the key of its body in `macro_defs`.
  std::string macro_key;
  /// For a macro aperture: the parameter list after the macro's name, without the comma.
  std::string macro_params;
  /// With a "panel_format" line: the sizes as exact decimals, X size, Y size, hole, hole's Y
  /// size, in the film's unit as read, in the panel's once the film's definitions are read;
  /// they, not the floats, are compared and written.
  bool exact_given = false;
  std::array<decimal_length, 4> exact{};

  /// True when this slot holds the standard aperture `standard`, every value compared exactly.
  bool matches(const aperture& standard) const;
  /// True when this slot holds the macro aperture given.
  bool matches_macro(int shape, const std::string& key, const std::string& params = "") const;
  /// Stores a standard aperture without a hole.
  void set(int shape, float x_size, float y_size);
  /// Stores the values of the standard aperture `standard`.
  void set(const aperture& standard);
  /// Stores a macro aperture.
  void set_macro(int shape, const std::string& key, const std::string& params = "");
};

/// The standard aperture `a`, whose sizes are inches, with its exact sizes in the unit of
/// `format` where a "panel_format" line gave it, so that it is compared and written as the
/// boards' apertures are; `a` itself without one.
aperture in_panel_format(aperture a, const panel_format& format);

/// Bodies of the aperture macros of every film read, keyed by film path, ".", macro name.
extern std::map<std::string, std::string> macro_defs;
/// Held while `macro_defs` is read or changed: the two films of a panel are made side by side.
extern std::mutex macro_defs_mutex;
