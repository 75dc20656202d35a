// SPDX-License-Identifier: GPL-3.0-or-later
// Primitive shapes for the content generator.
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

// Orthonormal basis of one box face: the outward normal plus the in-plane right and up directions
// that BoxProjection, Box and RoundedBox use for corner coordinates and winding.
struct FaceFrame {
    Vec3 normal, right, up;
};

// right x up = normal for every face, so a quad o, o+R, o+R+U, o+U is counter-clockwise.
const FaceFrame kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Returns the index into kFaces of the face whose normal is closest to n. The largest absolute
// component wins. Ties go to x before y before z, and a zero component counts as positive, so both
// (0.5, 0.5, 0) and (0, 0, 0) give face 0.
int MainAxisFace(Vec3 n) {
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return n.x >= 0 ? 0 : 1;
    if (ay >= az) return n.y >= 0 ? 2 : 3;
    return n.z >= 0 ? 4 : 5;
}

// Any axis other than 0 or 1 reads z.
double Component(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
// Meant for axis-aligned unit vectors like those in kFaces, where one component is ±1 and the
// others are 0.
int AxisOf(Vec3 unit) { return std::fabs(unit.x) > 0.5 ? 0 : (std::fabs(unit.y) > 0.5 ? 1 : 2); }

// The vertex must already be added. u and v come from BoxProjection, so textures on flat faces are
// measured in metres along the face's right and up.
Corner CornerAt(int vertex, Vec3 p, Vec3 n) {
    Corner corner;
    corner.vertex = vertex;
    BoxProjection(p, n, corner.u, corner.v);
    return corner;
}

// Grid values from a to b with `steps` divisions inside each rounded margin.
std::vector<double> RoundedGrid(double a, double b, double radius, int steps) {
    std::vector<double> values;
    // Example: a = 0, b = 1, radius = 0.2, steps = 2 gives 0, 0.1, 0.2 and then 0.8, 0.9, 1. The
    // flat middle between a + radius and b - radius gets no lines.
    for (int i = 0; i <= steps; ++i) values.push_back(a + radius * i / steps);
    for (int i = steps; i >= 0; --i) values.push_back(b - radius * i / steps);
    // When radius is half the span, the two runs meet: radius 0.5 on [0, 1] gives 0, 0.25, 0.5,
    // 0.5, 0.75, 1, and the adjacent near-equal 0.5s collapse into one. The values stay ascending
    // because RoundedBox clamps radius to half the size.
    values.erase(std::unique(values.begin(), values.end(),
                             [](double x, double y) { return std::fabs(x - y) < 1e-9; }),
                 values.end());
    return values;
}

}  // namespace

// u and v are the point's distances along the chosen face's right and up axes, measured from the
// world origin. Faces that share an up axis therefore get the same v where they meet.
void BoxProjection(Vec3 p, Vec3 n, double& u, double& v) {
    const FaceFrame& face = kFaces[MainAxisFace(n)];
    u = Dot(p, face.right);
    v = Dot(p, face.up);
}

