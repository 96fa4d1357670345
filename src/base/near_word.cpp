#include "base/near_word.h"

#include <algorithm>

int word_distance(const std::string& a, const std::string& b) {
  // Edit distance with swaps of neighbours, row by row; rows of the two before kept.
  const std::size_t n = b.size();
  std::vector<int> before(n + 1), last(n + 1), row(n + 1);
  for (std::size_t j = 0; j <= n; ++j) last[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= n; ++j) {
      int change = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    before = last;
    last = row;
  }
  return last[n];
}

std::string near_word(const std::string& word, const std::vector<std::string>& known) {
  std::string best;
  int best_distance = 3;
  for (const std::string& k : known) {
    int d = word_distance(word, k);
    if (d == 0) return "";
    if (d < best_distance) {
      best_distance = d;
      best = k;
    }
  }
  return best;
}
