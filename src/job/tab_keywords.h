// The job file's lines of boards held by tabs: "tabs", "mill" and "mouse_bites".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lengths/length_word.h"
#include "milling/mouse_bites.h"
#include "milling/panel_tabs.h"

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