// Bit f of faces selects kFaces[f], matching the BoxFace values. Each selected face gets four
// vertices of its own, so the box edges stay sharp.
Mesh Box(Vec3 min, Vec3 max, int faces) {
    Mesh mesh;
    for (int f = 0; f < 6; ++f) {
        if (!(faces & (1 << f))) continue;
        const FaceFrame& face = kFaces[f];
        Vec3 origin;
        // origin is the corner from which right and up run across the face. On the normal's axis
        // it lies on the max or min plane. On each in-plane axis it sits at min if that direction
        // is positive, else at max. For the +X face right is -z, so origin is (max.x, min.y,
        // max.z).
        double* target[3] = {&origin.x, &origin.y, &origin.z};
        int na = AxisOf(face.normal), ra = AxisOf(face.right), ua = AxisOf(face.up);
        *target[na] = Component(face.normal, na) > 0 ? Component(max, na) : Component(min, na);
        *target[ra] = Component(face.right, ra) > 0 ? Component(min, ra) : Component(max, ra);
        *target[ua] = Component(face.up, ua) > 0 ? Component(min, ua) : Component(max, ua);
        // Scaling the unit directions by the box extent makes origin + right + up the opposite
        // corner of the face.
        Vec3 right = face.right * (Component(max, ra) - Component(min, ra));
        Vec3 up = face.up * (Component(max, ua) - Component(min, ua));
        Vec3 p[4] = {origin, origin + right, origin + right + up, origin + up};
        Corner c[4];
        // Each vertex is added before the quad so its index is known for the corner.
        for (int i = 0; i < 4; ++i) c[i] = CornerAt(mesh.AddVertex(p[i], face.normal), p[i], face.normal);
        mesh.AddQuad(c[0], c[1], c[2], c[3]);
    }
    return mesh;
}

Mesh RoundedBox(Vec3 min, Vec3 max, double radius, int steps) {
    Vec3 size = max - min;
    // The radius cannot exceed half the smallest side. For example, a 1 x 0.4 x 2 box with radius
    // 0.3 uses 0.2, so the opposite roundings meet on the short axis.
    radius = std::min({radius, size.x * 0.5, size.y * 0.5, size.z * 0.5});
    // Every surface point is a point of this inner box pushed outward by radius along its normal.
    Vec3 innerMin = min + Vec3(radius, radius, radius), innerMax = max - Vec3(radius, radius, radius);
    Mesh mesh;
    for (const FaceFrame& face : kFaces) {
        int na = AxisOf(face.normal), ra = AxisOf(face.right), ua = AxisOf(face.up);
        // Each face is a grid spanning the whole box side, with extra lines only inside the
        // rounded margins. Its outer rows land on the same edge positions as the neighbouring
        // faces, but each face adds its own vertices.
        std::vector<double> across = RoundedGrid(Component(min, ra), Component(max, ra), radius, steps);
        std::vector<double> upward = RoundedGrid(Component(min, ua), Component(max, ua), radius, steps);
        // The values are reversed where right or up points towards negative coordinates. This
        // makes column and row indices grow along right and up, so the quads below wind
        // counter-clockwise about the normal.
        if (Component(face.right, ra) < 0) std::reverse(across.begin(), across.end());
        if (Component(face.up, ua) < 0) std::reverse(upward.begin(), upward.end());
        double plane = Component(face.normal, na) > 0 ? Component(max, na) : Component(min, na);
        int columns = static_cast<int>(across.size());
        int first = static_cast<int>(mesh.vertices.size());
        for (double b : upward)
            for (double a : across) {
                Vec3 q;
                double* target[3] = {&q.x, &q.y, &q.z};
                *target[na] = plane;
                *target[ra] = a;
                *target[ua] = b;
                // Clamping finds the nearest point c of the inner box, and q - c is the outward
                // direction there. In the middle of a face c is q pulled in by radius, so the
                // vertex lands back on q. Near an edge or corner the direction tilts, and the
                // vertex moves onto the quarter cylinder or sphere octant.
                Vec3 c{std::clamp(q.x, innerMin.x, innerMax.x), std::clamp(q.y, innerMin.y, innerMax.y),
                       std::clamp(q.z, innerMin.z, innerMax.z)};
                Vec3 n = Normalized(q - c);
                mesh.AddVertex(c + n * radius, n);
            }
        // Vertices were added row by row (upward outer, across inner), so grid point (i, j) is
        // first + j * columns + i. The corners (i,j), (i+1,j), (i+1,j+1), (i,j+1) run
        // counter-clockwise about the face normal.
        for (std::size_t j = 0; j + 1 < upward.size(); ++j)
            for (int i = 0; i + 1 < columns; ++i) {
                int idx[4] = {first + static_cast<int>(j) * columns + i, first + static_cast<int>(j) * columns + i + 1,
                              first + static_cast<int>(j + 1) * columns + i + 1,
                              first + static_cast<int>(j + 1) * columns + i};
                Corner c[4];
                for (int k = 0; k < 4; ++k) {
                    const Vertex& vertex = mesh.vertices[idx[k]];
                    c[k].vertex = idx[k];
                    // u and v use the face's own right and up even on the rounded parts, so the
                    // texture does not bend round the edges.
                    c[k].u = Dot(vertex.position, face.right);
                    c[k].v = Dot(vertex.position, face.up);
                }
                mesh.AddQuad(c[0], c[1], c[2], c[3]);
            }
    }
    return mesh;
}

