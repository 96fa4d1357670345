#include "clearance/copper_index.h"

#include <utility>
#include <vector>

// The library's headers draw warnings of values that g++ cannot prove set, about its own
// internals; they are kept out of the build's output.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using index_point = bg::model::point<double, 2, bg::cs::cartesian>;
using index_box = bg::model::box<index_point>;
using index_value = std::pair<index_box, std::uint32_t>;

index_box box_of(const nm_box& b) {
  return index_box(index_point(b.xmin, b.ymin), index_point(b.xmax, b.ymax));
}

}  // namespace

struct copper_index::tree {
  bgi::rtree<index_value, bgi::rstar<16>> rtree;
};

copper_index::copper_index(const copper_film& film) : tree_(std::make_unique<tree>()) {
  std::vector<index_value> values;
  values.reserve(film.pieces.size());
  for (std::uint32_t k = 0; k < film.pieces.size(); ++k)
    values.emplace_back(box_of(film.pieces[k].box), k);
  // Packed at once from all the boxes: faster to build and to search than box by box.
  tree_->rtree = bgi::rtree<index_value, bgi::rstar<16>>(values.begin(), values.end());
}

copper_index::~copper_index() = default;

void copper_index::near(const nm_box& box,
                        const std::function<void(std::uint32_t)>& visit) const {
  const index_box query = box_of(box);
  for (auto it = tree_->rtree.qbegin(bgi::intersects(query)); it != tree_->rtree.qend(); ++it)
    visit(it->second);
}

struct box_zone::tree {
  bgi::rtree<index_box, bgi::rstar<16>> rtree;
};

box_zone::box_zone(const std::vector<nm_box>& boxes) : tree_(std::make_unique<tree>()) {
  std::vector<index_box> values;
  values.reserve(boxes.size());
  for (const nm_box& b : boxes) values.push_back(box_of(b));
  tree_->rtree = bgi::rtree<index_box, bgi::rstar<16>>(values.begin(), values.end());
}

box_zone::~box_zone() = default;

bool box_zone::meets(const nm_box& box) const {
  return tree_->rtree.qbegin(bgi::intersects(box_of(box))) != tree_->rtree.qend();
}
