#include "layers/layer_finding.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <vector>

#include "assembly/placement_reading.h"
#include "base/log.h"
#include "base/memory_files.h"
#include "layers/layer_names.h"
#include "layers/content_names.h"
#include "layers/name_words.h"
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
  input_stream in;
  in.open(path);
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
    input_stream in;
    if (!in.open(f.string())) continue;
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
  // An Excellon file without a header: tools defined among the holes (T1C0.8), coordinate
  // lines and the end of the program, and no Gerber block (a line ending in '*').
  bool tool = false, hole = false, end_of_program = false;
  for (line = 0; line < text.size();) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(line, end - line);
    line = end + 1;
    while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
    if (l.empty() || l[0] == ';') continue;
    if (l.back() == '*') return file_content::other;
    auto digit = [&](std::size_t k) {
      return k < l.size() && std::isdigit(static_cast<unsigned char>(l[k]));
    };
    if (l[0] == 'T' && digit(1)) {
      std::size_t k = 1;
      while (digit(k)) ++k;
      if (k < l.size() && l[k] == 'C' && (digit(k + 1) || (k + 1 < l.size() && l[k + 1] == '.')))
        tool = true;
    } else if ((l[0] == 'X' || l[0] == 'Y') &&
               (digit(1) || (l.size() > 1 && (l[1] == '-' || l[1] == '+' || l[1] == '.')))) {
      hole = true;
    } else if (l == "M30" || l == "M00") {
      end_of_program = true;
    }
  }
  return tool && hole && end_of_program ? file_content::drill : file_content::other;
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

