// The stroke font of the text on the rails: the Hershey simplex roman font, kept as data.
#pragma once

#include <string>
#include <vector>

/// The font's cap height in its own units: a capital letter stands from 0 to this above the
/// baseline.
constexpr int font_cap_height = 21;

/// A point of a stroke in the font's units (X to the right from the glyph's left edge, Y up
/// from the baseline), or scaled to thousandths of an inch.
struct text_point {
  double x = 0;
  double y = 0;
};

/// A stroke: a line drawn through its points in order.
using text_stroke = std::vector<text_point>;

/// The strokes of `text` set on one line from 0,0 with a cap height of `size`, each glyph after
/// the advance of the one before; `width` gets the line's advance. False when a character has
/// no glyph (the font holds space, digits, letters and `#()+,-./:=_`), which `missing` gets.
bool lay_out_text(const std::string& text, double size, std::vector<text_stroke>* strokes,
                  double* width, char* missing);
