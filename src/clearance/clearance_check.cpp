#include "clearance/clearance_check.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <string>

#include "base/log.h"
#include "clearance/copper_distance.h"
#include "clearance/copper_index.h"
#include "frame/rail_marks.h"
#include "frame/vscore_lines.h"
#include "gerber/film_file.h"
#include "job/model.h"
#include "layers/layer_names.h"
#include "lengths/length_text.h"
#include "layout/panel_layout.h"
#include "milling/milled_panel.h"
#include "paths/output_file.h"

namespace {

// The films' numbers are rounded (aperture sizes are kept as 32-bit floats): a clearance this
// close to its limit is taken as at it.
constexpr double clearance_slack = 10;  // nanometres

bool below(double distance, std::int64_t limit) {
  return distance < static_cast<double>(limit) - clearance_slack;
}

// A target together with the words that name it in a finding.
struct named_target {
  clear_target target;
  std::string name;
};

// A group of targets that a finding names as one: a V-score line, the milled path (all its
// stretches), a tab's break.
struct target_group {
  std::string name;
  clearance_kind kind;
  std::vector<clear_target> parts;
};

nm_point point_of(std::int64_t x, std::int64_t y) { return {double(x), double(y)}; }

clear_target segment_target(nm_point a, nm_point b, double radius = 0) { return {a, b, radius}; }

// The V-score lines across F.
std::vector<target_group> vscore_groups(const job& j) {
  std::vector<target_group> groups;
  if (!j.vscore) return groups;
  const film_box& f = j.frame->outer;
  for (const vscore_line& l : vscore_lines(*j.frame, lay_out_panel(j.places).boxes)) {
    target_group g{std::string("the V-score line ") + (l.vertical ? "x=" : "y=") +
                       length_text(double(l.at)),
                   clearance_kind::vscore, {}};
    if (l.vertical)
      g.parts.push_back(segment_target(point_of(l.at, f.ymin), point_of(l.at, f.ymax)));
    else
      g.parts.push_back(segment_target(point_of(f.xmin, l.at), point_of(f.xmax, l.at)));
    groups.push_back(std::move(g));
  }
  return groups;
}

// The milled path: its closed rings and open chains, stretch by stretch.
target_group milled_group(const milled_panel& milled) {
  target_group g{"the milled path", clearance_kind::mill, {}};
  auto chain = [&](const contour& c, bool closed) {
    for (std::size_t k = 0; k + 1 < c.size() + (closed ? 1 : 0); ++k) {
      const contour_point& a = c[k];
      const contour_point& b = c[(k + 1) % c.size()];
      g.parts.push_back(segment_target({a.x, a.y}, {b.x, b.y}));
    }
  };
  for (const contour& c : milled.path.rings) chain(c, true);
  for (const contour& c : milled.path.open) chain(c, false);
  return g;
}

// Each tab's break at each board it meets: its row of mouse bites, or without them the tab's
// end along the board's edge.
std::vector<target_group> tab_groups(const job& j, const milled_panel& milled) {
  std::vector<target_group> groups;
  const std::optional<bite_rules>& bites = j.tab_lines.bites;
  // The holes indexed by their places, so that each tab looks at its own only.
  copper_film holes;
  for (const bite_hole& h : milled.bites) {
    copper_piece p;
    p.first = static_cast<std::uint32_t>(holes.points.size());
    p.count = 2;
    p.box = {double(h.x), double(h.y), double(h.x), double(h.y)};
    holes.points.push_back({double(h.x), double(h.y)});
    holes.points.push_back({double(h.x), double(h.y)});
    holes.pieces.push_back(p);
  }
  const copper_index hole_index(holes);
  for (const panel_tab& t : milled.tabs) {
    for (bool low_end : {true, false}) {
      if ((low_end ? t.low_board : t.high_board) < 0) continue;
      // The tab reaches this far into the board past its edge.
      const double edge = low_end ? t.low + tab_overlap : t.high - tab_overlap;
      auto at = [&](double along, double across) {
        return t.axis == tab_axis::x ? nm_point{along, across} : nm_point{across, along};
      };
      std::vector<nm_point> row;
      if (bites) {
        const double reach = double(bites->inset) + double(bites->diameter) + 2 * tab_overlap;
        nm_point lo = at(edge - reach, t.centre - t.width / 2);
        nm_point hi = at(edge + reach, t.centre + t.width / 2);
        std::vector<std::uint32_t> found;
        hole_index.near({std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                         std::max(lo.y, hi.y)},
                        [&](std::uint32_t k) { found.push_back(k); });
        // In the order of the holes, whatever order the index gives them in.
        std::sort(found.begin(), found.end());
        for (std::uint32_t k : found) row.push_back(holes.points[holes.pieces[k].first]);
      }
      if (!row.empty()) {
        auto across_of = [&](nm_point p) { return t.axis == tab_axis::x ? p.y : p.x; };
        auto [lo, hi] = std::minmax_element(row.begin(), row.end(), [&](nm_point a, nm_point b) {
          return across_of(a) < across_of(b);
        });
        groups.push_back({"the mouse bites of a tab", clearance_kind::tabs,
                          {segment_target(*lo, *hi, double(bites->diameter) / 2)}});
      } else {
        groups.push_back({"the end of a tab", clearance_kind::tabs,
                          {segment_target(at(edge, t.centre - t.width / 2),
                                          at(edge, t.centre + t.width / 2))}});
      }
    }
  }
  return groups;
}

// The fiducials' openings, numbered from 1 in the order the frame puts them.
std::vector<named_target> fiducial_targets(const job& j) {
  std::vector<named_target> marks;
  if (!j.fiducials) return marks;
  int n = 0;
  for (const rail_mark& m : fiducial_marks(*j.frame, j.fiducials->distance)) {
    nm_point c = point_of(m.x, m.y);
    marks.push_back({{c, c, double(j.fiducials->opening) / 2}, "fiducial " + std::to_string(++n)});
  }
  return marks;
}

std::vector<named_target> tooling_targets(const job& j) {
  std::vector<named_target> marks;
  if (!j.tooling_holes) return marks;
  int n = 0;
  for (const rail_mark& m : tooling_marks(*j.frame, j.tooling_holes->distance)) {
    nm_point c = point_of(m.x, m.y);
    marks.push_back(
        {{c, c, double(j.tooling_holes->diameter) / 2}, "tooling hole " + std::to_string(++n)});
  }
  return marks;
}

nm_box reach_box(const clear_target& t, double reach) {
  double r = t.radius + reach;
  return {std::min(t.a.x, t.b.x) - r, std::min(t.a.y, t.b.y) - r, std::max(t.a.x, t.b.x) + r,
          std::max(t.a.y, t.b.y) + r};
}

std::string copper_name(const job& j, int owner, const std::string& file) {
  if (owner < 0) return "copper of the rails on " + file;
  const place& p = j.places[static_cast<std::size_t>(owner)];
  return "copper of " + p.board->name + " on " + file + " (place " + std::to_string(p.seq) + ")";
}

// The copper of one layer nearer than the limit to each group: one finding for each
// placement's copper and group, where it comes nearest. `boards_only` leaves out the rails'
// copper; `skip` an owner whose copper the group is about (a fiducial's own dot).
void measure_groups(const job& j, const copper_film& film, const copper_index& index,
                    const std::string& file, const std::vector<target_group>& groups,
                    bool boards_only, int skip, std::vector<clearance_finding>& out) {
  for (const target_group& g : groups) {
    const std::int64_t limit = j.clearance.limit(g.kind);
    std::map<int, nearest_approach> nearest;  // by owner: placements in order, then the rails
    for (const clear_target& t : g.parts) {
      index.near(reach_box(t, double(limit)), [&](std::uint32_t k) {
        const copper_piece& p = film.pieces[k];
        if ((boards_only && p.owner < 0) || p.owner == skip) return;
        nearest_approach a = copper_to_target(film, p, t);
        if (!below(a.distance, limit)) return;
        auto [it, fresh] = nearest.try_emplace(p.owner, a);
        if (!fresh && a.distance < it->second.distance) it->second = a;
      });
    }
    // The placements first, in their order; the rails' copper after them.
    std::vector<std::pair<int, nearest_approach>> ordered(nearest.begin(), nearest.end());
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const auto& e) { return e.first >= 0; });
    for (const auto& [owner, a] : ordered)
      out.push_back({copper_name(j, owner, file), g.name, a.distance, a.at, limit});
  }
}

