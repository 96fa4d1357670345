// Fuzz target: the shapes a film makes, as the panel's pictures read them. Every object's
// points must be finite and every contour must close where it began.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "picture/film_shapes.h"

namespace {

bool finite(shape_point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Stops the fuzzer on an object no picture can draw.
class checking_sink : public shape_sink {
 public:
  void polarity(bool) override {}
  void shape(const film_shape& s) override {
    for (const shape_contour& c : s.contours) {
      if (!finite(c.start)) std::abort();
      for (const shape_edge& e : c.edges)
        if (!finite(e.to) || (e.arc && !finite(e.centre))) std::abort();
      // A contour ends where it began, to the rounding of the arithmetic that made it.
      if (!c.edges.empty()) {
        shape_point end = c.edges.back().to;
        double scale = 1 + std::abs(c.start.x) + std::abs(c.start.y);
        if (std::abs(end.x - c.start.x) > 1e-6 * scale || std::abs(end.y - c.start.y) > 1e-6 * scale)
          std::abort();
      }
    }
    if (s.stroke && (!finite(s.stroke->from) || !finite(s.stroke->to) ||
                     !std::isfinite(s.stroke->radius)))
      std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  checking_sink sink;
  read_film_shapes(in, sink);
  return 0;
}
