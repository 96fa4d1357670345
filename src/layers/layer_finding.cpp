#include "layers/layer_finding.h"

#include "assembly/placement_reading.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/log.h"
#include "layers/layer_names.h"
#include "job/model.h"

namespace fs = std::filesystem;

namespace {

// The beginning of a file is enough to tell its content and its own file function.
constexpr std::size_t head_bytes = 64 * 1024;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> fields_of(const std::string& function) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = function.find(',', start)) != std::string::npos;
       start = comma + 1)
    fields.push_back(function.substr(start, comma - start));
  fields.push_back(function.substr(start));
  return fields;
}

// The number of an "Ln" field, 0 when it is none.
int copper_number(const std::string& field) {
  if (field.size() < 2 || field[0] != 'L') return 0;
  for (std::size_t k = 1; k < field.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(field[k]))) return 0;
  return std::atoi(field.c_str() + 1);
}

// File functions of films and drill files that are no layer of the panel.
const char* const passed_over_functions[] = {
    "Other",        "Drillmap",  "AssemblyDrawing", "FabricationDrawing",
    "ArrayDrawing", "Component", "Keep-out",        "Glue",
    "Carbonmask",   "Goldmask",  "Heatsinkmask",    "Peelablemask",
    "Silvermask",   "Tinmask",   "Depthrout",       "Vcut",
    "Viafill",      "Pads",      "OtherDrawing"};

// The beginning of the file at `path`; empty when it cannot be read.
std::string file_head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(head_bytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// The file functions that the Gerber job files of the directory give, by file name.
std::map<std::string, std::string> job_file_functions(const std::vector<fs::path>& files) {
  std::map<std::string, std::string> functions;
  for (const fs::path& f : files) {
    if (lower(f.extension().string()) != ".gbrjob") continue;
    std::ifstream in(f, std::ios::binary);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("FilesAttributes") ||
        !doc["FilesAttributes"].is_array())
      continue;
    for (const nlohmann::json& entry : doc["FilesAttributes"]) {
      if (!entry.is_object() || !entry.contains("Path") || !entry.contains("FileFunction") ||
          !entry["Path"].is_string() || !entry["FileFunction"].is_string())
        continue;
      std::string name = fs::path(entry["Path"].get<std::string>()).filename().string();
      functions.emplace(name, entry["FileFunction"].get<std::string>());
    }
  }
  return functions;
}

// One file that the finding names.
struct found_file {
  std::string name;  // the layer
  std::string file;  // in the board directory
};

}  // namespace

file_content content_of(const std::string& text) {
  std::size_t line = 0;
  while (line < text.size()) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(line, end - line);
    while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
    if (l == "M48") return file_content::drill;
    line = end + 1;
  }
  if (text.find("%FS") != std::string::npos || text.find("%MO") != std::string::npos)
    return file_content::film;
  return file_content::other;
}

found_function layer_of_function(const std::string& function) {
  std::vector<std::string> f = fields_of(function);
  auto side = [&](const char* top, const char* bottom) -> found_function {
    if (f.size() >= 2 && f[1] == "Top") return {found_function::layer, top};
    if (f.size() >= 2 && f[1] == "Bot") return {found_function::layer, bottom};
    return {};
  };
  const std::string& kind = f[0];
  if (kind == "Copper" && f.size() >= 3) {
    int n = copper_number(f[1]);
    if (f[2] == "Top" && n == 1) return {found_function::layer, "top"};
    if (f[2] == "Bot" && n >= 1) return {found_function::layer, "bottom"};
    if (f[2] == "Inr" && n >= 2 && n <= 31)
      return {found_function::layer, "inner" + std::to_string(n - 1)};
    return {};
  }
  if (kind == "Soldermask") return side("top_mask", "bottom_mask");
  if (kind == "Legend") return side("top_silk", "bottom_silk");
  if (kind == "Paste") return side("top_paste", "bottom_paste");
  if (kind == "Profile") return {found_function::layer, "outline"};
  if (kind == "Plated") {
    if (f.size() >= 4 && (f[3] == "Blind" || f[3] == "Buried"))
      return {found_function::blind_or_buried, ""};
    return {found_function::layer, "drill"};
  }
  if (kind == "NonPlated") return {found_function::layer, "npth"};
  for (const char* other : passed_over_functions)
    if (kind == other) return {found_function::passed_over, ""};
  return {};
}

std::optional<std::string> stated_file_function(const std::string& text) {
  const std::string key = "TF.FileFunction,";
  std::size_t at = text.find(key);
  if (at == std::string::npos) return std::nullopt;
  at += key.size();
  std::size_t end = text.find_first_of("*\r\n", at);
  if (end == std::string::npos) end = text.size();
  return text.substr(at, end - at);
}

