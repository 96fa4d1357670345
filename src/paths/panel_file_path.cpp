#include "paths/panel_file_path.h"

std::string panel_file_path(const std::string& output_dir, const std::string& file) {
  return output_dir + "/" + file;
}
