// The limits of the checks a board house makes before the order: how near copper may come to
// a V-score line, the milled path and a tab's break, and the marks on the rails to the lines,
// the boards and each other; the job's "clearance" lines set them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lengths/length_word.h"

/// What a limit is of: the words of a "clearance WHAT LENGTH" line.
enum class clearance_kind {
  vscore,  // copper of a board to a V-score line
  mill,    // copper of a board to the milled path
  tabs,    // copper of a board to a tab's break: its mouse bites, or its end at the board
  marks,   // fiducials and tooling holes to V-score lines, to the boards and to each other
};

/// The kinds in the order of their words and of the job writer.
constexpr clearance_kind clearance_kinds[] = {clearance_kind::vscore, clearance_kind::mill,
                                              clearance_kind::tabs, clearance_kind::marks};

/// The word of a kind in a "clearance" line.
const char* clearance_word(clearance_kind kind);

/// The default limit of a kind, in nanometres: copper 0.4 mm from a V-score line, 0.3 mm from
/// the milled path, 0.5 mm from a tab's break; marks on the rails 1 mm.
std::int64_t default_clearance(clearance_kind kind);

/// What the job's "clearance" lines ask for.
struct clearance_rules {
  /// "clearance off": no check.
  bool off = false;
  /// "clearance strict": a clearance below its limit refuses the panel.
  bool strict = false;
  /// The limits the job gives, in nanometres; 0 where the default holds.
  std::int64_t given[4] = {0, 0, 0, 0};

  /// The limit of a kind: the job's, or the default.
  std::int64_t limit(clearance_kind kind) const;
};

/// True when `words` is a "clearance" line, which is then read into `r` (after the error when
/// a word is bad or missing); false for any other keyword.
bool read_clearance_line(clearance_rules& r, const std::vector<std::string>& words,
                         job_unit unit);

/// The job-file lines that give `r` back: the limits in the order of their kinds, then "off"
/// and "strict". Lengths are written in `unit`.
std::vector<std::string> clearance_lines(const clearance_rules& r, job_unit unit);

/// A place of the panel where a clearance lies below its limit, in nanometres, which the map
/// rings in red; `wanted` the limit there.
struct clearance_ring {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t wanted = 0;
};
