#include "packing/panel_packing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/log.h"
#include "base/text_input.h"
#include "geometry/outline_contours.h"
#include "job/model.h"
#include "layout/board_box.h"
#include "layout/turned_box.h"
#include "lengths/quarter_turn.h"
#include "packing/box_packing.h"

namespace {

// The box that packing keeps clear for a board: its placing box, grown to hold its edge
// film's contours where the scan read them, since an arc's bulge (a round board drawn as one
// whole circle) lies outside the X and Y words that make the placing box.
film_box packing_box(const board& b) {
  film_box box = placing_box(b);
  if (box.empty() || b.outline.empty()) return box;
  const board_outline contours = outline_contours(b.outline);
  for (const std::vector<contour>* chains : {&contours.closed, &contours.open}) {
    for (const contour& c : *chains) {
      for (const contour_point& q : c) {
        // The edge's points are thousandths; the box nanometres.
        box.xmin = std::min(box.xmin, static_cast<std::int64_t>(std::floor(q.x)) * nm_per_mil);
        box.ymin = std::min(box.ymin, static_cast<std::int64_t>(std::floor(q.y)) * nm_per_mil);
        box.xmax = std::max(box.xmax, static_cast<std::int64_t>(std::ceil(q.x)) * nm_per_mil);
        box.ymax = std::max(box.ymax, static_cast<std::int64_t>(std::ceil(q.y)) * nm_per_mil);
      }
    }
  }
  return box;
}

// The box a placement other than a copy covers on the panel: its board's box turned and moved
// as the assembly will move it.
film_box covered_box(const place& p) {
  film_box box = turned_box(packing_box(*p.board), p.quarter_turns);
  if (box.empty()) return box;
  std::int64_t dx = p.xofs, dy = p.yofs;
  if (p.board->origin == board_origin::corner) {
    // By its corner the placing box's corner lands on the offsets.
    const film_box placed = turned_box(placing_box(*p.board), p.quarter_turns);
    dx -= placed.xmin;
    dy -= placed.ymin;
  }
  box.xmin += dx;
  box.xmax += dx;
  box.ymin += dy;
  box.ymax += dy;
  return box;
}

// The room the rails of a frame take on each side that has one: its width and gap.
std::int64_t rail_room(const job& j) { return j.frame ? j.frame->width + j.frame->gap : 0; }

// A board name as a place line word: quoted when it holds a blank or is empty.
std::string name_word(const std::string& name) {
  if (name.empty() || name.find_first_of(" \t") != std::string::npos) return "\"" + name + "\"";
  return name;
}

}  // namespace

film_box pack_outline(const job& j) {
  film_box box;
  if (!j.pack) return box;
  const std::int64_t room = rail_room(j);
  const std::int64_t x_room = j.frame && j.frame->rails != frame_rails::x ? room : 0;
  const std::int64_t y_room = j.frame && j.frame->rails != frame_rails::y ? room : 0;
  box.xmin = -x_room;
  box.ymin = -y_room;
  box.xmax = j.pack->width - x_room;
  box.ymax = j.pack->height - y_room;
  return box;
}

void read_pack_line(job& j, const std::vector<std::string>& words, const std::string& text) {
  pack_request pack;
  if (const std::string* bad = read_pack_words(words, j.unit, &pack)) {
    log_error("load job: bad pack %s", bad->c_str());
    return;
  }
  pack.text = text;
  j.pack = std::move(pack);
}

void check_pack_lines(const job& j) {
  if (!j.copies.empty() && !j.pack) log_error("load job: copies needs pack");
}

int job::add_copies(int seq, const std::vector<std::string>& words, const std::string& text) {
  log_debug("copies: boardname=%s", words[1].c_str());
  board& b = placed_board(words[1]);
  copies_line line;
  if (!read_copies_count(words[2], &line.count)) {
    log_error("load job: bad copies %s", words[2].c_str());
    return 0;
  }
  line.text = text;
  copies.push_back(std::move(line));
  const copies_line& added = copies.back();
  for (int k = 0; k < added.count; ++k) {
    places.emplace_back(seq + k);
    place& p = places.back();
    p.owner = this;
    p.board = &b;
    p.extra = (k + 1) * nm_per_mil;
    p.copies = &added;
  }
  return added.count;
}

