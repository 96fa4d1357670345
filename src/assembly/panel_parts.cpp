#include "assembly/panel_parts.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "base/log.h"
#include "base/message_place.h"
#include "base/text_input.h"
#include "frame/rail_marks.h"
#include "job/model.h"
#include "lengths/quarter_turn.h"
#include "lengths/units.h"

namespace {

// How far a part's centre may lie outside its board's box: a quarter of an inch.
constexpr std::int64_t part_margin_mils = 250;

constexpr std::int64_t full_turn = 360'000'000;  // millionths of a degree

// The parts of one placed board, with the centres as the films have them.
struct board_parts {
  std::vector<board_part>& parts;
};

// True when the point (nanometres) lies in the board's box grown by the margin; a board
// whose films hold no coordinate takes every point.
bool on_board(const film_box& box, std::int64_t x, std::int64_t y) {
  if (box.empty()) return true;
  return x >= mils_to_nm(box.xmin - part_margin_mils) &&
         x <= mils_to_nm(box.xmax + part_margin_mils) &&
         y >= mils_to_nm(box.ymin - part_margin_mils) && y <= mils_to_nm(box.ymax + part_margin_mils);
}

// The first part of `parts` on `side` (or on either side, without one) that lies off the
// board when a bottom part's X is negated (`mirrored`); null when none does.
const board_part* first_off_board(const std::vector<board_part>& parts, const film_box& box,
                                  bool mirrored) {
  for (const board_part& p : parts) {
    std::int64_t x = mirrored && p.side == part_side::bottom ? -p.x : p.x;
    if (!on_board(box, x, p.y)) return &p;
  }
  return nullptr;
}

// True when the board's box holds coordinates and not one part of `r` lies on it, whether
// or not a bottom part's X is negated (or as its KiCad version says).
bool wholly_off_board(const placement_reading& r, const film_box& box) {
  if (box.empty() || r.parts.empty()) return false;
  for (const board_part& p : r.parts) {
    bool plain = on_board(box, p.x, p.y), negated = on_board(box, -p.x, p.y);
    if (p.side == part_side::top || r.program != placement_program::kicad)
      negated = false;
    else if (r.kicad_version > 0)
      (r.kicad_version <= 6 ? plain : negated) = false;
    if (plain || negated) return false;
  }
  return true;
}

// True when every part of `parts` lies on the board, read with a bottom part's X negated or
// as it stands.
bool wholly_on_board(const std::vector<board_part>& parts, const film_box& box) {
  return !first_off_board(parts, box, false) || !first_off_board(parts, box, true);
}

bool has_bottom_parts(const std::vector<board_part>& parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [](const board_part& p) { return p.side == part_side::bottom; });
}

