// find_layers: a board's layers named from the files of its directory, by the board's Gerber
// job file, by each file's own file function, or by the naming conventions of the common CAD
// tools.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layers/name_words.h"

struct board;

/// What a file of a board directory holds, told by its content.
enum class file_content { film, drill, other };

/// The content of a file's text: a Gerber film (a format or units parameter), an Excellon
/// drill file (an M48 header line), or anything else.
file_content content_of(const std::string& text);

/// What the board's layer finding makes of a file function: a standard layer name, a function
/// that is no panel layer (passed over), blind or buried holes (refused), or none known.
struct found_function {
  enum kind { layer, passed_over, blind_or_buried, unknown } what = unknown;
  std::string name;
};

/// The layer of an X2 file function such as "Copper,L2,Bot", "Soldermask,Top", "Profile,NP",
/// "Plated,1,4,PTH" or "NonPlated,1,2,NPTH".
found_function layer_of_function(const std::string& function);

/// The file function that a film's or drill file's text states in its own attribute
/// (%TF.FileFunction,...*%, G04 #@! TF.FileFunction,...*, ; #@! TF.FileFunction,...); none
/// when it states none.
std::optional<std::string> stated_file_function(const std::string& text);

/// The standard layer name that a file's name gives, case-insensitive, by the conventions of
/// the common CAD tools, for a file of content `content`; empty when no convention names it.
std::string layer_of_file_name(const std::string& file_name, file_content content);

/// What a file's name says by the conventions of the common CAD tools (suffixes and
/// extensions), or else by its words.
word_reading read_file_name(const std::string& file_name, file_content content);

/// A file of a board directory named by the finding.
struct found_layer {
  std::string name;  ///< the layer
  std::string file;  ///< in the board directory
};

/// What the finding makes of a board directory: the layers found in the standard order, one
/// line per file (its path, its layer and the rule that named it, or why it was passed
/// over), and when the directory does not name whole, the refusal that reports it.
struct layer_finding {
  std::vector<found_layer> found;
  std::vector<std::string> lines;
  std::function<void()> refuse;
};

/// Examines `dir`, the directory of board `b`, without changing the board: every Gerber film
/// and Excellon drill file gets a layer by the first rule that says something of it (the
/// directory's Gerber job file, the file's own file function, its name), which later rules
/// must not contradict; numbered copper and sides are told by the directory's numbers; the
/// copper stack must have no gap.
layer_finding examine_board_directory(const board& b, const std::string& dir);

/// Names the layers of board `b` from the files of `dir`, its directory: every Gerber film and
/// Excellon drill file gets a standard name by the first rule that applies (the directory's
/// Gerber job file, the file's own file function, its name); a layer line of the block wins
/// over a found file for its name. False after the error for a file no rule names, two films
/// of one layer, blind or buried holes, or a directory without layer files.
bool find_board_layers(board& b, const std::string& dir);
