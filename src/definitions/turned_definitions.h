// The definitions of a board film as a turned placement takes them over.
#pragma once

#include "film/aperture.h"
#include "gerber/film_definitions.h"

/// A standard aperture turned by `quarter_turns`: a circle as it is, the sizes of a rectangle
/// or obround and of a rectangular hole swapped at 90 and 270 degrees, the degrees added to a
/// polygon's rotation (brought below 360).
aperture turned_aperture(const aperture& standard, int quarter_turns);

/// The definitions of a film turned by `quarter_turns`: its standard apertures turned, and
/// every macro body that the turn changes stored under a name of its own (its name, "@" and
/// the degrees, which a macro name of the Gerber format cannot hold), to which the film's
/// macro apertures then refer; a macro that the turn leaves alike keeps its name and is shared with unturned
/// placements. A macro body that cannot be turned gives the error "film_pass1: can't turn macro
/// NAME" in its place.
film_definitions turned_definitions(const film_definitions& defs, int quarter_turns);
