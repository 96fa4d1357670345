// Where the panel's files go: the one rule that names a panel file's path.
#pragma once

#include <string>

/// The path of the panel file called `file` in the output directory `output_dir`.
std::string panel_file_path(const std::string& output_dir, const std::string& file);
