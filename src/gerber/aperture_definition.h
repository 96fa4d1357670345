// Aperture definitions: the ADD statements of a film, read into the values of an aperture.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "film/aperture.h"

/// An aperture definition as read from an ADD block.
struct aperture_definition {
  /// The film's own D-code.
  std::int64_t dcode = 0;
  /// A standard aperture's shape and values; shape_macro for a macro aperture.
  aperture standard;
  /// A standard aperture's sizes as the film writes them: X size, Y size, hole, hole's Y
  /// size; empty where it has none.
  std::array<std::string, 4> size_texts;
  /// For a macro aperture: the macro's name and the parameter list after it.
  std::string macro_name;
  std::string macro_params;
};

/// What `parse_definition` made of an ADD block.
enum class definition_kind { standard, macro, refused };

/// Tries the standard patterns (C, R, O, P) in their order, then the macro pattern.
definition_kind parse_definition(const char* text, aperture_definition* def);