// The whole file at `path`; false (errno set) when it cannot be read.
bool slurp(const std::string& path, std::string* bytes) {
  std::ifstream in;
  if (!open_input(in, path)) return false;
  // Text input opens in text mode; the placement reader takes every byte as it stands.
  in.close();
  in.open(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return false;
  *bytes = all.str();
  return true;
}

// Reads one placement file of board `b` into `out`, its bottom parts' X as the films have
// it; false after the error.
bool read_one(const job& j, const board& b, const board_layer& l, board_parts* out) {
  std::string path = j.layer_path(b, l);
  std::string bytes;
  if (!slurp(path, &bytes)) {
    log_system_error(errno, "placement: can't open %s", path.c_str());
    return false;
  }
  placement_reading r = read_placement(bytes, l.file, b.placement_units);
  if (!r.ok) {
    long line = r.bad_line;
    message_place where(path, b.name, [line] { return line; });
    if (r.no_units)
      log_error("placement: %s names no units; give them with placement_units", path.c_str());
    else
      log_error("placement: can't read %s", path.c_str());
    return false;
  }
  // KiCad writes its CSV in millimetres or in inches and says neither: a list none of whose
  // parts lies on the board in millimetres, all of whose do in inches, is in inches.
  if (r.unit_assumed && wholly_off_board(r, b.box)) {
    placement_reading inches = read_placement(bytes, l.file, placement_unit::inch);
    if (inches.ok && wholly_on_board(inches.parts, b.box)) r = std::move(inches);
  }
  bool mirrored = false;
  if (r.program == placement_program::kicad && has_bottom_parts(r.parts)) {
    // KiCad 6 and older negate a bottom part's X; KiCad 7 and later do not by default. A file
    // that does not say its version is read the way under which its bottom parts lie on the
    // board.
    if (r.kicad_version > 0) {
      mirrored = r.kicad_version <= 6;
    } else {
      bool plain = !first_off_board(r.parts, b.box, false);
      bool negated = !first_off_board(r.parts, b.box, true);
      if (plain && negated) {
        log_error("placement: can't tell whether %s negates the X of its bottom parts; add the "
                  "KiCad version line that KiCad writes into its .pos files",
                  path.c_str());
        return false;
      }
      mirrored = negated;
    }
  }
  if (const board_part* off = first_off_board(r.parts, b.box, mirrored)) {
    long line = off->line;
    message_place where(path, b.name, [line] { return line; });
    if (r.unit_assumed)
      log_error("placement: parts of %s lie outside the board; its origin differs from the "
                "films', or it is not in millimetres: give its unit with placement_units",
                path.c_str());
    else
      log_error("placement: parts of %s lie outside the board; its origin differs from the "
                "films'",
                path.c_str());
    return false;
  }
  for (board_part& p : r.parts) {
    if (mirrored && p.side == part_side::bottom) p.x = -p.x;
    out->parts.push_back(std::move(p));
  }
  return true;
}

// The fiducials of the frame as parts: on the top side where the panel has a top film, then
// on the bottom side where it has a bottom film.
std::vector<panel_part> fiducial_parts(const job& j) {
  std::vector<panel_part> parts;
  if (!j.frame || !j.fiducials) return parts;
  std::vector<rail_mark> marks = fiducial_marks(*j.frame, j.fiducials->distance);
  for (part_side side : {part_side::top, part_side::bottom}) {
    if (!j.panel_board.find_layer(side == part_side::top ? "top" : "bottom")) continue;
    for (const rail_mark& m : marks) {
      panel_part f;
      f.designator = "FID" + std::to_string(parts.size() + 1);
      f.package = "Fiducial";
      f.x = m.x;  // the marks are in nanometres
      f.y = m.y;
      f.side = side;
      f.fiducial = true;
      parts.push_back(std::move(f));
    }
  }
  return parts;
}

// A designator that two rows of the panel would share, or null: two parts of one name would be
// mounted as one. Within a placement only a list that names a part twice does it; the names
// numbered by different placements differ in their suffix "_N" (no digit is a '_'); so only a
// kept name that reads as another board's numbered one ("R1_3" beside R1 of placement 3) can
// meet one, and the kept names of different boards never meet (they keep no shared name).
const std::string* designator_twice(const job& j,
                                    const std::map<const board*, std::vector<board_part>>& read,
                                    const std::set<const board*>& keeps) {
  static thread_local std::string name;
  for (const auto& [b, parts] : read) {
    // The parts are in designator order: equal names stand side by side.
    for (std::size_t k = 1; k < parts.size(); ++k) {
      if (parts[k].designator != parts[k - 1].designator) continue;
      name = parts[k].designator;
      if (!keeps.count(b)) {
        for (const place& p : j.places)
          if (p.board == b) {
            name += '_';
            name += std::to_string(p.seq);
            break;
          }
      }
      return &name;
    }
  }
  std::map<int, const board*> numbered;  // placement number: its board, whose names it numbers
  for (const place& p : j.places)
    if (read.count(p.board) && !keeps.count(p.board)) numbered[p.seq] = p.board;
  for (const board* b : keeps) {
    for (const board_part& part : read.at(b)) {
      const std::string& d = part.designator;
      std::size_t cut = d.rfind('_');
      if (cut == std::string::npos || cut + 1 >= d.size() || cut + 10 < d.size()) continue;
      if (d.find_first_not_of("0123456789", cut + 1) != std::string::npos || d[cut + 1] == '0')
        continue;
      auto it = numbered.find(std::stoi(d.substr(cut + 1)));
      if (it == numbered.end()) continue;
      const std::vector<board_part>& other = read.at(it->second);
      std::string stem = d.substr(0, cut);
      if (std::any_of(other.begin(), other.end(),
                      [&](const board_part& o) { return o.designator == stem; })) {
        name = d;
        return &name;
      }
    }
  }
  return nullptr;
}

}  // namespace

part_move part_move_of(const place& p) {
  // The offsets and shifts are nanometres.
  return {p.quarter_turns, p.x_shift(), p.y_shift()};
}

std::int64_t turned_rotation(std::int64_t rotation, int quarter_turns) {
  std::int64_t r = (rotation + static_cast<std::int64_t>(quarter_turns & 3) * (full_turn / 4)) %
                   full_turn;
  return r < 0 ? r + full_turn : r;
}

