// The panel's layers when the job asks for every layer of its boards.
#pragma once

struct job;

/// The panel's copper layer count: top, bottom and the inner copper between them.
int panel_copper_layers(const job& j);

/// With "all_layers", rebuilds the panel board's layers from the placed boards: every film
/// layer that any placed board has (the standard names in their order, then other names in the
/// order first met), each with its file attributes; the plated drill layer always, the
/// unplated one when a placed board has it. False, after the error, when a placed board lacks
/// a film layer that another has or a layer name cannot name a file. Without "all_layers" the
/// panel keeps its top, bottom and drill layers.
bool plan_panel_layers(job& j);
