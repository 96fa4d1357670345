// The lines that tell the user of each clearance below its limit, as standard error gives them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "clearance/copper_pieces.h"

/// One clearance below its limit.
struct clearance_finding {
  /// What comes too near: "copper of sensor on top.gbr (place 3)", "fiducial 1",
  /// "tooling hole 2".
  std::string subject;
  /// What it comes near: "the V-score line x=25.4 mm", "the milled path", "the mouse bites of a
  /// tab", "the end of a tab", "the opening of fiducial 1", "board sensor (place 3)",
  /// "fiducial 2".
  std::string object;
  /// The clearance, in nanometres, and where on the panel the subject comes nearest.
  double distance = 0;
  nm_point at;
  /// The limit.
  std::int64_t wanted = 0;
};

/// The most findings listed one a line; a count of all of them follows when there are more.
constexpr std::size_t listed_findings = 100;

/// The line of one finding: "check: SUBJECT lies D from OBJECT at X, Y; L wanted", the lengths
/// in the unit of the messages (the job's).
std::string finding_line(const clearance_finding& f);

/// The lines of `findings`: the first `listed_findings`, then, when there are more,
/// "check: N clearances below their limits in all, the first 100 listed".
std::vector<std::string> finding_lines(const std::vector<clearance_finding>& findings);
