#include "clearance/copper_distance.h"

#include <algorithm>
#include <cmath>

namespace {

nm_point sub(nm_point a, nm_point b) { return {a.x - b.x, a.y - b.y}; }
nm_point add(nm_point a, nm_point b) { return {a.x + b.x, a.y + b.y}; }
nm_point scaled(nm_point a, double k) { return {a.x * k, a.y * k}; }
double dot(nm_point a, nm_point b) { return a.x * b.x + a.y * b.y; }
double cross(nm_point a, nm_point b) { return a.x * b.y - a.y * b.x; }
// sqrt rather than hypot: the lengths of a panel are far from overflowing a double squared.
double length(nm_point a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// The closest points of segments p1-q1 and p2-q2: on the first, then on the second.
struct closest_pair {
  nm_point on_first;
  nm_point on_second;
  double distance;
};

closest_pair closest_of_segments(nm_point p1, nm_point q1, nm_point p2, nm_point q2) {
  // Segments that cross meet at their crossing.
  nm_point d1 = sub(q1, p1), d2 = sub(q2, p2), r = sub(p1, p2);
  double denom = cross(d1, d2);
  if (denom != 0) {
    double s = cross(sub(p2, p1), d2) / denom;
    double t = cross(sub(p2, p1), d1) / denom;
    if (s >= 0 && s <= 1 && t >= 0 && t <= 1) {
      nm_point x = add(p1, scaled(d1, s));
      return {x, x, 0};
    }
  }
  double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  double s = 0, t = 0;
  if (a == 0 && e == 0) {
    s = t = 0;
  } else if (a == 0) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    double c = dot(d1, r);
    if (e == 0) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      double b = dot(d1, d2), den = a * e - b * b;
      s = den > 0 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  nm_point c1 = add(p1, scaled(d1, s)), c2 = add(p2, scaled(d2, t));
  return {c1, c2, length(sub(c1, c2))};
}

// The closest points of two round areas about segments, the first's point on its edge.
nearest_approach round_to_round(nm_point a1, nm_point b1, double r1, nm_point a2, nm_point b2,
                                double r2) {
  closest_pair c = closest_of_segments(a1, b1, a2, b2);
  double reach = r1 + r2;
  if (c.distance <= reach) {
    // Where they overlap, the point of the second's core nearest to the first's is in both
    // when it lies within the first; else the first's edge toward it.
    if (c.distance <= r1) return {0, c.on_second};
    nm_point towards = scaled(sub(c.on_second, c.on_first), r1 / c.distance);
    return {0, add(c.on_first, towards)};
  }
  nm_point towards = scaled(sub(c.on_second, c.on_first), r1 / c.distance);
  return {c.distance - reach, add(c.on_first, towards)};
}

// The winding number of the rings of `p` about `q`: not 0 inside the polygon.
int winding(const copper_film& f, const copper_piece& p, nm_point q) {
  int w = 0;
  for (std::uint32_t k = 0; k < p.count; ++k) {
    const copper_ring& ring = f.rings[p.first + k];
    const nm_point* pts = &f.points[ring.first];
    for (std::uint32_t i = 0; i < ring.count; ++i) {
      nm_point u = pts[i], v = pts[(i + 1) % ring.count];
      if (u.y <= q.y) {
        if (v.y > q.y && cross(sub(v, u), sub(q, u)) > 0) ++w;
      } else if (v.y <= q.y && cross(sub(v, u), sub(q, u)) < 0) {
        --w;
      }
    }
  }
  return w;
}

}  // namespace

nearest_approach copper_to_target(const copper_film& f, const copper_piece& p,
                                  const clear_target& t) {
  if (!p.polygon) {
    const nm_point* s = piece_points(f, p);
    return round_to_round(s[0], s[1], p.radius, t.a, t.b, t.radius);
  }
  // A target whose core reaches inside the polygon meets it there.
  if (winding(f, p, t.a) != 0) return {0, t.a};
  closest_pair best{{}, {}, INFINITY};
  for (std::uint32_t k = 0; k < p.count; ++k) {
    const copper_ring& ring = f.rings[p.first + k];
    const nm_point* pts = &f.points[ring.first];
    for (std::uint32_t i = 0; i < ring.count; ++i) {
      closest_pair c = closest_of_segments(pts[i], pts[(i + 1) % ring.count], t.a, t.b);
      if (c.distance < best.distance) best = c;
    }
  }
  if (best.distance <= t.radius) return {0, best.on_first};
  return {best.distance - t.radius, best.on_first};
}

nearest_approach target_to_target(const clear_target& first, const clear_target& second) {
  return round_to_round(first.a, first.b, first.radius, second.a, second.b, second.radius);
}

nearest_approach target_to_box(const clear_target& t, const nm_box& b) {
  nm_point corners[] = {{b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}};
  auto inside = [&](nm_point q) {
    return q.x >= b.xmin && q.x <= b.xmax && q.y >= b.ymin && q.y <= b.ymax;
  };
  if (inside(t.a)) return {0, t.a};
  closest_pair best{{}, {}, INFINITY};
  for (int k = 0; k < 4; ++k) {
    closest_pair c = closest_of_segments(t.a, t.b, corners[k], corners[(k + 1) % 4]);
    if (c.distance < best.distance) best = c;
  }
  if (best.distance <= t.radius) return {0, best.on_first};
  nm_point towards = scaled(sub(best.on_second, best.on_first), t.radius / best.distance);
  return {best.distance - t.radius, add(best.on_first, towards)};
}
