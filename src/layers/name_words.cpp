#include "layers/name_words.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

using word_set = std::set<std::string, std::less<>>;

const word_set top_side = {"top", "front", "f", "component", "comp", "cmp", "primary", "upper"};
const word_set bottom_side = {"bottom", "bot", "back",      "b",
                              "solder", "sol", "secondary", "lower"};
const word_set copper_kind = {"copper", "cu", "signal", "conductor", "etch"};
const word_set mask_kind = {"mask", "soldermask", "resist", "stop"};
const word_set silk_kind = {"silk", "silkscreen", "silks", "legend", "overlay", "print"};
const word_set paste_kind = {"paste", "pastemask", "cream", "stencil"};
const word_set edge_words = {"outline", "outlines", "edge",   "edges",     "profile", "contour",
                             "dimension", "border", "mill", "milling"};
const word_set drill_words = {"drill", "drills",   "drl",   "nc",     "ncdrill", "excellon",
                              "holes", "thru",     "through", "plated", "pth"};
const word_set unplated_words = {"npth", "np", "nonplated", "unplated"};
const word_set drawing_words = {
    "drawing", "dwg",   "drw",      "fab",     "fabrication", "assembly", "assy",
    "drillmap", "map",  "guide",    "document", "doc",        "reference", "user",
    "comment", "comments", "courtyard", "notes", "readme",    "report",   "keepout",
    "adhes",   "adhesive", "glue", "crtyd", "margin"};
// The extensions of drill files: a film that bears one is a drill drawing.
const word_set drill_extensions = {"drl", "xln", "drd", "exc", "ncd", "tap"};
// Words that only join others: known to the splitting of words run together.
const word_set joining_words = {"inner", "in", "layer", "hole", "non", "un", "board", "side",
                                "cuts", "screen", "group", "keep", "out"};

bool in(const word_set& s, const std::string& w) { return s.contains(w); }

bool known_word(const std::string& w) {
  for (const word_set* s : {&top_side, &bottom_side, &copper_kind, &mask_kind, &silk_kind,
                            &paste_kind, &edge_words, &drill_words, &unplated_words,
                            &drawing_words, &joining_words})
    if (in(*s, w)) return true;
  return false;
}

// The fewest known words of two letters or more that make up `w` whole; empty when none do.
std::vector<std::string> split_by_vocabulary(const std::string& w) {
  std::size_t n = w.size();
  std::vector<int> best(n + 1, -1), from(n + 1, -1);
  best[0] = 0;
  for (std::size_t end = 2; end <= n; ++end) {
    for (std::size_t start = 0; start + 2 <= end; ++start) {
      if (best[start] < 0 || !known_word(w.substr(start, end - start))) continue;
      if (best[end] < 0 || best[start] + 1 < best[end]) {
        best[end] = best[start] + 1;
        from[end] = static_cast<int>(start);
      }
    }
  }
  if (best[n] < 0) return {};
  std::vector<std::string> words;
  for (std::size_t end = n; end > 0; end = static_cast<std::size_t>(from[end]))
    words.push_back(w.substr(static_cast<std::size_t>(from[end]), end - from[end]));
  std::reverse(words.begin(), words.end());
  return words;
}