word_reading read_file_name(const std::string& file_name, file_content content) {
  std::string name = lower(file_name);
  std::size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  std::replace(stem.begin(), stem.end(), '.', '_');
  std::string shown_ext = dot == std::string::npos ? "" : file_name.substr(dot);
  auto named = [](const std::string& layer, const std::string& words) {
    return word_reading{word_reading::named, layer, 0, words};
  };
  if (content == file_content::drill) {
    // An unplated word says so whatever the extension: such holes never go with the plated.
    word_reading words = read_name_words(file_name, true);
    if (words.what == word_reading::named && words.layer == "npth") return words;
    if (name.find("npth") != std::string::npos) return named("npth", "npth");
    if (ext == "drl" || ext == "txt" || ext == "xln" || ext == "drd") {
      if (words.what == word_reading::named) return words;
      word_reading r = named("drill", shown_ext);
      r.weak = true;
      return r;
    }
    return words;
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
    if (stem.ends_with(suffix)) return named(layer, file_name.substr(stem.size() - std::strlen(suffix), std::strlen(suffix)));
  std::size_t in = stem.rfind("-in");
  if (in != std::string::npos && stem.ends_with("_cu")) {
    std::string digits = stem.substr(in + 3, stem.size() - in - 6);
    std::string inner = "inner" + digits;
    if (inner_copper_number(inner)) return named(inner, file_name.substr(in, stem.size() - in));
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
    if (ext == e) return named(layer, shown_ext);
  for (const char* prefix : {"gp", "g"}) {
    std::string p = prefix;
    if (ext.size() > p.size() && ext.starts_with(p)) {
      std::string inner = "inner" + ext.substr(p.size());
      if (inner_copper_number(inner)) return named(inner, shown_ext);
    }
  }
  // Sides numbered by the extension, where the directory numbers its sides: .m1 the top
  // mask, the highest .mN the bottom one; .s1, .sN the silkscreens.
  if (ext.size() >= 2 && ext.size() <= 3 && (ext[0] == 'm' || ext[0] == 's') &&
      std::all_of(ext.begin() + 1, ext.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      ext[1] != '0') {
    word_reading r;
    r.what = word_reading::side_number;
    r.layer = ext[0] == 'm' ? "mask" : "silk";
    r.number = std::atoi(ext.c_str() + 1);
    r.words = shown_ext;
    return r;
  }
  // The drawings of the same extensions: drill drawing and guide, pad masters.
  // EAGLE's documentation prints and drill positions.
  bool drawing = ext == "gpt" || ext == "gpb" || ext == "dcc" || ext == "dcs" || ext == "drp" ||
                 ((ext.starts_with("gd") || ext.starts_with("gg")) && ext.size() > 2 &&
                  std::all_of(ext.begin() + 2, ext.end(),
                              [](char c) { return c >= '0' && c <= '9'; }));
  if (drawing) return {word_reading::passed_over, "a drawing", 0, shown_ext};
  return read_name_words(file_name, false);
}

std::string layer_of_file_name(const std::string& file_name, file_content content) {
  word_reading r = read_file_name(file_name, content);
  return r.what == word_reading::named ? r.layer : "";
}

namespace {

// What one rule says of a file.
struct verdict {
  std::string rule;  // "job file", "attribute", "content", "name"
  std::string said;  // what it read, quoted in the listing
  word_reading reading;
  bool blind = false;
};

// One file of the directory and what the rules say of it.
struct examined_file {
  std::string file;
  std::string path;
  file_content content = file_content::other;
  std::string given;  // the layer a layer line of the block names it, if any
  std::vector<verdict> verdicts;
  const verdict* decided = nullptr;
  std::string layer;  // after the numbering of the directory
  std::string other;  // a later rule's other layer
  const verdict* other_verdict = nullptr;
  bool placement = false;  // a placement list, found by its content
};

verdict function_verdict(const std::string& rule, const std::string& function, bool drill) {
  found_function r = layer_of_function(function);
  verdict v{rule, function, {}, false};
  if (r.what == found_function::passed_over) {
    v.reading.what = word_reading::passed_over;
    v.reading.layer = "no panel layer";
  } else if (r.what == found_function::blind_or_buried) {
    v.blind = true;
    v.reading.what = word_reading::passed_over;
  } else if (r.what == found_function::layer &&
             (kind_of_layer(r.name) == layer_kind::drill) == drill) {
    v.reading.what = word_reading::named;
    v.reading.layer = r.name;
  }
  return v;
}

// The numbers that the directory's names give its copper and its sides.
struct numbering {
  int copper_max = 0;
  std::map<std::string, int> side_max;
  // The standard name of a numbered reading; empty when the numbers don't tell it.
  std::string layer_of(const word_reading& r) const {
    if (r.what == word_reading::named) return r.layer;
    if (r.what == word_reading::copper_number) {
      if (r.number == 1) return "top";
      if (r.number == copper_max) return "bottom";
      if (r.number < copper_max) return "inner" + std::to_string(r.number - 1);
      return "";
    }
    if (r.what == word_reading::side_number) {
      auto m = side_max.find(r.layer);
      int top = m == side_max.end() ? 0 : m->second;
      if (r.number == 1) return "top_" + r.layer;
      if (r.number == top) return "bottom_" + r.layer;
    }
    return "";
  }
};

std::string describe(const examined_file& f) {
  std::string line = f.path + ": ";
  auto why = [](const verdict& v) { return v.rule + " \"" + v.said + "\""; };
  if (f.placement) return line + placement_layer + " (content \"placement list\")";
  if (f.content == file_content::other)
    return line + "passed over: neither a Gerber film nor an Excellon drill file";
  if (!f.given.empty()) return line + f.given + " (layer line)";
  if (!f.decided) return line + "no rule names it";
  const verdict& v = *f.decided;
  if (v.blind) return line + "blind or buried holes (" + why(v) + ")";
  if (v.reading.what == word_reading::passed_over)
    return line + "passed over: " + v.reading.layer + " (" + why(v) + ")";
  if (f.layer.empty()) {
    if (v.reading.what == word_reading::ambiguous) return line + "two layers at once (" + why(v) + ")";
    return line + "no layer by the directory's numbers (" + why(v) + ")";
  }
  line += f.layer + " (" + why(v) + ")";
  if (f.other_verdict) line += ", but " + f.other + " (" + why(*f.other_verdict) + ")";
  return line;
}

}  // namespace

layer_finding examine_board_directory(const board& b, const std::string& dir) {
  layer_finding result;
  std::vector<fs::path> files;
  if (is_memory_directory(dir)) {
    // The members of a zip archive, by their paths inside it.
    for (const std::string& member : memory_directory(dir)) files.push_back(fs::path(dir) / member);
  } else {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code type_ec;
      if (it->is_regular_file(type_ec)) files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> listed = job_file_functions(files);
  std::vector<examined_file> examined;
  bool any_layer_file = false;
  for (const fs::path& f : files) {
    examined_file e;
    // An archive's member keeps its folders; the rules read its own name.
    e.file = f.lexically_relative(dir).string();
    if (e.file.empty() || e.file.starts_with("..")) e.file = f.filename().string();
    const std::string own_name = f.filename().string();
    e.path = dir + "/" + e.file;
    std::string head = file_head(e.path);
    e.content = content_of(head);
    if (e.content != file_content::other) any_layer_file = true;
    for (const board_layer& l : b.layers)
      if (!l.found && l.file == e.file && e.given.empty()) e.given = l.name;
    // A placement list joins the board's placement layer, unless a layer line gives it.
    if (e.content == file_content::other && e.given.empty() && is_placement_text(head, own_name))
      e.placement = true;
    if (e.content != file_content::other && e.given.empty()) {
      bool drill = e.content == file_content::drill;
      if (auto entry = listed.find(e.file); entry != listed.end())
        e.verdicts.push_back(function_verdict("job file", entry->second, drill));
      if (auto function = stated_file_function(head))
        e.verdicts.push_back(function_verdict("attribute", *function, drill));
      word_reading by_content = read_content_name(head, drill);
      if (by_content.what != word_reading::none)
        e.verdicts.push_back({"content", by_content.words, by_content, false});
      word_reading by_name = read_file_name(own_name, e.content);
      e.verdicts.push_back({"name", by_name.words, by_name, false});
      // A name that an extension or a suffix names must not say another layer in words
      // ("Top Copper.GBL").
      if (by_name.what == word_reading::named && !drill) {
        word_reading words = read_name_words(own_name, false);
        if (words.what == word_reading::named && words.layer != by_name.layer)
          e.verdicts.push_back({"name", words.words, words, false});
      }
    }
    examined.push_back(std::move(e));
  }
  // The first rule that says something decides; the directory's numbers come from those.
  numbering numbers;
  for (examined_file& e : examined) {
    for (const verdict& v : e.verdicts) {
      if (v.reading.what == word_reading::none) continue;
      e.decided = &v;
      break;
    }
    if (!e.decided) continue;
    const word_reading& r = e.decided->reading;
    if (r.what == word_reading::copper_number)
      numbers.copper_max = std::max(numbers.copper_max, r.number);
    if (r.what == word_reading::side_number)
      numbers.side_max[r.layer] = std::max(numbers.side_max[r.layer], r.number);
  }
  const examined_file* conflict = nullptr;
  const examined_file* unnamed = nullptr;
  const examined_file* blind = nullptr;
  for (examined_file& e : examined) {
    if (!e.decided) {
      if (e.content != file_content::other && e.given.empty() && !unnamed) unnamed = &e;
      continue;
    }
    if (e.decided->blind && !blind) blind = &e;
    if (e.decided->reading.what == word_reading::passed_over) continue;
    e.layer = numbers.layer_of(e.decided->reading);
    if (e.layer.empty() && !unnamed) unnamed = &e;
    for (const verdict& v : e.verdicts) {
      if (&v == e.decided || e.layer.empty()) continue;
      std::string other = numbers.layer_of(v.reading);
      if (other.empty() || other == e.layer || v.reading.weak) continue;
      e.other = other;
      e.other_verdict = &v;
      if (!conflict) conflict = &e;
      break;
    }
  }
  for (const examined_file& e : examined) result.lines.push_back(describe(e));
  std::string listing;
  for (const std::string& l : result.lines) listing += "\n  " + l;

  if (!any_layer_file) {
    result.refuse = [dir] { log_error("add_board: no layer files in %s", dir.c_str()); };
    return result;
  }
  if (blind) {
    std::string path = blind->path;
    result.refuse = [path] { log_error("add_board: %s holds blind or buried holes", path.c_str()); };
    return result;
  }
  if (conflict) {
    std::string path = conflict->path, one = conflict->layer, two = conflict->other;
    result.refuse = [=] {
      log_error("add_board: the rules name %s both %s and %s; found:%s", path.c_str(), one.c_str(),
                two.c_str(), listing.c_str());
    };
    return result;
  }
  if (unnamed) {
    std::string path = unnamed->path;
    result.refuse = [path] {
      log_error("add_board: can't tell the layer of %s; name it with a layer line", path.c_str());
    };
    return result;
  }
  // A layer line of the block wins over a found file for its name.
  for (const examined_file& e : examined) {
    if (e.layer.empty()) continue;
    bool given = std::any_of(b.layers.begin(), b.layers.end(),
                             [&](const board_layer& l) { return !l.found && l.name == e.layer; });
    if (given) continue;
    if (kind_of_layer(e.layer) == layer_kind::film) {
      for (const found_layer& other : result.found) {
        if (other.name != e.layer) continue;
        std::string one = dir + "/" + other.file, two = e.path, name = e.layer;
        result.refuse = [=] {
          log_error("add_board: %s and %s are both layer %s", one.c_str(), two.c_str(),
                    name.c_str());
        };
        return result;
      }
    }
    result.found.push_back({e.layer, e.file});
  }
  // The copper stack: inner layers 1 to k, between a top and a bottom.
  std::set<int> inner;
  bool top = false, bottom = false;
  auto count = [&](const std::string& name) {
    if (int k = inner_copper_number(name)) inner.insert(k);
    top |= name == "top";
    bottom |= name == "bottom";
  };
  for (const found_layer& f : result.found) count(f.name);
  for (const board_layer& l : b.layers)
    if (!l.found) count(l.name);
  std::string gap;
  int expect = 1;
  for (int k : inner) {
    if (k != expect) {
      gap = "inner" + std::to_string(k) + " without inner" + std::to_string(expect);
      break;
    }
    ++expect;
  }
  if (gap.empty() && !inner.empty() && (!top || !bottom))
    gap = std::string("inner layers without a ") + (top ? "bottom" : "top");
  if (!gap.empty()) {
    result.refuse = [=] {
      log_error("add_board: the copper layers of %s have a gap, %s; found:%s", dir.c_str(),
                gap.c_str(), listing.c_str());
    };
    return result;
  }
  // The found layers in the standard order, other names and equal names in file order.
  std::stable_sort(result.found.begin(), result.found.end(),
                   [](const found_layer& a, const found_layer& c) {
                     return standard_layer_rank(a.name) < standard_layer_rank(c.name);
                   });
  bool placement_given = std::any_of(b.layers.begin(), b.layers.end(), [](const board_layer& l) {
    return !l.found && l.kind() == layer_kind::placement;
  });
  if (!placement_given)
    for (const examined_file& e : examined)
      if (e.placement) result.found.push_back({placement_layer, e.file});
  return result;
}

bool find_board_layers(board& b, const std::string& dir) {
  layer_finding r = examine_board_directory(b, dir);
  b.found_lines = r.lines;
  if (r.refuse) {
    r.refuse();
    return false;
  }
  for (const found_layer& f : r.found) {
    b.add_layer(f.name, f.file);
    b.layers.back().found = true;
  }
  return true;
}
