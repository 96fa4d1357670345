// Creation of the missing directories on the way to an output file.
#pragma once

#include <string>

/// Creates every missing directory named in the file path `path`, outermost first;
/// 0 when they all exist afterwards, -1 when one could not be created.
int build_path(const std::string& path);
