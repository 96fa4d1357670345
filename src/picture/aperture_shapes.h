// The shapes of apertures, about their own origin: what a flash of each puts on the film.
#pragma once

#include <string>

#include "film/aperture.h"
#include "picture/film_shapes.h"

/// A circle of `radius` about `c`, counter-clockwise (clockwise with `hole`).
shape_contour circle_contour(shape_point c, double radius, bool hole = false);
/// The polygon through `points`, counter-clockwise whatever their order.
shape_contour polygon_contour(const std::vector<shape_point>& points);

/// The flash of standard aperture `a` (sizes in the film's unit): circle, rectangle, obround
/// or polygon, with its round or rectangular hole.
film_shape standard_flash(const aperture& a);

/// The flash of a macro aperture: the macro's body (its blocks, each ending in `*`, as the AM
/// statement holds them after its name) with the aperture's parameters, every expression
/// evaluated and every primitive (circle, vector and centre lines, outline, polygon, moiré,
/// thermal) drawn with its exposure and rotation. Empty `refusal` when it could be drawn.
film_shape macro_flash(const std::string& body, const std::string& params, std::string* refusal);
