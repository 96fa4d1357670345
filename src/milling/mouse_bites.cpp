#include "milling/mouse_bites.h"

#include "geometry/board_region.h"

#include <cmath>
#include <map>
#include <optional>

std::vector<double> bite_offsets(double width, const bite_rules& rules) {
  std::vector<double> offsets;
  if (rules.diameter <= 0 || rules.pitch <= 0 || double(rules.diameter) > width) return offsets;
  auto n = static_cast<std::int64_t>(std::floor((width - double(rules.diameter)) / double(rules.pitch))) + 1;
  for (std::int64_t k = 0; k < n; ++k)
    offsets.push_back((double(k) - double(n - 1) / 2) * double(rules.pitch));
  return offsets;
}

std::vector<bite_hole> mouse_bites(const std::vector<panel_tab>& tabs,
                                   const std::vector<tab_board>& boards, const bite_rules& rules,
                                   std::string* refusal, job_unit unit) {
  std::vector<bite_hole> holes;
  std::vector<std::optional<panel_region>> areas(boards.size());  // each board's, read once
  // Each board's edges indexed along each axis, once.
  std::map<std::pair<long, tab_axis>, edge_crossings> indexed;
  for (const panel_tab& t : tabs) {
    std::vector<double> offsets = bite_offsets(t.width, rules);
    for (bool low_end : {true, false}) {
      long b = low_end ? t.low_board : t.high_board;
      if (b < 0) continue;  // a rail stays on the panel: no bites at its end
      const board_outline& outline = boards[static_cast<std::size_t>(b)].outline;
      for (double offset : offsets) {
        double across = t.centre + offset;
        // The board at the tab's low end shows it the high side of its edge.
        auto it = indexed.find({b, t.axis});
        if (it == indexed.end())
          it = indexed.emplace(std::make_pair(b, t.axis), edge_crossings(outline, t.axis)).first;
        std::optional<double> edge = it->second.at(across, low_end);
        if (!edge) continue;
        double along = low_end ? *edge - double(rules.inset) : *edge + double(rules.inset);
        double x = t.axis == tab_axis::x ? along : across;
        double y = t.axis == tab_axis::x ? across : along;
        if (rules.inset > 0) {
          auto& area = areas[static_cast<std::size_t>(b)];
          if (!area) area = board_area(outline);
          // Within a hundredth of a thousandth of the area: the chords' own rounding.
          if (boost::geometry::distance(region_point(x / region_unit, y / region_unit), *area) > 0.01) {
            if (refusal)
              *refusal = inset_outside_message(rules.inset, boards[static_cast<std::size_t>(b)].name, unit);
            return {};
          }
        }
        holes.push_back({std::llround(x), std::llround(y)});
      }
    }
  }
  return holes;
}

std::string inset_outside_message(std::int64_t inset, const std::string& board_name,
                                  job_unit unit) {
  return "frame: mouse_bites inset " + message_length(inset, unit) + " puts holes outside board " +
         board_name;
}
