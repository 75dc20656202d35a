// SPDX-License-Identifier: GPL-3.0-or-later
// Point, ray and triangle tests in double precision.
#include "platform/CollisionGeometry.h"

#include <cmath>

namespace collision {
namespace {

Vec ClosestPointOnSegment(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double length2 = Dot(ab, ab);
    if (!(length2 > 0.0)) return a;
    double t = Dot(p - a, ab) / length2;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return a + ab * t;
}

double Distance2(Vec a, Vec b) {
    const Vec d = a - b;
    return Dot(d, d);
}

// Coordinates of a point in the plane with normal n, dropping n's largest axis.
struct Flat {
    double u;
    double v;
};

int DominantAxis(Vec n) {
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return 0;
    return ay >= az ? 1 : 2;
}

Flat Project(Vec p, int axis) {
    if (axis == 0) return {p.y, p.z};
    if (axis == 1) return {p.z, p.x};
    return {p.x, p.y};
}

double Orient(Flat a, Flat b, Flat c) { return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u); }

bool OnSegment(Flat a, Flat b, Flat p) {
    return std::fmin(a.u, b.u) <= p.u && p.u <= std::fmax(a.u, b.u) && std::fmin(a.v, b.v) <= p.v &&
           p.v <= std::fmax(a.v, b.v);
}

// Do segments pq and rs of a plane meet? Stores the parameter along pq of a common point.
bool FlatSegmentsMeet(Flat p, Flat q, Flat r, Flat s, double& along) {
    const double d1 = Orient(r, s, p), d2 = Orient(r, s, q);
    const double d3 = Orient(p, q, r), d4 = Orient(p, q, s);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        along = d1 / (d1 - d2);
        return true;
    }
    const double length2 = (q.u - p.u) * (q.u - p.u) + (q.v - p.v) * (q.v - p.v);
    auto param = [&](Flat x) {
        return length2 > 0.0 ? ((x.u - p.u) * (q.u - p.u) + (x.v - p.v) * (q.v - p.v)) / length2 : 0.0;
    };
    if (d1 == 0 && OnSegment(r, s, p)) { along = 0.0; return true; }
    if (d2 == 0 && OnSegment(r, s, q)) { along = 1.0; return true; }
    if (d3 == 0 && OnSegment(p, q, r)) { along = param(r); return true; }
    if (d4 == 0 && OnSegment(p, q, s)) { along = param(s); return true; }
    return false;
}

bool FlatInside(Flat p, Flat a, Flat b, Flat c) {
    const double o1 = Orient(a, b, p), o2 = Orient(b, c, p), o3 = Orient(c, a, p);
    const bool anyNegative = o1 < 0 || o2 < 0 || o3 < 0;
    const bool anyPositive = o1 > 0 || o2 > 0 || o3 > 0;
    return !(anyNegative && anyPositive);
}

// Segment pq lying in the plane of triangle t (normal n, not zero) against that triangle.
bool CoplanarSegmentHitsTriangle(Vec p, Vec q, const Vec t[3], Vec n, Vec& point) {
    const int axis = DominantAxis(n);
    const Flat fp = Project(p, axis), fq = Project(q, axis);
    const Flat ft[3] = {Project(t[0], axis), Project(t[1], axis), Project(t[2], axis)};
    if (FlatInside(fp, ft[0], ft[1], ft[2])) { point = p; return true; }
    for (int e = 0; e < 3; ++e) {
        double along = 0.0;
        if (FlatSegmentsMeet(fp, fq, ft[e], ft[(e + 1) % 3], along)) {
            point = p + (q - p) * along;
            return true;
        }
    }
    return false;
}

// Does the line through `origin` along `direction` pass through triangle (a, b, c), edges
// included? Signed volumes instead of a rounded crossing point: exact in sign for exactly
// placed input, and exactly opposite for an edge two triangles share, so nothing slips
// between them.
bool LineCrossesTriangle(Vec origin, Vec direction, Vec a, Vec b, Vec c) {
    const Vec pa = a - origin, pb = b - origin, pc = c - origin;
    const double s0 = Dot(direction, CrossProduct(pa, pb));
    const double s1 = Dot(direction, CrossProduct(pb, pc));
    const double s2 = Dot(direction, CrossProduct(pc, pa));
    return (s0 >= 0.0 && s1 >= 0.0 && s2 >= 0.0) || (s0 <= 0.0 && s1 <= 0.0 && s2 <= 0.0);
}

// Segment pq against triangle t with normal n (not zero).
bool SegmentHitsTriangle(Vec p, Vec q, const Vec t[3], Vec n, Vec& point) {
    const double dp = Dot(n, p - t[0]);
    const double dq = Dot(n, q - t[0]);
    if ((dp > 0.0 && dq > 0.0) || (dp < 0.0 && dq < 0.0)) return false;
    if (dp == 0.0 && dq == 0.0) return CoplanarSegmentHitsTriangle(p, q, t, n, point);
    if (!LineCrossesTriangle(p, q - p, t[0], t[1], t[2])) return false;
    point = p + (q - p) * (dp / (dp - dq));
    return true;
}

bool Degenerate(Vec n) { return !(Dot(n, n) > 0.0); }

