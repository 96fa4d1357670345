// The drill files of the placed boards, opened and read before anything is written.
#pragma once

struct job;

/// False (after the error) when a drill file of a placed board (every `drill` file, and with
/// all_layers every `npth` file) cannot be opened or read through; each board's files are
/// tried once, in placement order. A board without a drill
/// layer is left to the drill pass.
bool drill_files_readable(const job& j);
