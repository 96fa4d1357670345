// The command entry points that act on the one job of the process.
#pragma once

#include <string>

struct job;
struct board;

/// The one job object of the process.
job& process_job();

/// Loads the job file at `path` into the job.
void load_job(const std::string& path);
/// Runs the loaded job: scans the boards and assembles the panel.
void run_job();
/// Writes the job in job-file form to "saved.txt" and traces it.
void dump_job();
/// Hook called when a load starts reading lines.
void clear_boards_ui();
/// Hook called when a board block has been read.
void add_board_ui(board& b);