bool is_number(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Pairs of words that stand for one.
std::vector<std::string> joined(const std::vector<std::string>& words) {
  struct pair {
    const char *first, *second, *as;
  };
  const pair pairs[] = {{"non", "plated", "nonplated"}, {"un", "plated", "unplated"},
                        {"solder", "mask", "soldermask"}, {"solder", "resist", "soldermask"},
                        {"solder", "stop", "soldermask"}, {"solder", "paste", "pastemask"},
                        {"paste", "mask", "pastemask"}, {"silk", "screen", "silkscreen"},
                        {"drill", "drawing", "drillmap"}, {"drill", "map", "drillmap"},
                        {"edge", "cuts", "edge"}, {"keep", "out", "keepout"},
                        {"crt", "yd", "crtyd"}};
  std::vector<std::string> out;
  for (std::size_t k = 0; k < words.size(); ++k) {
    bool took = false;
    if (k + 1 < words.size()) {
      for (const pair& p : pairs) {
        if (words[k] == p.first && words[k + 1] == p.second) {
          out.push_back(p.as);
          ++k;
          took = true;
          break;
        }
      }
    }
    if (!took) out.push_back(words[k]);
  }
  return out;
}

std::string joined_text(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

}  // namespace

std::vector<std::string> name_words(const std::string& name) {
  std::vector<std::string> pieces;
  std::string piece;
  auto end_piece = [&] {
    if (!piece.empty()) pieces.push_back(piece);
    piece.clear();
  };
  for (std::size_t k = 0; k < name.size(); ++k) {
    unsigned char c = static_cast<unsigned char>(name[k]);
    if (!std::isalnum(c)) {
      end_piece();
      continue;
    }
    if (!piece.empty()) {
      unsigned char before = static_cast<unsigned char>(piece.back());
      bool digit_turn = (std::isdigit(before) != 0) != (std::isdigit(c) != 0);
      bool case_turn = std::islower(before) && std::isupper(c);
      // "PCBTop": the last capital of a run of capitals begins the next word.
      bool run_end = std::isupper(before) && std::islower(c) && piece.size() >= 2 &&
                     std::isupper(static_cast<unsigned char>(piece[piece.size() - 2]));
      if (digit_turn || case_turn) {
        end_piece();
      } else if (run_end) {
        char last = piece.back();
        piece.pop_back();
        end_piece();
        piece += last;
      }
    }
    piece += static_cast<char>(c);
  }
  end_piece();
  std::vector<std::string> words;
  for (std::string p : pieces) {
    for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> parts;
    if (!known_word(p) && !is_number(p)) parts = split_by_vocabulary(p);
    if (parts.empty())
      words.push_back(p);
    else
      words.insert(words.end(), parts.begin(), parts.end());
  }
  return words;
}

word_reading read_words(const std::vector<std::string>& raw, bool drill,
                        const std::string& extension) {
  std::vector<std::string> words = joined(raw);
  auto any = [&](const word_set& s) -> const std::string* {
    for (const std::string& w : words)
      if (in(s, w)) return &w;
    return nullptr;
  };
  word_reading r;
  if (drill) {
    if (const std::string* w = any(unplated_words)) return {word_reading::named, "npth", 0, *w};
    if (const std::string* w = any({"pth", "plated"})) return {word_reading::named, "drill", 0, *w};
    if (const std::string* w = any(drill_words))
      return {word_reading::named, "drill", 0, *w, true};
    return r;
  }
  const std::string drawing = "a drawing or a document", drill_drawing = "a drill drawing";
  if (const std::string* w = any(drawing_words))
    return {word_reading::passed_over, *w == "drillmap" ? drill_drawing : drawing, 0, *w};
  if (const std::string* w = any(unplated_words))
    return {word_reading::passed_over, drill_drawing, 0, *w};
  if (const std::string* w = any(drill_words))
    return {word_reading::passed_over, drill_drawing, 0, *w};
  if (in(drill_extensions, extension))
    return {word_reading::passed_over, drill_drawing, 0, "." + extension};

  // The sides, the kinds, the edge and the numbers the words give.
  std::vector<std::string> said;  // the words that count
  std::set<std::string> sides, kinds, letter_sides;
  std::vector<std::string> letter_words;
  bool edge = false, weak_copper = false;
  int inner = 0, ordinal = 0;
  bool two_numbers = false;
  int solder_words = 0;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string& w = words[k];
    if (is_number(w)) {
      if (k == 0 || w.size() > 2) continue;
      const std::string& before = words[k - 1];
      int n = std::stoi(w);
      if (before == "inner" || before == "in" || (before == "ly" && n >= 2)) {
        // EAGLE's "lyN" is its route layer N, the inner copper N-1 below the component side.
        two_numbers |= inner != 0 || ordinal != 0;
        inner = before == "ly" ? n - 1 : n;
      } else if (before == "layer" || before == "l" || before == "g" ||
                 in(mask_kind, before) ||
                 in(silk_kind, before) || in(paste_kind, before)) {
        two_numbers |= inner != 0 || ordinal != 0;
        ordinal = n;
      } else {
        continue;
      }
      if (!said.empty() && said.back() == before) said.pop_back();
      said.push_back(before + " " + w);
      continue;
    }
    if (w == "solder") {
      ++solder_words;
      said.push_back(w);
      continue;
    }
    // A lone letter is a side only before a kind ("F.Cu", "B_Mask"): else it may be the
    // board's name.
    bool kind_follows = k + 1 < words.size() &&
                        (in(copper_kind, words[k + 1]) || in(mask_kind, words[k + 1]) ||
                         in(silk_kind, words[k + 1]) || in(paste_kind, words[k + 1]));
    if (w.size() == 1 && !kind_follows) continue;
    if (w.size() == 1 && (in(top_side, w) || in(bottom_side, w))) {
      letter_sides.insert(in(top_side, w) ? "top" : "bottom");
      letter_words.push_back(w);
      continue;
    }
    bool counts = true;
    if (in(top_side, w)) sides.insert("top");
    else if (in(bottom_side, w)) sides.insert("bottom");
    else if (in(copper_kind, w)) kinds.insert("copper");
    else if (in(mask_kind, w)) kinds.insert("mask");
    else if (in(silk_kind, w)) kinds.insert("silk");
    else if (in(paste_kind, w)) kinds.insert("paste");
    else if (in(edge_words, w)) edge = true;
    else if (w == "layer") weak_copper = true;
    else counts = false;
    if (counts) said.push_back(w);
  }
  // A lone letter gives the side only when no whole word does ("b_COPPER-TOP" of board b).
  if (sides.empty() && !letter_sides.empty() && inner == 0 && ordinal == 0) {
    sides = letter_sides;
    said.insert(said.begin(), letter_words.begin(), letter_words.end());
  }
  // "Top Solder" is the top mask; "Solder" alone the solder side, the bottom.
  if (solder_words > 0) {
    if (sides.empty())
      sides.insert("bottom");
    else
      kinds.insert("mask");
  }
  r.words = joined_text(said);
  if (said.empty()) return r;
  bool numbered = inner != 0 || ordinal != 0;
  if (edge) {
    r.what = kinds.empty() && sides.empty() && !numbered ? word_reading::named
                                                         : word_reading::ambiguous;
    if (r.what == word_reading::named) r.layer = "outline";
    return r;
  }
  if (kinds.size() > 1 || sides.size() > 1 || two_numbers) {
    r.what = word_reading::ambiguous;
    return r;
  }
  // A side alone is its copper ("board.top.gbr"), when the side is a whole word: a lone
  // letter may be the board's name.
  bool whole_side = std::any_of(said.begin(), said.end(), [](const std::string& w) {
    return w.size() > 1 && (in(top_side, w) || in(bottom_side, w));
  });
  std::string kind =
      kinds.empty() ? (weak_copper || whole_side || numbered ? "copper" : "") : *kinds.begin();
  if (kind.empty()) return r;
  if (inner != 0) {
    if (kind != "copper" || !sides.empty()) {
      r.what = word_reading::ambiguous;
      return r;
    }
    r.what = word_reading::named;
    r.layer = "inner" + std::to_string(inner);
    return r;
  }
  if (ordinal != 0) {
    if (!sides.empty()) {
      r.what = word_reading::ambiguous;
      return r;
    }
    r.what = kind == "copper" ? word_reading::copper_number : word_reading::side_number;
    r.number = ordinal;
    r.layer = kind == "copper" ? "" : kind;
    return r;
  }
  if (sides.empty()) return r;
  const std::string& side = *sides.begin();
  r.what = word_reading::named;
  if (kind == "copper")
    r.layer = side;
  else
    r.layer = side + "_" + kind;
  return r;
}

word_reading read_name_words(const std::string& file_name, bool drill) {
  std::size_t dot = file_name.find_last_of('.');
  std::string extension;
  if (dot != std::string::npos) {
    extension = file_name.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return read_words(name_words(file_name), drill, extension);
}
