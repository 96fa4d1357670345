// The job file's lines of the frame: "frame", "vscore", "fiducials" and "tooling_holes".
#pragma once

#include <string>
#include <utility>
#include <vector>

struct job;

/// True when `words` is one of the frame's lines, which is then read into `j` (after the error
/// when a word is bad or missing); false for any other keyword.
bool read_frame_line(job& j, const std::vector<std::string>& words);

/// Refuses, after the whole job file is read, a frame's line without "all_layers" or a
/// V-score, fiducial or tooling-hole line without "frame": "load job: %s needs all_layers",
/// "load job: %s needs frame".
void check_frame_lines(const job& j);

/// A keyword of the job file and whether the job gives its line.
using given_keyword = std::pair<const char*, bool>;

/// Refuses the first of the `given` keywords that the job gives without a frame, "load job: %s
/// needs frame", or with `gap`, without the frame's gap, "load job: %s needs a frame gap";
/// false after the error.
bool keywords_have_frame(const job& j, const std::vector<given_keyword>& given, bool gap);