namespace {

struct Ring {
    double r, y, nr, ny, v;
};

// Produces one ring per profile point, or two at a crease. Each ring carries its 2D normal in (r,
// y) and v as the arc length from the first point.
std::vector<Ring> ProfileRings(const std::vector<ProfilePoint>& profile) {
    std::size_t count = profile.size();
    std::vector<double> segR(count, 0.0), segY(count, 0.0);  // normal of segment i -> i+1
    std::vector<double> length(count, 0.0);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        double dr = profile[i + 1].r - profile[i].r, dy = profile[i + 1].y - profile[i].y;
        double l = std::sqrt(dr * dr + dy * dy);
        // length[i] is the distance along the profile up to point i: points (0,0), (1,0), (1,2)
        // give 0, 1, 3.
        length[i + 1] = length[i] + l;
        // (dy, -dr) / l is the segment direction turned clockwise, so a segment running upward at
        // r = 1 gets (1, 0), pointing away from the axis. A zero-length segment keeps a zero
        // normal.
        if (l > 0) {
            segR[i] = dy / l;
            segY[i] = -dr / l;
        }
    }
    std::vector<Ring> rings;
    for (std::size_t i = 0; i < count; ++i) {
        const ProfilePoint& p = profile[i];
        bool hasIn = i > 0, hasOut = i + 1 < count;
        // push normalises any non-zero normal and records the ring with the point's cumulative
        // length.
        auto push = [&](double nr, double ny) {
            double l = std::sqrt(nr * nr + ny * ny);
            if (l > 0) {
                nr /= l;
                ny /= l;
            }
            if (p.r <= 1e-9) {  // a pole: the normal runs along the axis
                // Only the sign of ny survives, so a pole's normal is exactly +y or -y.
                nr = 0;
                ny = ny >= 0 ? 1 : -1;
            }
            rings.push_back({p.r, p.y, nr, ny, length[i]});
        };
        // A crease emits two rings at one position, the first with the incoming segment's normal
        // and the second with the outgoing one. StitchRings leaves the gap between them unfilled,
        // which splits the shading.
        if (p.crease && hasIn && hasOut) {
            push(segR[i - 1], segY[i - 1]);
            push(segR[i], segY[i]);
        } else if (hasIn && hasOut) {
            // Summing the two unit segment normals before push normalises gives their average
            // direction. An end point uses its only segment.
            push(segR[i - 1] + segR[i], segY[i - 1] + segY[i]);
        } else if (hasOut) {
            push(segR[i], segY[i]);
        } else {
            push(segR[i - 1], segY[i - 1]);
        }
    }
    return rings;
}

