#include "layout/placed_outlines.h"

#include <cmath>
#include <map>

#include "geometry/board_region.h"
#include "job/model.h"
#include "lengths/units.h"

namespace {

// A board's contours, read in thousandths of an inch, in nanometres.
board_outline in_nanometres(board_outline outline) {
  for (auto* set : {&outline.closed, &outline.open}) {
    for (contour& c : *set) {
      for (contour_point& q : c) {
        q.x *= double(nm_per_mil);
        q.y *= double(nm_per_mil);
      }
    }
  }
  return outline;
}

}  // namespace

placed_outlines place_outlines(const std::deque<place>& places) {
  placed_outlines placed;
  std::map<const board*, board_outline> read;  // each board's contours, read once
  for (const place& p : places) {
    auto it = read.find(p.board);
    // Exact where the edge was read in nanometres, else from its thousandths.
    const bool exact = !p.board->exact_outline.empty();
    if (it == read.end())
      it = read.emplace(p.board, exact ? outline_contours(p.board->exact_outline, nm_per_mil)
                                       : in_nanometres(outline_contours(p.board->outline)))
               .first;
    if (it->second.arcs != arc_fault::none) {
      const board_layer* edge = p.board->find_layer("outline");
      placed.refusal = arc_fault_message(
          it->second.arcs, p.board->name,
          edge && p.board->owner ? p.board->owner->layer_path(*p.board, *edge) : "");
      placed.boards.clear();
      return placed;
    }
    std::string fault = it->second.outer_closed ? outline_shape_fault(it->second) : "";
    if (!it->second.outer_closed || !fault.empty()) {
      placed.refusal = it->second.outer_closed
                           ? "frame: the outline of board " + p.board->name + " " + fault
                           : outline_not_closed_message(p.board->name);
      placed.boards.clear();
      return placed;
    }
    tab_board b;
    b.name = p.board->name;
    b.outline = placed_outline(it->second, p.quarter_turns, double(p.x_shift()), double(p.y_shift()));
    double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
    for (const contour_point& q : b.outline.closed[b.outline.outer]) {
      xmin = std::min(xmin, q.x);
      ymin = std::min(ymin, q.y);
      xmax = std::max(xmax, q.x);
      ymax = std::max(ymax, q.y);
    }
    // The chords lie within a tenth of a thousandth of the arcs they stand for, and the edge
    // film's points are whole thousandths: the box's sides are the nearest whole thousandths
    // of the board, moved by the placement's shift.
    const std::int64_t dx = p.x_shift(), dy = p.y_shift();
    // An edge read in nanometres gives the box of its points to the nanometre.
    auto side = [exact](double v, std::int64_t shift) {
      if (exact) return std::llround(v);
      return std::llround((v - double(shift)) / double(nm_per_mil)) * nm_per_mil + shift;
    };
    b.box = {side(xmin, dx), side(ymin, dy), side(xmax, dx), side(ymax, dy)};
    // The tab lines measure along the sides of the board's own, unturned box.
    const bool across = p.quarter_turns % 2 == 1;
    const std::int64_t w = b.box.xmax - b.box.xmin, h = b.box.ymax - b.box.ymin;
    b.sides = turned_side_tabs(p.board->side_tabs, across ? h : w, across ? w : h, p.quarter_turns);
    placed.boards.push_back(std::move(b));
  }
  return placed;
}
