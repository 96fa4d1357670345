// The job file's lines of the frame: "frame", "vscore", "fiducials" and "tooling_holes".
#pragma once

#include <string>
#include <vector>

struct job;

/// True when `words` is one of the frame's lines, which is then read into `j` (after the error
/// when a word is bad or missing); false for any other keyword.
bool read_frame_line(job& j, const std::vector<std::string>& words);

/// Refuses, after the whole job file is read, a frame's line without "all_layers" or a
/// V-score, fiducial or tooling-hole line without "frame": "load job: %s needs all_layers",
/// "load job: %s needs frame".
void check_frame_lines(const job& j);