// Joins consecutive rings of `columns` vertices each (column `columns` repeats column 0 for the
// texture seam); a ring collapsed to a point gets triangles instead of quads.
void StitchRings(Mesh& mesh, const std::vector<int>& firstOfRing, const std::vector<bool>& pole,
                 const std::vector<std::vector<std::pair<double, double>>>& uv, int segments) {
    // Ring i owns vertices firstOfRing[i] through firstOfRing[i] + segments, and uv[i] has one
    // entry for each of them.
    for (std::size_t i = 0; i + 1 < firstOfRing.size(); ++i) {
        // Two poles in a row would only make faces of zero area.
        if (pole[i] && pole[i + 1]) continue;
        // Rings that coincide at every vertex are the two halves of a crease and get no faces
        // between them.
        bool sameRing = true;
        for (int j = 0; j <= segments && sameRing; ++j)
            sameRing = Length(mesh.vertices[firstOfRing[i] + j].position -
                              mesh.vertices[firstOfRing[i + 1] + j].position) < 1e-9;
        if (sameRing) continue;  // a crease: two rings at one place
        for (int j = 0; j < segments; ++j) {
            Corner a{firstOfRing[i] + j, uv[i][j].first, uv[i][j].second};
            Corner b{firstOfRing[i] + j + 1, uv[i][j + 1].first, uv[i][j + 1].second};
            Corner c{firstOfRing[i + 1] + j + 1, uv[i + 1][j + 1].first, uv[i + 1][j + 1].second};
            Corner d{firstOfRing[i + 1] + j, uv[i + 1][j].first, uv[i + 1][j].second};
            // All vertices of a pole ring share one position, so beside a pole below, a and b
            // coincide and only a, c, d is kept. Beside a pole above, c and d coincide and d is
            // dropped.
            if (pole[i])
                mesh.AddTriangle(a, c, d);
            else if (pole[i + 1])
                mesh.AddTriangle(a, b, c);
            else
                mesh.AddQuad(a, b, c, d);
        }
    }
}

}  // namespace

Mesh Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    Mesh mesh;
    std::vector<Ring> rings = ProfileRings(profile);
    double reference = 0.0;
    // reference is the widest radius. With u = angle * reference, u is the distance in metres
    // round the widest ring: reference 0.5 gives u from 0 to about 3.14.
    for (const ProfilePoint& p : profile) reference = std::max(reference, p.r);
    std::vector<int> firstOfRing;
    std::vector<bool> pole;
    std::vector<std::vector<std::pair<double, double>>> uv;
    for (const Ring& ring : rings) {
        firstOfRing.push_back(static_cast<int>(mesh.vertices.size()));
        pole.push_back(ring.r <= 1e-9);
        uv.emplace_back();
        // segments + 1 vertices per ring: the last repeats the first position at a full turn, so
        // the seam can carry the final u while the first vertex keeps 0.
        for (int j = 0; j <= segments; ++j) {
            double angle = 2.0 * kPi * j / segments;
            double s = std::sin(angle), c = std::cos(angle);
            // Angle 0 points along +z and a quarter turn along +x. The 2D normal (nr, ny) is swung
            // round the axis the same way as the position.
            mesh.AddVertex({ring.r * s, ring.y, ring.r * c}, {ring.nr * s, ring.ny, ring.nr * c});
            uv.back().push_back({angle * reference, ring.v});
        }
    }
    StitchRings(mesh, firstOfRing, pole, uv, segments);
    return mesh;
}

Mesh Sphere(Vec3 centre, double radius, int rings, int segments) {
    return Ellipsoid(centre, {radius, radius, radius}, rings, segments);
}

Mesh Ellipsoid(Vec3 centre, Vec3 radii, int rings, int segments) {
    std::vector<ProfilePoint> profile;
    // The half-circle profile runs from the bottom pole (r = 0, y = -1) at i = 0 to the top pole
    // at i = rings. For example, rings = 4 gives heights -1, -0.71, 0, 0.71, 1.
    for (int i = 0; i <= rings; ++i) {
        double phi = kPi * i / rings;
        profile.push_back({std::sin(phi), -std::cos(phi), false});
    }
    Mesh mesh = Lathe(profile, segments);
    // The lathe is built on a unit sphere and then scaled, so its u and v are still in unit-sphere
    // lengths at this point.
    mesh.ScaleBy(radii);
    mesh.Translate(centre);
    // Texture coordinates in metres of the scaled surface.
    double across = std::max(radii.x, radii.z), along = radii.y;
    // u is scaled by the larger horizontal radius and v by the vertical radius.
    for (Triangle& triangle : mesh.triangles)
        for (Corner& corner : triangle.corners) {
            corner.u *= across;
            corner.v *= along;
        }
    return mesh;
}