// The placements whose blocks a panel film holds, in the order of its "merging" comments.
std::vector<int> merged_placements(const job& j, const std::string& layer_name) {
  std::vector<int> merged;
  for (std::size_t k = 0; k < j.places.size(); ++k)
    if (j.places[k].board->find_layer(layer_name)) merged.push_back(static_cast<int>(k));
  return merged;
}

struct layer_result {
  std::vector<clearance_finding> findings;
  std::string refusal;
};

layer_result measure_layer(const job& j, const panel_layer& l, const std::vector<target_group>& groups,
                           const std::vector<named_target>& openings, const box_zone& zone) {
  layer_result r;
  film_file in;
  if (!in.open(j.panel_path(l.file) + temporary_suffix)) {
    r.refusal = "cannot be opened";
    return r;
  }
  // Only the copper near something measured is kept.
  copper_film film = read_copper_film(in, j.format.unit, merged_placements(j, l.name),
                                      [&zone](const nm_box& b) { return zone.meets(b); });
  if (!film.refusal.empty()) {
    r.refusal = film.refusal;
    return r;
  }
  copper_index index(film);
  measure_groups(j, film, index, l.file, groups, true, owner_rails, r.findings);
  // The fiducials stand on the outer copper films with their openings in the masks.
  if (l.name == "top" || l.name == "bottom") {
    std::vector<target_group> opening_groups;
    for (const named_target& o : openings)
      opening_groups.push_back({"the opening of " + o.name, clearance_kind::marks, {o.target}});
    measure_groups(j, film, index, l.file, opening_groups, false, owner_fiducials, r.findings);
  }
  return r;
}