panel_part placed_part(const board_part& part, const part_move& move, std::string designator) {
  panel_part p;
  p.designator = std::move(designator);
  p.value = part.value;
  p.package = part.package;
  turn_point t = turned(part.x, part.y, move.quarter_turns);
  p.x = t.x + move.dx;
  p.y = t.y + move.dy;
  p.rotation = turned_rotation(part.rotation, move.quarter_turns);
  p.side = part.side;
  return p;
}

bool designator_before(const std::string& a, const std::string& b) {
  std::size_t i = 0, k = 0;
  while (i < a.size() && k < b.size()) {
    if (is_digit(a[i]) && is_digit(b[k])) {
      std::size_t ie = i, ke = k;
      while (ie < a.size() && is_digit(a[ie])) ++ie;
      while (ke < b.size() && is_digit(b[ke])) ++ke;
      std::string da = a.substr(i, ie - i), db = b.substr(k, ke - k);
      da.erase(0, std::min(da.find_first_not_of('0'), da.size()));
      db.erase(0, std::min(db.find_first_not_of('0'), db.size()));
      if (da.size() != db.size()) return da.size() < db.size();
      if (da != db) return da < db;
      i = ie;
      k = ke;
      continue;
    }
    if (a[i] != b[k]) return a[i] < b[k];
    ++i;
    ++k;
  }
  if (a.size() - i != b.size() - k) return a.size() - i < b.size() - k;
  return a < b;
}

std::optional<part_plan> plan_panel_parts(job& j, bool* ok) {
  *ok = true;
  j.part_count.reset();
  // Each placed board's files, read once.
  part_plan plan;
  std::map<const board*, std::vector<board_part>>& read = plan.boards;
  std::set<const board*> tried;
  std::map<const board*, int> times_placed;
  for (const place& p : j.places) {
    ++times_placed[p.board];
    if (!tried.insert(p.board).second) continue;
    const board& b = *p.board;
    std::vector<board_part> list;
    board_parts parts{list};
    bool any = false;
    for (const board_layer& l : b.layers) {
      if (l.kind() != layer_kind::placement) continue;
      any = true;
      if (!read_one(j, b, l, &parts)) {
        *ok = false;
        return std::nullopt;
      }
    }
    if (!any) continue;
    std::stable_sort(list.begin(), list.end(), [](const board_part& x, const board_part& y) {
      return designator_before(x.designator, y.designator);
    });
    read.emplace(p.board, std::move(list));
  }
  if (read.empty()) return std::nullopt;
  plan.fiducials = fiducial_parts(j);
  // A board placed once keeps its designators where no other board (nor the frame's
  // fiducials) uses any of the same; every other part takes its placement's number.
  std::map<std::string, std::set<const board*>> users;
  for (const auto& [b, parts] : read)
    for (const board_part& part : parts) users[part.designator].insert(b);
  for (const panel_part& f : plan.fiducials) users[f.designator].insert(nullptr);
  for (const auto& [b, parts] : read) {
    if (times_placed[b] != 1) continue;
    bool alone = std::all_of(parts.begin(), parts.end(), [&](const board_part& part) {
      return users[part.designator].size() == 1;
    });
    if (alone) plan.keeps.insert(b);
  }
  if (const std::string* twice = designator_twice(j, read, plan.keeps)) {
    log_error("placement: designator %s stands twice on the panel", twice->c_str());
    *ok = false;
    return std::nullopt;
  }
  std::size_t count = 0;
  for (const place& p : j.places)
    if (auto it = read.find(p.board); it != read.end()) count += it->second.size();
  j.part_count = count;
  return plan;
}

std::vector<panel_part> place_panel_parts(const job& j, const part_plan& plan) {
  std::vector<panel_part> out;
  std::size_t total = plan.fiducials.size();
  for (const place& p : j.places)
    if (auto it = plan.boards.find(p.board); it != plan.boards.end()) total += it->second.size();
  out.reserve(total);
  for (const place& p : j.places) {
    auto it = plan.boards.find(p.board);
    if (it == plan.boards.end()) continue;
    part_move move = part_move_of(p);
    std::string suffix;
    if (!plan.keeps.count(p.board)) {
      suffix = "_";
      suffix += std::to_string(p.seq);
    }
    for (const board_part& part : it->second) {
      std::string name = part.designator;
      name += suffix;
      out.push_back(placed_part(part, move, std::move(name)));
    }
  }
  out.insert(out.end(), plan.fiducials.begin(), plan.fiducials.end());
  return out;
}
