// The known word that a mistyped one was most likely meant to be.
#pragma once

#include <string>
#include <vector>

/// The letters to change, add, drop or swap (two side by side) to make `a` into `b`.
int word_distance(const std::string& a, const std::string& b);

/// The word of `known` nearest to `word` when it lies one or two letters from it (the first of
/// the nearest in `known`'s order); empty when none does or `word` is one of them.
std::string near_word(const std::string& word, const std::vector<std::string>& known);