// The marks on the rails: to the V-score lines, to the boards' boxes, to each other.
void measure_marks(const job& j, const std::vector<named_target>& fiducials,
                   const std::vector<named_target>& tooling,
                   const std::vector<target_group>& vscores,
                   std::vector<clearance_finding>& out) {
  const std::int64_t limit = j.clearance.limit(clearance_kind::marks);
  std::vector<named_target> marks = fiducials;
  marks.insert(marks.end(), tooling.begin(), tooling.end());
  const panel_layout layout = lay_out_panel(j.places);
  for (const named_target& m : marks) {
    // A board no nearer than a V-score line already found too near says nothing more: in a
    // frame without a gap the lines run along the boards' edges.
    double nearest_line = INFINITY;
    for (const target_group& v : vscores) {
      nearest_approach a = target_to_target(m.target, v.parts.front());
      if (!below(a.distance, limit)) continue;
      out.push_back({m.name, v.name, a.distance, a.at, limit});
      nearest_line = std::min(nearest_line, a.distance);
    }
    for (const placed_box& b : layout.boxes) {
      if (b.box.empty()) continue;
      nm_box box{double(b.box.xmin), double(b.box.ymin), double(b.box.xmax), double(b.box.ymax)};
      nearest_approach a = target_to_box(m.target, box);
      if (below(a.distance, limit) && a.distance < nearest_line - clearance_slack)
        out.push_back({m.name,
                       "board " + b.where->board->name + " (place " + std::to_string(b.where->seq) + ")",
                       a.distance, a.at, limit});
    }
  }
  for (std::size_t a = 0; a < fiducials.size(); ++a) {
    for (std::size_t b = a + 1; b < fiducials.size(); ++b) {
      nearest_approach n = target_to_target(fiducials[a].target, fiducials[b].target);
      if (below(n.distance, limit))
        out.push_back({fiducials[a].name, fiducials[b].name, n.distance, n.at, limit});
    }
  }
}

}  // namespace

std::vector<clearance_finding> measure_clearances(const job& j, const milled_panel* milled) {
  std::vector<clearance_finding> findings;
  if (j.clearance.off || !j.frame || j.frame->outer.empty()) return findings;
  std::vector<target_group> groups = vscore_groups(j);
  const std::vector<target_group> vscores = groups;
  if (milled) {
    groups.push_back(milled_group(*milled));
    std::vector<target_group> tabs = tab_groups(j, *milled);
    groups.insert(groups.end(), tabs.begin(), tabs.end());
  }
  const std::vector<named_target> fiducials = fiducial_targets(j);
  const std::vector<named_target> tooling = tooling_targets(j);
  // The copper films are read side by side; their findings come in the panel's layer order.
  std::vector<const panel_layer*> copper;
  for (const panel_layer& l : j.panel_board.layers)
    if (l.kind() == layer_kind::film && is_copper_layer(l.name)) copper.push_back(&l);
  std::vector<nm_box> reach;
  for (const target_group& g : groups)
    for (const clear_target& t : g.parts) reach.push_back(reach_box(t, double(j.clearance.limit(g.kind))));
  for (const named_target& f : fiducials)
    reach.push_back(reach_box(f.target, double(j.clearance.limit(clearance_kind::marks))));
  const box_zone zone(reach);
  std::vector<std::future<layer_result>> results;
  if (!reach.empty()) {
    for (const panel_layer* l : copper)
      results.push_back(std::async(std::launch::async, [&j, l, &groups, &fiducials, &zone] {
        return measure_layer(j, *l, groups, fiducials, zone);
      }));
  }
  std::vector<std::string> refusals;
  for (std::size_t k = 0; k < results.size(); ++k) {
    layer_result r = results[k].get();
    if (!r.refusal.empty()) {
      // The panel is made; the copper that cannot be measured is said so, not passed over.
      clearance_finding f;
      f.subject = "";
      f.object = copper[k]->file + ": " + r.refusal;
      findings.push_back(f);
      continue;
    }
    findings.insert(findings.end(), r.findings.begin(), r.findings.end());
  }
  measure_marks(j, fiducials, tooling, vscores, findings);
  return findings;
}

bool check_clearances(job& j, const milled_panel* milled) {
  std::vector<clearance_finding> findings = measure_clearances(j, milled);
  if (findings.empty()) return true;
  std::vector<std::string> lines;
  std::vector<clearance_finding> measured;
  for (const clearance_finding& f : findings) {
    if (f.subject.empty())
      lines.push_back("check: the copper of " + f.object + "; it is not checked");
    else
      measured.push_back(f);
  }
  for (const clearance_finding& f : measured)
    j.clearance_rings.push_back({std::llround(f.at.x), std::llround(f.at.y), f.wanted});
  std::vector<std::string> listed = finding_lines(measured);
  lines.insert(lines.end(), listed.begin(), listed.end());
  if (j.clearance.strict) {
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    log_error("%s\ncheck: clearance strict refuses the panel: %d clearances below their limits",
              text.c_str(), static_cast<int>(measured.size()));
    return false;
  }
  for (const std::string& l : lines) log_warning("%s\n", l.c_str());
  return true;
}
