#include "run/gerber_job_file.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "base/log.h"
#include "base/memory_files.h"
#include "lengths/units.h"
#include "layers/layer_names.h"
#include "job/model.h"
#include "run/panel_layers.h"
#include "layout/panel_edge.h"
#include "paths/output_file.h"

#ifndef PANELIZE_VERSION
#define PANELIZE_VERSION "0"
#endif

namespace {

// A length in nanometres in millimetres, to the nearest of six decimals.
double millimetres(std::int64_t nm) {
  return static_cast<double>(nm_to_length(nm, length_unit::mm, 6)) / 1e6;
}

// The modification time of the file at `path`, 0 when it cannot be read.
std::time_t modified(const std::string& path) {
  // A member of a zip archive: the time the archive gives it.
  if (memory_file(path)) return memory_file_time(path);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mtime;
}

}  // namespace

std::string creation_date_text(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
  return text;
}

std::time_t newest_input_time(const job& j) {
  std::time_t newest = modified(j.jobfile);
  for (const place& p : j.places) {
    for (const board_layer& l : p.board->layers)
      newest = std::max(newest, modified(j.layer_path(*p.board, l)));
  }
  return newest;
}

std::string gerber_job_text(const job& j, const std::string& creation_date) {
  using json = nlohmann::ordered_json;
  int copper = panel_copper_layers(j);
  json doc;
  doc["Header"]["GenerationSoftware"] = {
      {"Vendor", "panelize"}, {"Application", "panelize"}, {"Version", PANELIZE_VERSION}};
  doc["Header"]["CreationDate"] = creation_date;
  film_box panel = panel_edge(j);
  if (!panel.empty())
    doc["GeneralSpecs"]["Size"] = {{"X", millimetres(panel.xmax - panel.xmin)},
                                   {"Y", millimetres(panel.ymax - panel.ymin)}};
  doc["GeneralSpecs"]["LayerNumber"] = copper;
  json files = json::array();
  for (const panel_layer& l : j.panel_board.layers) {
    json file;
    file["Path"] = l.file;
    std::string function = file_function_of_layer(l.name, copper);
    if (!function.empty()) file["FileFunction"] = function;
    file["FilePolarity"] = file_polarity_of_layer(l.name);
    files.push_back(file);
  }
  doc["FilesAttributes"] = files;
  return doc.dump(2) + "\n";
}

void write_gerber_job_file(const job& j) {
  std::string path = j.panel_path(gerber_job_file);
  log_debug("write_gerber_job_file: output filename=%s", path.c_str());
  output_file file;
  if (!file.open(path)) {
    log_error("write_gerber_job_file: can't create %s", path.c_str());
    return;
  }
  file.stream() << gerber_job_text(j, creation_date_text(newest_input_time(j)));
  file.close();
}