Mesh Cylinder(Vec3 baseCentre, double radiusBottom, double radiusTop, double height, int segments,
              bool capBottom, bool capTop) {
    std::vector<ProfilePoint> profile;
    // With caps the profile starts and ends at r = 0, so the lathe closes those ends as fans. The
    // rim points are creases, so the side and cap normals stay apart. With both caps the profile
    // is (0,0), (rb,0) crease, (rt,h) crease, (0,h).
    if (capBottom) profile.push_back({0.0, 0.0, false});
    profile.push_back({radiusBottom, 0.0, capBottom});
    profile.push_back({radiusTop, height, capTop});
    if (capTop) profile.push_back({0.0, height, false});
    Mesh mesh = Lathe(profile, segments);
    mesh.Translate(baseCentre);
    return mesh;
}

Mesh Torus(double major, double minor, int segments, int sides) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= sides; ++i) {
        // Starting at -π/2 puts the first and last profile points at the bottom of the tube's
        // cross-section (r = major, y = -minor). At i = sides the circle returns to its start,
        // closing the ring.
        double a = -kPi / 2 + 2.0 * kPi * i / sides;
        profile.push_back({major + minor * std::cos(a), minor * std::sin(a), false});
    }
    return Lathe(profile, segments);
}

Mesh Tube(const std::vector<TubePoint>& path, int sides, bool roundStart, bool roundEnd) {
    Mesh mesh;
    std::size_t count = path.size();
    // Fewer than two points give an empty mesh.
    if (count < 2) return mesh;
    std::vector<Vec3> tangent(count);
    std::vector<double> along(count, 0.0);
    for (std::size_t k = 0; k < count; ++k) {
        // Tangents are differences between neighbouring points: central inside the path, one-sided
        // at the two ends.
        Vec3 a = path[k == 0 ? 0 : k - 1].position, b = path[k + 1 < count ? k + 1 : k].position;
        tangent[k] = Normalized(b - a);
        if (k > 0) along[k] = along[k - 1] + Length(path[k].position - path[k - 1].position);
    }
    double meanRadius = 0.0;
    // u runs round the tube in metres of the mean circumference, so a tapering tube keeps one
    // texture scale along its length.
    for (const TubePoint& p : path) meanRadius += p.radius / count;
    double circumference = 2.0 * kPi * meanRadius;
    // A start normal that is not parallel to the tangent, then carried along the path.
    Vec3 helper = std::fabs(tangent[0].y) < 0.9 ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // Crossing twice leaves the part of helper that is perpendicular to the tangent. helper
    // switches to x when the tangent is near y, so this part is not close to zero.
    Vec3 normal = Normalized(Cross(Cross(tangent[0], helper), tangent[0]));

    std::vector<int> firstOfRing;
    std::vector<bool> pole;
    std::vector<std::vector<std::pair<double, double>>> uv;
    // A pole is a ring of sides + 1 copies of one point, so StitchRings can fan it to the next
    // ring with the same indexing as any other ring.
    auto addPole = [&](Vec3 p, Vec3 n, double v) {
        firstOfRing.push_back(static_cast<int>(mesh.vertices.size()));
        pole.push_back(true);
        uv.emplace_back();
        for (int j = 0; j <= sides; ++j) {
            mesh.AddVertex(p, n);
            uv.back().push_back({circumference * j / sides, v});
        }
    };
    // The rounded tip sits 0.7 radius beyond the end along the tangent. Its v continues past the
    // path: negative at the start, beyond along.back() at the end.
    if (roundStart) addPole(path[0].position - tangent[0] * (path[0].radius * 0.7), -tangent[0],
                            -path[0].radius * 0.7);
    for (std::size_t k = 0; k < count; ++k) {
        // Removing the tangent component from the previous ring's normal carries that normal round
        // each bend with little twist. This keeps the j = 0 seam following the path.
        normal = Normalized(normal - tangent[k] * Dot(normal, tangent[k]));
        Vec3 binormal = Cross(tangent[k], normal);
        double dr = 0.0;
        std::size_t a = k == 0 ? 0 : k - 1, b = k + 1 < count ? k + 1 : k;
        // dr is the change of radius per metre of path: radius 0.02 to 0.01 over 0.5 m gives
        // -0.02. Tilting each normal by -tangent * dr makes it face outward on a tapering tube.
        if (along[b] > along[a]) dr = (path[b].radius - path[a].radius) / (along[b] - along[a]);
        firstOfRing.push_back(static_cast<int>(mesh.vertices.size()));
        pole.push_back(false);
        uv.emplace_back();
        for (int j = 0; j <= sides; ++j) {
            double angle = 2.0 * kPi * j / sides;
            Vec3 dir = normal * std::cos(angle) + binormal * std::sin(angle);
            mesh.AddVertex(path[k].position + dir * path[k].radius, dir - tangent[k] * dr);
            uv.back().push_back({circumference * j / sides, along[k]});
        }
    }
    if (roundEnd)
        addPole(path.back().position + tangent.back() * (path.back().radius * 0.7), tangent.back(),
                along.back() + path.back().radius * 0.7);
    StitchRings(mesh, firstOfRing, pole, uv, sides);
    return mesh;
}

