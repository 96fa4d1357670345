// The layer a file's own text names, besides its file function: a film's layer name statement
// (%LN...*%), the G04 comments in which several CAD programs name the layer ("Layer: TopLayer",
// "Layer_Physical_Order=1"), and the plating comments of drill files (";TYPE=NON_PLATED",
// "; Plated"), read by the same word rules as names.
#pragma once

#include <string>

#include "layers/name_words.h"

/// What the text of a film (`drill` false) or a drill file says of its layer; `words` holds
/// the statement or comment that said it. None when the text says nothing of it, or, in a
/// drill file, says both plated and unplated.
word_reading read_content_name(const std::string& text, bool drill);
