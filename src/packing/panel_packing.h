// The packing of a job's copies into the size its pack line gives.
#pragma once

#include <string>
#include <vector>

struct job;

/// Reads a "pack" line (`words`; `text` the line without its line end) into the job; the last
/// one given holds. Reports "load job: bad pack WORD".
void read_pack_line(job& j, const std::vector<std::string>& words, const std::string& text);

/// At the end of the job file: copies lines need a pack line ("load job: copies needs pack").
void check_pack_lines(const job& j);

/// Gives every copy of the copies lines its offsets and turn, packed inside the pack line's
/// size (with a frame, inside its rails) around the other placements; false after the error
/// when copies do not fit, when another placement lies outside the size, or when a board has
/// no box. True at once for a job without a pack line. Needs the boards' boxes and the grids'
/// offsets.
bool pack_copies(job& j);

struct place;
struct film_box;

/// The rectangle the pack line's size stands for on the panel: from 0,0 to the size, moved out
/// by the rails' width and gap on each side of a frame that has a rail; empty without a pack
/// line.
film_box pack_outline(const job& j);

/// The place line that stands for a packed copy, without a line end: "place NAME X Y K", with
/// " rotate 90" when the copy is turned.
std::string packed_place_line(const place& p);

/// The place lines that stand for the packed copies, one per copy in placement order, each with
/// its line end: "place NAME X Y K", with " rotate 90" for a turned copy.
std::string packed_place_lines(const job& j);
