// The line that `-v` prints after a run that made its panel.
#pragma once

#include <string>

struct job;

/// "DIR: panel W x H in (W x H mm), N placements, films F..., drill files D..., K holes": the
/// output directory, the size of the box around all placements (with a frame, its outer
/// rectangle F), the placements, the panel files written and the holes and slots of the panel
/// drill file (a slot counting once), then ", N parts" where the panel has a placement file,
/// with a line end. Needs a job that has run.
std::string run_summary(const job& j);