// The line origin + t * direction (direction not zero), t in [tMin, tMax], against segment pq
// (a point when p == q). Stores the smallest t of a common point. Only exactly coplanar or
// collinear input can meet: a segment is hit by a ray only where it truly crosses it.
bool LineMeetsSegment(Vec origin, Vec direction, double tMin, double tMax, Vec p, Vec q, double& t) {
    const Vec e = q - p, w = p - origin;
    const Vec n = CrossProduct(direction, e);
    const double nn = Dot(n, n);
    if (nn > 0.0) {
        if (Dot(n, w) != 0.0) return false;  // skew lines
        const double along = Dot(CrossProduct(w, direction), n) / nn;
        if (!(along >= 0.0 && along <= 1.0)) return false;
        const double hit = Dot(CrossProduct(w, e), n) / nn;
        if (!(hit >= tMin && hit <= tMax)) return false;
        t = hit;
        return true;
    }
    // Parallel, or pq is a point: it must lie on the line, and then its span along it counts.
    const Vec off = CrossProduct(direction, w);
    if (Dot(off, off) != 0.0) return false;
    const double dd = Dot(direction, direction);
    const double tp = Dot(w, direction) / dd, tq = Dot(q - origin, direction) / dd;
    const double low = std::fmax(tMin, std::fmin(tp, tq)), high = std::fmin(tMax, std::fmax(tp, tq));
    if (!(low <= high)) return false;
    t = low;
    return true;
}

// Do segments pq and rs (either may be a point) share a point? Stores one.
bool SegmentsMeet(Vec p, Vec q, Vec r, Vec s, Vec& point) {
    double t = 0.0;
    if (Degenerate(q - p)) {
        if (Degenerate(s - r)) {
            if (p.x != r.x || p.y != r.y || p.z != r.z) return false;
            point = p;
            return true;
        }
        if (!LineMeetsSegment(r, s - r, 0.0, 1.0, p, p, t)) return false;
        point = p;
        return true;
    }
    if (!LineMeetsSegment(p, q - p, 0.0, 1.0, r, s, t)) return false;
    point = p + (q - p) * t;
    return true;
}

}  // namespace

Vec ClosestPointOnTriangle(Vec p, Vec a, Vec b, Vec c) {
    const Vec ab = b - a, ac = c - a;
    if (Degenerate(CrossProduct(ab, ac))) {
        // A segment or a point: the nearest of its three edges.
        Vec best = ClosestPointOnSegment(p, a, b);
        const Vec second = ClosestPointOnSegment(p, b, c);
        if (Distance2(p, second) < Distance2(p, best)) best = second;
        const Vec third = ClosestPointOnSegment(p, c, a);
        if (Distance2(p, third) < Distance2(p, best)) best = third;
        return best;
    }
    // Voronoi regions of the vertices, then of the edges, then the face.
    const Vec ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) return a;
    const Vec bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return a + ab * (d1 / (d1 - d3));
    const Vec cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const double scale = 1.0 / (va + vb + vc);
    return a + ab * (vb * scale) + ac * (vc * scale);
}

bool RayHitsTriangle(Vec origin, Vec direction, Vec a, Vec b, Vec c, double tMin, double tMax,
                     double& t) {
    const Vec e1 = b - a, e2 = c - a;
    if (Degenerate(CrossProduct(e1, e2))) {
        // A segment or a point: the nearest crossing of its three edges.
        const Vec corners[3] = {a, b, c};
        bool found = false;
        for (int e = 0; e < 3; ++e) {
            double hit = 0.0;
            if (LineMeetsSegment(origin, direction, tMin, tMax, corners[e], corners[(e + 1) % 3], hit) &&
                (!found || hit < t)) {
                t = hit;
                found = true;
            }
        }
        return found;
    }
    const Vec n = CrossProduct(e1, e2);
    const double along = Dot(n, direction);
    if (along == 0.0 || !std::isfinite(along)) return false;
    const double hit = Dot(n, a - origin) / along;
    if (!(hit >= tMin && hit <= tMax)) return false;
    if (!LineCrossesTriangle(origin, direction, a, b, c)) return false;
    t = hit;
    return true;
}

bool TrianglesIntersect(const Vec a[3], const Vec b[3], Vec& point) {
    const Vec na = CrossProduct(a[1] - a[0], a[2] - a[0]);
    const Vec nb = CrossProduct(b[1] - b[0], b[2] - b[0]);
    const bool flatA = Degenerate(na), flatB = Degenerate(nb);
    if (flatA && flatB) {
        // Two segments or points: any of their edges meeting.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (SegmentsMeet(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3], point)) return true;
            }
        }
        return false;
    }
    // Any common point of two triangles lies on an edge of one of them (in the coplanar case
    // too, unless one contains the other, which the vertex tests below catch).
    if (!flatB) {
        const double d0 = Dot(nb, a[0] - b[0]), d1 = Dot(nb, a[1] - b[0]), d2 = Dot(nb, a[2] - b[0]);
        if ((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0)) return false;
        for (int e = 0; e < 3; ++e) {
            if (SegmentHitsTriangle(a[e], a[(e + 1) % 3], b, nb, point)) return true;
        }
    }
    if (!flatA) {
        const double d0 = Dot(na, b[0] - a[0]), d1 = Dot(na, b[1] - a[0]), d2 = Dot(na, b[2] - a[0]);
        if ((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0)) return false;
        for (int e = 0; e < 3; ++e) {
            if (SegmentHitsTriangle(b[e], b[(e + 1) % 3], a, na, point)) return true;
        }
    }
    return false;
}

}  // namespace collision
