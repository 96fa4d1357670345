// The standard layer names: which are drill layers, their order on the panel, the panel
// file each goes to and what the panel film's file attributes say of it.
#pragma once

#include <string>
#include <vector>

/// What a layer's file holds: a Gerber film, an Excellon drill file, or the parts' placement
/// list for the assembly.
enum class layer_kind { film, drill, placement };

/// The layer of a board's placement files, which the panel's assembly files take.
constexpr const char* placement_layer = "placement";

/// The kind of the layer called `name`: `drill` and `npth` are drill layers, `placement` the
/// placement list, every other name a film.
layer_kind kind_of_layer(const std::string& name);

/// The place of a standard name in the order top, bottom, inner1..inner30, top_mask,
/// bottom_mask, top_silk, bottom_silk, top_paste, bottom_paste, outline, drill, npth; -1 for
/// any other name.
int standard_layer_rank(const std::string& name);

/// Every standard name in that order.
std::vector<std::string> standard_layer_names();

/// The inner copper number k of "innerK" (1 to 30); 0 for any other name.
int inner_copper_number(const std::string& name);

/// True for the copper layers: top, bottom and the inner ones.
bool is_copper_layer(const std::string& name);

/// The panel file of the layer called `name` when the panel takes every layer: "holes.drl"
/// for drill, "npth.drl" for npth, NAME.gbr for a film.
std::string panel_file_of_layer(const std::string& name);

/// The X2 file function of a panel layer ("Copper,L1,Top", "Soldermask,Bot", "Profile,NP",
/// "Plated,1,N,PTH"...) for a panel of `copper_layers` copper layers; empty for a name that
/// has none.
std::string file_function_of_layer(const std::string& name, int copper_layers);

/// The X2 file polarity of a panel layer: "Negative" for the solder masks, "Positive"
/// otherwise.
std::string file_polarity_of_layer(const std::string& name);

/// True when a layer name can stand as a panel file's name: not empty, no path separator, no
/// leading dot.
bool is_plain_layer_name(const std::string& name);
