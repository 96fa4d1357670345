// When the run's inputs were last changed: the date that the panel's Gerber job file and the
// rails' texts give the panel.
#pragma once

#include <ctime>
#include <string>

struct job;

/// The modification time of the newest input of the run: the job file and every layer file of
/// the placed boards (a member of a zip archive by the time the archive gives it); 0 when none
/// can be read.
std::time_t newest_input_time(const job& j);

/// The moment `when` in UTC, written by strftime's `pattern` (at most 39 characters).
std::string utc_text(std::time_t when, const char* pattern);
