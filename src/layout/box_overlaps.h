// Which of many boxes share area with another, counted without comparing every pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "lengths/film_box.h"

/// For each box, how many of the others share area with it (as `boxes_overlap` tells); empty
/// boxes and boxes of no width or height share none. Takes time in proportion to n log n.
std::vector<std::uint64_t> overlap_counts(const std::vector<film_box>& boxes);

/// The first `most` pairs (i, j), i < j, of boxes that share area, ordered by i then j, given
/// the counts of `overlap_counts`.
std::vector<std::pair<std::size_t, std::size_t>> first_overlaps(
    const std::vector<film_box>& boxes, const std::vector<std::uint64_t>& counts,
    std::size_t most);