std::string layer_of_file_name(const std::string& file_name, file_content content) {
  std::string name = lower(file_name);
  std::size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  std::replace(stem.begin(), stem.end(), '.', '_');
  if (content == file_content::drill) {
    bool unplated = name.find("npth") != std::string::npos;
    if (ext == "drl" || ext == "txt" || ext == "xln" || ext == "drd")
      return unplated ? "npth" : "drill";
    return "";
  }
  // Today's open-source CAD tool: the layer after the board name.
  const std::pair<const char*, const char*> suffixes[] = {{"-f_cu", "top"},
                                                          {"-b_cu", "bottom"},
                                                          {"-f_mask", "top_mask"},
                                                          {"-b_mask", "bottom_mask"},
                                                          {"-f_silkscreen", "top_silk"},
                                                          {"-b_silkscreen", "bottom_silk"},
                                                          {"-f_silks", "top_silk"},
                                                          {"-b_silks", "bottom_silk"},
                                                          {"-f_paste", "top_paste"},
                                                          {"-b_paste", "bottom_paste"},
                                                          {"-edge_cuts", "outline"}};
  for (const auto& [suffix, layer] : suffixes)
    if (stem.ends_with(suffix)) return layer;
  std::size_t in = stem.rfind("-in");
  if (in != std::string::npos && stem.ends_with("_cu")) {
    std::string digits = stem.substr(in + 3, stem.size() - in - 6);
    std::string inner = "inner" + digits;
    if (inner_copper_number(inner)) return inner;
  }
  // The three-letter extensions that many tools use, and the classic CAM extensions.
  const std::pair<const char*, const char*> extensions[] = {
      {"gtl", "top"},          {"gbl", "bottom"},       {"gts", "top_mask"},
      {"gbs", "bottom_mask"},  {"gto", "top_silk"},     {"gbo", "bottom_silk"},
      {"gtp", "top_paste"},    {"gbp", "bottom_paste"}, {"gko", "outline"},
      {"gm1", "outline"},      {"gml", "outline"},      {"cmp", "top"},
      {"sol", "bottom"},       {"stc", "top_mask"},     {"sts", "bottom_mask"},
      {"plc", "top_silk"},     {"pls", "bottom_silk"},  {"crc", "top_paste"},
      {"crs", "bottom_paste"}, {"dim", "outline"}};
  for (const auto& [e, layer] : extensions)
    if (ext == e) return layer;
  for (const char* prefix : {"gp", "g"}) {
    std::string p = prefix;
    if (ext.size() > p.size() && ext.starts_with(p)) {
      std::string inner = "inner" + ext.substr(p.size());
      if (inner_copper_number(inner)) return inner;
    }
  }
  return "";
}

bool find_board_layers(board& b, const std::string& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> listed = job_file_functions(files);
  std::vector<found_file> found;
  std::vector<std::string> placement_lists;
  bool any_layer_file = false;
  for (const fs::path& f : files) {
    std::string file = f.filename().string();
    std::string path = dir + "/" + file;
    file_content content = content_of(file_head(path));
    bool named_by_line = std::any_of(b.layers.begin(), b.layers.end(),
                                     [&](const layer& l) { return !l.found && l.file == file; });
    if (content == file_content::other) {
      // A placement list joins the board's placement layer, unless a layer line gives it.
      if (!named_by_line && is_placement_text(file_head(path), file))
        placement_lists.push_back(file);
      continue;
    }
    any_layer_file = true;
    if (named_by_line) continue;
    std::string name;
    std::optional<std::string> function;
    if (auto entry = listed.find(file); entry != listed.end())
      function = entry->second;
    else
      function = stated_file_function(file_head(path));
    if (function) {
      found_function r = layer_of_function(*function);
      if (r.what == found_function::passed_over) continue;
      if (r.what == found_function::blind_or_buried) {
        log_error("add_board: %s holds blind or buried holes", path.c_str());
        return false;
      }
      bool drill = content == file_content::drill;
      if (r.what == found_function::layer && (kind_of_layer(r.name) == layer_kind::drill) == drill)
        name = r.name;
    }
    if (name.empty()) name = layer_of_file_name(file, content);
    if (name.empty()) {
      log_error("add_board: can't tell the layer of %s; name it with a layer line", path.c_str());
      return false;
    }
    // A layer line of the block wins over a found file.
    bool given = std::any_of(b.layers.begin(), b.layers.end(),
                             [&](const layer& l) { return !l.found && l.name == name; });
    if (given) continue;
    if (kind_of_layer(name) == layer_kind::film) {
      for (const found_file& other : found) {
        if (other.name != name) continue;
        log_error("add_board: %s and %s are both layer %s", (dir + "/" + other.file).c_str(),
                  path.c_str(), name.c_str());
        return false;
      }
    }
    found.push_back({name, file});
  }
  if (!any_layer_file) {
    log_error("add_board: no layer files in %s", dir.c_str());
    return false;
  }
  // The found layers in the standard order, other names and equal names in file order.
  std::stable_sort(found.begin(), found.end(), [](const found_file& a, const found_file& c) {
    return standard_layer_rank(a.name) < standard_layer_rank(c.name);
  });
  bool placement_given = std::any_of(b.layers.begin(), b.layers.end(), [](const layer& l) {
    return !l.found && l.kind() == layer_kind::placement;
  });
  if (!placement_given)
    for (const std::string& file : placement_lists) found.push_back({placement_layer, file});
  for (const found_file& f : found) {
    b.add_layer(f.name, f.file);
    b.layers.back().found = true;
  }
  return true;
}
