// The panel's Gerber job file, panel.gbrjob: the panel's size, its copper layer count and
// every panel file with its function, in the JSON form of the Gerber job format.
#pragma once

#include <ctime>
#include <string>

struct job;

/// The Gerber job file's name in the output directory.
constexpr const char* gerber_job_file = "panel.gbrjob";

/// A moment as the job file's CreationDate states it: UTC, "YYYY-MM-DDTHH:MM:SS+00:00".
std::string creation_date_text(std::time_t when);

/// The text of the panel's Gerber job file, created at `creation_date`: the header, the general
/// specs (the panel's size in millimetres from the placements' boxes, the copper layer count)
/// and the attributes of every panel film and drill file.
std::string gerber_job_text(const job& j, const std::string& creation_date);

/// Writes panel.gbrjob into the output directory.
void write_gerber_job_file(const job& j);
