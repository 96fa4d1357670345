// Mouse bites: the rows of small unplated holes that perforate a tab where it meets a board,
// so that the board snaps out of the panel after assembly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lengths/length_word.h"
#include "milling/panel_tabs.h"

/// A hole's centre on the panel, in nanometres.
struct bite_hole {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

/// Where across a tab of `width` its row of holes lies, from its centre line: as many holes at
/// the pitch as fit inside the tab's width, whole holes included, the row centred; none when
/// one hole does not fit.
std::vector<double> bite_offsets(double width, const bite_rules& rules);

/// The mouse bites of `tabs` on `boards`: at each end of a tab that meets a board, a row of
/// holes across the tab's width, each centred where its line along the tab meets the board's
/// outline, moved `inset` into the board; tab by tab, the low end's row first. When a hole's
/// centre, so moved, leaves the board's area (an inset deeper than the board, or into a
/// cut-out), no hole is given and `refusal`, when given, says so and names the board.
std::vector<bite_hole> mouse_bites(const std::vector<panel_tab>& tabs,
                                   const std::vector<tab_board>& boards, const bite_rules& rules,
                                   std::string* refusal = nullptr, job_unit unit = job_unit::mil);

/// The refusal of an inset (nanometres, given in the job's `unit`) that puts mouse bites
/// outside board `board_name`.
std::string inset_outside_message(std::int64_t inset, const std::string& board_name,
                                  job_unit unit = job_unit::mil);
