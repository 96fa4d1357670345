#include "milling/panel_tabs.h"

#include "geometry/board_region.h"

#include <algorithm>
#include <map>

namespace {

// A box's extent along the axis and across it.
std::int64_t low_along(const film_box& b, tab_axis axis) { return axis == tab_axis::x ? b.xmin : b.ymin; }
std::int64_t high_along(const film_box& b, tab_axis axis) { return axis == tab_axis::x ? b.xmax : b.ymax; }
std::int64_t low_across(const film_box& b, tab_axis axis) { return axis == tab_axis::x ? b.ymin : b.xmin; }
std::int64_t high_across(const film_box& b, tab_axis axis) { return axis == tab_axis::x ? b.ymax : b.xmax; }

// The side of a box that faces the axis's high end (or its low end).
box_side side_at(tab_axis axis, bool high) {
  if (axis == tab_axis::x) return high ? box_side::right : box_side::left;
  return high ? box_side::top : box_side::bottom;
}

bool has_wanted_tabs(const tab_board& b, box_side side) {
  for (const wanted_tab& t : b.sides.tabs) {
    if (t.side == side) return true;
  }
  return false;
}

// The stretches of `from`..`to` that the no_tab lines of board `b` on `side` leave, each place
// measured from the low end of the side.
std::vector<std::pair<std::int64_t, std::int64_t>> free_stretches(
    std::vector<std::pair<std::int64_t, std::int64_t>> stretches, const tab_board& b,
    box_side side, std::int64_t side_low) {
  for (const kept_free& k : b.sides.free_parts) {
    if (k.side != side) continue;
    const std::int64_t a = side_low + k.from, z = side_low + k.to;
    std::vector<std::pair<std::int64_t, std::int64_t>> left;
    for (const auto& [s0, s1] : stretches) {
      if (z <= s0 || a >= s1) {
        left.push_back({s0, s1});
        continue;
      }
      if (a > s0) left.push_back({s0, a});
      if (z < s1) left.push_back({z, s1});
    }
    stretches = std::move(left);
  }
  return stretches;
}

// A tab to make on a part: its centre and width, and the tab line it stands for, if any.
struct tab_spot {
  double centre = 0;
  std::int64_t width = 0;
  const wanted_tab* wanted = nullptr;
  std::size_t owner = 0;
};

// A box beyond a side, and the part of the side it lies across.
struct beyond {
  long facer;
  std::int64_t from, to, gap;
};

}  // namespace

std::vector<side_facing> side_facings(const std::vector<tab_board>& boards,
                                      const std::vector<tab_rail>& rails) {
  std::vector<side_facing> facings;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const film_box& own = boards[i].box;
    for (tab_axis axis : {tab_axis::x, tab_axis::y}) {
      for (bool high : {true, false}) {
        std::int64_t side = high ? high_along(own, axis) : low_along(own, axis);
        std::int64_t lo = low_across(own, axis), hi = high_across(own, axis);
        std::vector<beyond> found;
        auto consider = [&](long facer, const film_box& other) {
          std::int64_t from = std::max(lo, low_across(other, axis));
          std::int64_t to = std::min(hi, high_across(other, axis));
          if (from >= to) return;
          if (high && low_along(other, axis) >= side)
            found.push_back({facer, from, to, low_along(other, axis) - side});
          if (!high && high_along(other, axis) <= side)
            found.push_back({facer, from, to, side - high_along(other, axis)});
        };
        for (std::size_t j = 0; j < boards.size(); ++j) {
          if (j != i) consider(static_cast<long>(j), boards[j].box);
        }
        for (std::size_t r = 0; r < rails.size(); ++r) consider(-1 - static_cast<long>(r), rails[r].box);
        // Along the side, what lies nearest beyond each stretch between the boxes' ends.
        std::vector<std::int64_t> stops{lo, hi};
        for (const beyond& b : found) {
          stops.push_back(b.from);
          stops.push_back(b.to);
        }
        std::sort(stops.begin(), stops.end());
        stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
        std::vector<side_facing> parts;
        for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
          const beyond* nearest = nullptr;
          for (const beyond& b : found) {
            if (b.from <= stops[k] && b.to >= stops[k + 1] && (!nearest || b.gap < nearest->gap))
              nearest = &b;
          }
          if (!nearest) continue;
          if (!parts.empty() && parts.back().facer == nearest->facer && parts.back().to == stops[k]) {
            parts.back().to = stops[k + 1];
            continue;
          }
          parts.push_back({i, nearest->facer, axis, high, stops[k], stops[k + 1], nearest->gap});
        }
        for (const side_facing& p : parts) {
          if (p.facer < 0 || high) facings.push_back(p);
        }
      }
    }
  }
  return facings;
}

panel_rect panel_tab::rect() const {
  double a = centre - width / 2, b = centre + width / 2;
  if (axis == tab_axis::x) return {low, a, high, b};
  return {a, low, b, high};
}