bool pack_copies(job& j) {
  if (!j.pack) return true;
  const pack_request& pack = *j.pack;
  pack_area area;
  area.space = pack.space;
  area.may_turn = pack.may_turn;
  const std::int64_t room = rail_room(j);
  const bool x_rails = j.frame && j.frame->rails != frame_rails::y;  // below and above
  const bool y_rails = j.frame && j.frame->rails != frame_rails::x;  // left and right
  area.width = pack.width - (y_rails ? 2 * room : 0);
  area.height = pack.height - (x_rails ? 2 * room : 0);

  std::vector<pack_obstacle> taken;
  std::vector<pack_size> sizes;
  std::vector<place*> copies;
  for (place& p : j.places) {
    const film_box box = packing_box(*p.board);
    if (!p.copies) {
      film_box covered = covered_box(p);
      if (covered.empty()) continue;
      if (covered.xmin < 0 || covered.ymin < 0 || covered.xmax > area.width ||
          covered.ymax > area.height) {
        log_error("pack: board %s placed outside %s x %s", p.board->name.c_str(),
                  pack.width_word.c_str(), pack.height_word.c_str());
        return false;
      }
      taken.push_back({covered.xmin, covered.ymin, covered.xmax, covered.ymax});
      continue;
    }
    if (box.empty()) {
      log_error("pack: board %s has no film coordinates", p.board->name.c_str());
      return false;
    }
    sizes.push_back({box.xmax - box.xmin, box.ymax - box.ymin});
    copies.push_back(&p);
  }

  const std::vector<std::optional<pack_spot>> spots = pack_boxes(sizes, area, taken);
  int fitted = 0;
  for (const auto& spot : spots) fitted += spot ? 1 : 0;
  if (fitted < static_cast<int>(spots.size())) {
    log_error("pack: %d of %d copies fit in %s x %s", fitted, static_cast<int>(spots.size()),
              pack.width_word.c_str(), pack.height_word.c_str());
    return false;
  }
  for (std::size_t i = 0; i < copies.size(); ++i) {
    place& p = *copies[i];
    p.quarter_turns = spots[i]->turned ? 1 : 0;
    p.rotation_given = spots[i]->turned;
    // The packed box's corner lands on the spot: by the film origin the offsets are the spot
    // less that corner; by its corner, the placing box's corner lands on the offsets.
    const film_box packed = turned_box(packing_box(*p.board), p.quarter_turns);
    std::int64_t x = spots[i]->x - packed.xmin, y = spots[i]->y - packed.ymin;
    if (p.board->origin == board_origin::corner) {
      const film_box placed = turned_box(placing_box(*p.board), p.quarter_turns);
      x += placed.xmin;
      y += placed.ymin;
    }
    if (!within_mil_range(x) || !within_mil_range(y)) {
      log_error("pack: board %s lies too far from its film origin", p.board->name.c_str());
      return false;
    }
    p.xofs = x;
    p.yofs = y;
    p.packed = true;
  }
  return true;
}

std::string packed_place_line(const place& p) {
  const job_unit unit = p.owner ? p.owner->unit : job_unit::mil;
  std::string line = "place " + name_word(p.board->name) + " " + length_word_text(p.xofs, unit) +
                     " " + length_word_text(p.yofs, unit) + " " + length_word_text(p.extra, unit);
  if (p.rotation_given) line += " rotate " + std::to_string(turn_degrees(p.quarter_turns));
  return line;
}

std::string packed_place_lines(const job& j) {
  std::string lines;
  for (const place& p : j.places) {
    if (p.copies && p.packed) lines += packed_place_line(p) + "\n";
  }
  return lines;
}
