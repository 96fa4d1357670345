// The text lines of a job: read, checked, and set on the frame's rails before anything is
// written.
#pragma once

#include <string>
#include <vector>

struct job;

/// Reads a "text" line (`words`, the keyword first) into the job; reports
/// "load job: bad text WORD".
void read_text_line(job& j, const std::vector<std::string>& words);

/// At the end of the job file: text lines need a frame ("load job: text needs frame").
void check_text_lines(const job& j);

/// Sets every text line on its rail (its variables replaced), into `job::drawn_texts`; false
/// after the error when a variable is unknown, a character has no glyph, the frame has no such
/// rail, the panel has no such film, or the text does not fit on its rail. Needs the frame's F.
bool set_rail_texts(job& j);