tab_plan plan_tabs(const std::vector<tab_board>& boards, const std::vector<tab_rail>& rails,
                   const tab_rules& rules) {
  tab_plan plan;
  plan.held.assign(boards.size(), 0);
  plan.edge_to_edge.assign(boards.size(), false);
  std::vector<const wanted_tab*> made;  // the tab lines that got their tab
  // Each board's edges indexed along each axis, once.
  std::map<std::pair<std::size_t, tab_axis>, edge_crossings> indexed;
  auto crossings = [&](std::size_t board, tab_axis axis) -> const edge_crossings& {
    auto it = indexed.find({board, axis});
    if (it == indexed.end())
      it = indexed.emplace(std::make_pair(board, axis), edge_crossings(boards[board].outline, axis)).first;
    return it->second;
  };
  for (const side_facing& f : side_facings(boards, rails)) {
    if (f.gap == 0) {
      plan.edge_to_edge[f.board] = true;
      if (f.facer >= 0) plan.edge_to_edge[static_cast<std::size_t>(f.facer)] = true;
      continue;
    }
    if (f.gap > rules.max_gap || rules.width <= 0) continue;
    const tab_board& self_board = boards[f.board];
    const tab_board* facer_board =
        f.facer >= 0 ? &boards[static_cast<std::size_t>(f.facer)] : nullptr;
    const box_side own_side = side_at(f.axis, f.high), other_side = side_at(f.axis, !f.high);
    std::vector<tab_spot> spots;
    if (has_wanted_tabs(self_board, own_side) ||
        (facer_board && has_wanted_tabs(*facer_board, other_side))) {
      // The tab lines of both sides that this part holds, and no others.
      auto take = [&](const tab_board& b, std::size_t index, box_side side) {
        for (const wanted_tab& t : b.sides.tabs) {
          const std::int64_t centre = low_across(b.box, f.axis) + t.at;
          if (t.side != side || centre < f.from || centre >= f.to) continue;
          spots.push_back({double(centre), t.width > 0 ? t.width : rules.width, &t, index});
        }
      };
      take(self_board, f.board, own_side);
      if (facer_board) take(*facer_board, static_cast<std::size_t>(f.facer), other_side);
    } else {
      std::vector<std::pair<std::int64_t, std::int64_t>> stretches{{f.from, f.to}};
      stretches = free_stretches(stretches, self_board, own_side, low_across(self_board.box, f.axis));
      if (facer_board)
        stretches = free_stretches(stretches, *facer_board, other_side,
                                   low_across(facer_board->box, f.axis));
      for (const auto& [s0, s1] : stretches) {
        std::int64_t length = s1 - s0;
        std::int64_t n =
            rules.count > 0 ? rules.count : std::max<std::int64_t>(1, length / tab_spacing);
        n = std::min(n, length / rules.width);  // side by side at most
        if (static_cast<std::size_t>(n) > max_panel_tabs - plan.tabs.size() - spots.size()) {
          plan.tabs.clear();
          plan.refusal = "frame: more than " + std::to_string(max_panel_tabs) + " tabs";
          return plan;
        }
        for (std::int64_t k = 0; k < n; ++k)
          spots.push_back({double(s0) + (double(k) + 0.5) * double(length) / double(n),
                           rules.width, nullptr, 0});
      }
    }
    for (const tab_spot& spot : spots) {
      const double centre = spot.centre;
      double a = centre - double(spot.width) / 2, b = centre + double(spot.width) / 2;
      std::optional<double> own = crossings(f.board, f.axis).deepest(a, b, f.high);
      std::optional<double> other;
      if (f.facer >= 0) {
        other = crossings(static_cast<std::size_t>(f.facer), f.axis).deepest(a, b, !f.high);
      } else {
        const film_box& rail = rails[static_cast<std::size_t>(-1 - f.facer)].box;
        other = double(f.high ? low_along(rail, f.axis) : high_along(rail, f.axis));
      }
      if (spot.wanted && (!own || !other || a < double(f.from) || b > double(f.to))) {
        plan.tabs.clear();
        plan.refusal = wanted_tab_message(boards[spot.owner].name, spot.wanted->words);
        return plan;
      }
      if (!own || !other) continue;
      if (spot.wanted) made.push_back(spot.wanted);
      panel_tab t;
      t.axis = f.axis;
      t.centre = centre;
      t.width = double(spot.width);
      long self = static_cast<long>(f.board), facer = f.facer >= 0 ? f.facer : -1;
      if (f.high) {
        t.low = *own - tab_overlap;
        t.high = *other + tab_overlap;
        t.low_board = self;
        t.high_board = facer;
      } else {
        t.low = *other - tab_overlap;
        t.high = *own + tab_overlap;
        t.low_board = facer;
        t.high_board = self;
      }
      plan.tabs.push_back(t);
      ++plan.held[f.board];
      if (f.facer >= 0) ++plan.held[static_cast<std::size_t>(f.facer)];
    }
  }
  // A tab line whose place faces no gap within reach.
  for (const tab_board& b : boards) {
    for (const wanted_tab& t : b.sides.tabs) {
      if (std::find(made.begin(), made.end(), &t) != made.end()) continue;
      plan.tabs.clear();
      plan.refusal = wanted_tab_message(b.name, t.words);
      return plan;
    }
  }
  for (std::size_t i = 0; i < boards.size(); ++i) {
    if (!plan.edge_to_edge[i] && plan.held[i] < 2) {
      plan.refusal = held_by_message(boards[i].name, plan.held[i]);
      break;
    }
  }
  return plan;
}

std::string wanted_tab_message(const std::string& board_name, const std::string& words) {
  return "frame: board " + board_name + ": " + words + " bridges no gap";
}

std::string held_by_message(const std::string& board_name, int tabs) {
  return "frame: board " + board_name + " is held by " + std::to_string(tabs) + " tabs";
}
