#include "run/gerber_job_file.h"

#include <nlohmann/json.hpp>

#include "base/log.h"
#include "lengths/units.h"
#include "layers/layer_names.h"
#include "job/input_time.h"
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
  return nm_in_mm(static_cast<double>(nm_to_length(nm, length_unit::mm, 6)));
}

}  // namespace

std::string creation_date_text(std::time_t when) {
  return utc_text(when, "%Y-%m-%dT%H:%M:%S+00:00");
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
  std::string text;
  try {
    text = gerber_job_text(j, creation_date_text(newest_input_time(j)));
  } catch (const nlohmann::json::exception&) {
    // The job file's JSON holds text in UTF-8 only: a layer named in other bytes (Latin-1,
    // say) has no name there.
    log_error("write_gerber_job_file: a panel file's name is not UTF-8 text");
    return;
  }
  output_file file;
  if (!file.open(path)) {
    log_error("write_gerber_job_file: can't create %s", path.c_str());
    return;
  }
  file.stream() << text;
  file.close();
}