Mesh FlatPolygon(const std::vector<Vec3>& outline, Vec3 normal, Vec3 right) {
    Mesh mesh;
    // Fewer than three points give an empty mesh.
    if (outline.size() < 3) return mesh;
    normal = Normalized(normal);
    Vec3 up = Cross(normal, right);
    Vec3 centre;
    // The fan centre is the average of the outline points.
    for (Vec3 p : outline) centre += p * (1.0 / outline.size());
    std::vector<Vec3> points = outline;
    // Only the first two points decide the winding. If they turn clockwise about normal, the whole
    // outline is reversed.
    if (Dot(Cross(points[0] - centre, points[1] - centre), normal) < 0)
        std::reverse(points.begin(), points.end());
    auto corner = [&](Vec3 p) {
        return Corner{mesh.AddVertex(p, normal), Dot(p, right), Dot(p, up)};
    };
    Corner middle = corner(centre);
    std::vector<Corner> ring;
    for (Vec3 p : points) ring.push_back(corner(p));
    // Triangles fan out from the centre, and the modulo joins the last point back to the first.
    for (std::size_t i = 0; i < ring.size(); ++i)
        mesh.AddTriangle(middle, ring[i], ring[(i + 1) % ring.size()]);
    return mesh;
}

namespace {
// One flat quad; reversed if its corners run clockwise about `normal`.
void AddFlatQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    if (Dot(Cross(b - a, c - a), normal) < 0) {
        // Swapping b and d reverses the corner order to a, d, c, b, so the quad then faces normal.
        std::swap(b, d);
    }
    Corner corners[4];
    Vec3 p[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) corners[i] = CornerAt(mesh.AddVertex(p[i], normal), p[i], normal);
    mesh.AddQuad(corners[0], corners[1], corners[2], corners[3]);
}
}  // namespace

