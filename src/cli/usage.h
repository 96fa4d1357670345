// The help and version texts of the command line.
#pragma once

#include <ostream>

/// Writes the usage: the command line, the job-file keywords, where the manual page is.
void print_usage(std::ostream& out);
/// Writes "panelize VERSION" and a line end.
void print_version(std::ostream& out, const char* version);
