// An index of a film's copper pieces by their boxes (Boost.Geometry's R-tree, kept behind this
// one file), so that each line, path and mark is measured against the copper near it only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "clearance/copper_pieces.h"

/// The pieces of one film, indexed by their boxes.
class copper_index {
 public:
  /// Indexes the pieces of `film`, which must outlive the index.
  explicit copper_index(const copper_film& film);
  ~copper_index();
  copper_index(const copper_index&) = delete;
  copper_index& operator=(const copper_index&) = delete;

  /// Calls `visit` with the index of every piece whose box meets `box`, in no set order.
  void near(const nm_box& box, const std::function<void(std::uint32_t)>& visit) const;

 private:
  struct tree;
  std::unique_ptr<tree> tree_;
};

/// The places that the check measures near: boxes around the lines, the milled path, the tabs
/// and the marks, grown by the limits, indexed so that copper far from all of them is passed
/// over as it is read.
class box_zone {
 public:
  explicit box_zone(const std::vector<nm_box>& boxes);
  ~box_zone();
  box_zone(const box_zone&) = delete;
  box_zone& operator=(const box_zone&) = delete;

  /// True when `box` meets one of the zone's boxes.
  bool meets(const nm_box& box) const;

 private:
  struct tree;
  std::unique_ptr<tree> tree_;
};
