// Output files of the assembly: written under a temporary name, put in place together.
#pragma once

#include <fstream>
#include <string>
#include <vector>

/// Suffix of the temporary file that stands beside an output file until it is put in place.
constexpr const char* temporary_suffix = ".tmp";

/// One output file, written to a temporary beside its final path.
class output_file {
 public:
  /// Creates the temporary for `final_path`; false when it cannot be created
  /// (also when a directory stands at the final path).
  bool open(const std::string& final_path);
  /// The stream that writes the temporary.
  std::ostream& stream() { return out_; }
  /// Flushes and closes the temporary; reports "can't write %s" and returns false on failure.
  bool close();
  /// The final path of the file.
  const std::string& path() const { return final_path_; }

 private:
  std::ofstream out_;
  std::string final_path_;
};

/// Renames every temporary over its final name, those of `order` in its order first, the
/// others in the order they were opened; reports "can't write %s" with the final path and
/// returns false when one fails.
bool commit_outputs(const std::vector<std::string>& order = {});
/// Removes every temporary not yet put in place, then every directory that this run made for
/// its outputs and that is empty, the innermost first: a refused run leaves no new directory.
void discard_outputs();
/// Notes a directory made for the outputs, which `discard_outputs` removes again unless
/// `commit_outputs` has put the outputs in place.
void note_made_directory(const std::string& dir);
/// Removes the temporaries of `final_paths` that a run ended midway left behind (regular
/// files only); called before any of them is opened again.
void remove_stale_temporaries(const std::vector<std::string>& final_paths);
