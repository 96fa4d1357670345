// The job file's lines of boards held by tabs: "tabs", "mill" and "mouse_bites".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lengths/length_word.h"
#include "lengths/units.h"

/// What the job's "tabs" and "mill" lines ask for, in nanometres.
struct tab_rules {
  /// The width of a tab across its gap.
  std::int64_t width = 0;
  /// Tabs on each part of a side that faces something; 0: one per 2 in of it, at least one.
  int count = 0;
  /// The widest gap that a tab bridges; a side that faces nothing nearer gets none.
  std::int64_t max_gap = 400 * nm_per_mil;
};

/// What the job's "mouse_bites" line asks for, in nanometres.
struct bite_rules {
  /// The holes' diameter and the distance between neighbouring holes' centres.
  std::int64_t diameter = 0;
  std::int64_t pitch = 0;
  /// How far inside the board's edge the holes' centres lie.
  std::int64_t inset = 0;
};

/// What the job's tab lines ask for; each none until its line is read.
struct tab_request {
  /// "tabs WIDTH [COUNT] [max MAX]".
  std::optional<tab_rules> tabs;
  /// "mill DIAMETER": the diameter of the router bit that mills the boards out.
  std::optional<std::int64_t> mill;
  /// "mouse_bites DIAMETER PITCH [INSET]".
  std::optional<bite_rules> bites;

  /// The mill's diameter: the job's, or the default.
  std::int64_t mill_diameter() const;
};

/// True when `words` is one of the tab lines, which is then read into `r` (after the error
/// when a word is bad or missing); false for any other keyword.
bool read_tab_line(tab_request& r, const std::vector<std::string>& words, job_unit unit);

/// The job-file lines that give `r` back, in the order "tabs", "mill", "mouse_bites".
/// Lengths are written in `unit`.
std::vector<std::string> tab_lines(const tab_request& r, job_unit unit);
