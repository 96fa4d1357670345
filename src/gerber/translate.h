// Coordinate translation helpers of the panel film.
#pragma once

#include <cstdint>

/// First character at or after `text` that is not a digit, "+", "-" or ".".
const char* skip_number(const char* text);

/// Brings a coordinate written with `decimals` decimal digits to the panel's three,
/// truncating toward zero; 0 (no format statement read) leaves it as read.
std::int64_t scale_decimals(std::int64_t value, int decimals);