Mesh WallWithOpenings(Vec3 origin, Vec3 right, Vec3 normal, double width, double height,
                      const std::vector<Opening>& openings, double uStart, double cell) {
    right = Normalized(right);
    normal = Normalized(normal);
    Vec3 up = Cross(normal, right);
    // The cut lines across (xs) and up (ys) start with the wall's edges and every opening edge,
    // clamped into the wall.
    std::vector<double> xs{0.0, width}, ys{0.0, height};
    for (const Opening& o : openings) {
        xs.push_back(std::clamp(o.x0, 0.0, width));
        xs.push_back(std::clamp(o.x1, 0.0, width));
        ys.push_back(std::clamp(o.y0, 0.0, height));
        ys.push_back(std::clamp(o.y1, 0.0, height));
    }
    // Cell lines, except where an edge of an opening lies close by.
    auto addLines = [](std::vector<double>& values, double limit, double step) {
        // Cell lines are tested only against the lines present before this call, so they never
        // block one another. For example, with width 3, cell 1 and an edge at 0.98, the line at 1
        // is skipped but the line at 2 is kept.
        std::vector<double> edges = values;
        for (double v = step; v < limit - 0.05; v += step)
            if (std::none_of(edges.begin(), edges.end(), [&](double e) { return std::fabs(e - v) < 0.05; }))
                values.push_back(v);
    };
    addLines(xs, width, cell);
    addLines(ys, height, cell);
    // Sorting and merging near-equal values leaves strictly ascending cut lines.
    auto tidy = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end(),
                                 [](double a, double b) { return std::fabs(a - b) < 1e-9; }),
                     values.end());
    };
    tidy(xs);
    tidy(ys);
    Mesh mesh;
    std::vector<int> grid;
    // Vertices form a row-major grid with one vertex per crossing of a ys row and an xs column, so
    // vertex (i, j) is grid[j * columns + i].
    for (double y : ys)
        for (double x : xs) grid.push_back(mesh.AddVertex(origin + right * x + up * y, normal));
    int columns = static_cast<int>(xs.size());
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            // A cell is left out when its centre lies strictly inside an opening. Every opening
            // edge is a cut line, so a cell lies wholly inside or wholly outside each opening.
            double cx = (xs[i] + xs[i + 1]) * 0.5, cy = (ys[j] + ys[j + 1]) * 0.5;
            bool open = false;
            for (const Opening& o : openings)
                open = open || (cx > o.x0 && cx < o.x1 && cy > o.y0 && cy < o.y1);
            if (open) continue;
            auto corner = [&](std::size_t ii, std::size_t jj) {
                // u continues from uStart along the wall and v is the height, both in metres.
                return Corner{grid[jj * columns + ii], uStart + xs[ii], ys[jj]};
            };
            mesh.AddQuad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1));
        }
    return mesh;
}

Mesh OpeningReveal(Vec3 origin, Vec3 right, Vec3 normal, const Opening& o, double depth) {
    right = Normalized(right);
    normal = Normalized(normal);
    Vec3 up = Cross(normal, right);
    // back points into the wall, so each reveal face spans from the wall's face to depth behind
    // it.
    Vec3 back = normal * -depth;
    auto at = [&](double x, double y) { return origin + right * x + up * y; };
    Mesh mesh;
    // A door's opening gets its floor too: the room's floor ends at the wall's face, and without
    // this strip a mosquito pressed into the doorway could sink through the gap to the door.
    AddFlatQuad(mesh, at(o.x0, o.y0), at(o.x1, o.y0), at(o.x1, o.y0) + back, at(o.x0, o.y0) + back, up);
    // The lintel faces down. The jamb at x0 faces along right and the jamb at x1 faces against it,
    // both into the opening.
    AddFlatQuad(mesh, at(o.x0, o.y1), at(o.x1, o.y1), at(o.x1, o.y1) + back, at(o.x0, o.y1) + back, -up);
    AddFlatQuad(mesh, at(o.x0, o.y0), at(o.x0, o.y1), at(o.x0, o.y1) + back, at(o.x0, o.y0) + back, right);
    AddFlatQuad(mesh, at(o.x1, o.y0), at(o.x1, o.y1), at(o.x1, o.y1) + back, at(o.x1, o.y0) + back, -right);
    return mesh;
}

}  // namespace contentgen
