#include "job/model.h"

#include "paths/panel_file_path.h"

board_layer* board::find_layer(const std::string& layer_name) {
  return first_layer_named(layers, layer_name);
}

const board_layer* board::find_layer(const std::string& layer_name) const {
  return first_layer_named(layers, layer_name);
}

void board::add_layer(const std::string& layer_name, const std::string& file_name) {
  layers.emplace_back(layer_name);
  board_layer& added = layers.back();
  added.owner = this;
  added.file = file_name;
}

panel_layer* panel_output::find_layer(const std::string& layer_name) {
  return first_layer_named(layers, layer_name);
}

const panel_layer* panel_output::find_layer(const std::string& layer_name) const {
  return first_layer_named(layers, layer_name);
}

void panel_output::add_layer(const std::string& layer_name, const std::string& file_name) {
  layers.emplace_back(layer_name);
  layers.back().file = file_name;
}

void job::set_output(const std::string& name) {
  output_name = name;
  output_dir = jobdir + "/" + name;
  panel_board = panel_output(name);
  panel_board.add_layer("top", "top.gbr");
  panel_board.add_layer("bottom", "bottom.gbr");
  panel_board.add_layer("drill", "holes.drl");
}

board* job::find_board(const std::string& name) {
  for (board& b : boards) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

std::string job::board_directory(const board& b) const {
  const std::string& path = b.from ? *b.from : b.name;
  if (!path.empty() && path[0] == '/') return path;
  return jobdir + "/" + path;
}

std::string job::layer_path(const board& b, const board_layer& l) const {
  return board_directory(b) + "/" + l.file;
}

std::int64_t place::panel_x_shift() const {
  return owner ? owner->format.from_nm(x_shift()) : nm_to_mils(x_shift());
}

std::int64_t place::panel_y_shift() const {
  return owner ? owner->format.from_nm(y_shift()) : nm_to_mils(y_shift());
}

std::string job::panel_path(const std::string& file) const {
  return panel_file_path(output_dir, file);
}

std::string job_directory(const std::string& path) {
  size_t sep = path.find_last_of("/\\");
  if (sep == std::string::npos) return ".";
  return path.substr(0, sep);
}
