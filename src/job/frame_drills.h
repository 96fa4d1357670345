// What the frame adds to the panel drill files: the tooling holes, unplated.
#pragma once

struct job;
struct layer;

/// Adds the frame's tooling holes to the unplated panel drill layer `npth`; false (after the
/// error) when its tool table is full.
bool add_tooling_holes(job& j, layer& npth);
