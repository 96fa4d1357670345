#include "layers/layer_names.h"

#include <cstdlib>

namespace {

// The standard names after the inner copper, in their order.
const char* const later_names[] = {"top_mask",  "bottom_mask",  "top_silk", "bottom_silk",
                                   "top_paste", "bottom_paste", "outline",  "drill",
                                   "npth"};

constexpr int max_inner = 30;

}  // namespace

layer_kind kind_of_layer(const std::string& name) {
  if (name == placement_layer) return layer_kind::placement;
  return name == "drill" || name == "npth" ? layer_kind::drill : layer_kind::film;
}

int inner_copper_number(const std::string& name) {
  if (!name.starts_with("inner")) return 0;
  std::string digits = name.substr(5);
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
  }
  int k = std::atoi(digits.c_str());
  return k <= max_inner ? k : 0;
}

int standard_layer_rank(const std::string& name) {
  if (name == "top") return 0;
  if (name == "bottom") return 1;
  if (int k = inner_copper_number(name)) return 1 + k;
  int rank = 2 + max_inner;
  for (const char* n : later_names) {
    if (name == n) return rank;
    ++rank;
  }
  return -1;
}

std::vector<std::string> standard_layer_names() {
  std::vector<std::string> names = {"top", "bottom"};
  for (int k = 1; k <= max_inner; ++k) names.push_back("inner" + std::to_string(k));
  for (const char* n : later_names) names.push_back(n);
  return names;
}

bool is_copper_layer(const std::string& name) {
  return name == "top" || name == "bottom" || inner_copper_number(name) != 0;
}

std::string panel_file_of_layer(const std::string& name) {
  if (name == "drill") return "holes.drl";
  if (name == "npth") return "npth.drl";
  return name + ".gbr";
}

std::string file_function_of_layer(const std::string& name, int copper_layers) {
  std::string n = std::to_string(copper_layers);
  if (name == "top") return "Copper,L1,Top";
  if (name == "bottom") return "Copper,L" + n + ",Bot";
  if (int k = inner_copper_number(name)) return "Copper,L" + std::to_string(k + 1) + ",Inr";
  if (name == "top_mask") return "Soldermask,Top";
  if (name == "bottom_mask") return "Soldermask,Bot";
  if (name == "top_silk") return "Legend,Top";
  if (name == "bottom_silk") return "Legend,Bot";
  if (name == "top_paste") return "Paste,Top";
  if (name == "bottom_paste") return "Paste,Bot";
  if (name == "outline") return "Profile,NP";
  if (name == "drill") return "Plated,1," + n + ",PTH";
  if (name == "npth") return "NonPlated,1," + n + ",NPTH";
  return "";
}

std::string file_polarity_of_layer(const std::string& name) {
  return name == "top_mask" || name == "bottom_mask" ? "Negative" : "Positive";
}

bool is_plain_layer_name(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos;
}
