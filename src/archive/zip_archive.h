// A board's zip archive, as a board house receives it: its members read into memory when the
// job is loaded, under the paths they would have in a directory of the archive's name, so that
// the layer lines and find_layers name them like files of a directory. Nothing is unpacked on
// disk.
#pragma once

#include <string>

/// Reads every member of the zip archive at `path` into memory as the file "path/MEMBER";
/// false after the error for an archive that cannot be read, a member whose path leaves the
/// archive's root, or members too large to hold. An archive read before is not read again.
bool load_zip_archive(const std::string& path);

/// True when the file at `path` begins as a zip archive does.
bool looks_like_zip_archive(const std::string& path);
