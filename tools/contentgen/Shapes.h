// SPDX-License-Identifier: GPL-3.0-or-later
// Low-polygon primitives in world units with outward normals and corner coordinates in metres
// (u to the right and v upwards as seen from outside). Round surfaces share their vertices so
// that they shade smoothly; flat faces have vertices of their own so that edges stay crisp.
#pragma once

#include <vector>

#include "Mesh.h"

namespace contentgen {

// Faces of a box, to leave out the ones nobody sees.
enum BoxFace { kFacePosX = 1, kFaceNegX = 2, kFacePosY = 4, kFaceNegY = 8, kFacePosZ = 16,
               kFaceNegZ = 32, kAllFaces = 63 };

// Metre coordinates of point p on a surface facing n, projected along n's main axis.
void BoxProjection(Vec3 p, Vec3 n, double& u, double& v);

Mesh Box(Vec3 min, Vec3 max, int faces = kAllFaces);

// A box whose edges and corners are rounded with `radius`, `steps` segments per rounding.
Mesh RoundedBox(Vec3 min, Vec3 max, double radius, int steps);

// A point of a lathe profile: distance from the y axis and height. A crease splits the
// shading at that point (the rim of a cup, the edge of a lid).
struct ProfilePoint {
    double r = 0.0;
    double y = 0.0;
    bool crease = false;
};

// Turns the profile (from bottom to top) about the y axis. Points with r = 0 close the shape.
Mesh Lathe(const std::vector<ProfilePoint>& profile, int segments);

Mesh Sphere(Vec3 centre, double radius, int rings, int segments);
Mesh Ellipsoid(Vec3 centre, Vec3 radii, int rings, int segments);
// An upright cylinder or cone frustum from y0 to y1, with flat caps when asked for.
Mesh Cylinder(Vec3 baseCentre, double radiusBottom, double radiusTop, double height, int segments,
              bool capBottom, bool capTop);
// A ring about the y axis: `major` to the centre of the tube, tube radius `minor`.
Mesh Torus(double major, double minor, int segments, int sides);

// A point of a tube's centre line with the tube's radius there.
struct TubePoint {
    Vec3 position;
    double radius = 0.0;
};

// A round tube along a polyline (legs, arms, antennae), its ends closed by rounded tips.
Mesh Tube(const std::vector<TubePoint>& path, int sides, bool roundStart = true, bool roundEnd = true);

// A flat polygon, star-shaped about its first point's centroid, facing `normal`; corner
// coordinates by projection on `right` and normal x right.
Mesh FlatPolygon(const std::vector<Vec3>& outline, Vec3 normal, Vec3 right);

// A rectangular opening in a wall.
struct Opening {
    double x0, x1, y0, y1;
};

// A flat wall facing `normal`, running `width` along `right` from `origin` and `height` up,
// without the openings, cut into cells of at most `cell` so that lights shade it evenly (the
// game lights per vertex). The corner u starts at uStart so that wallpaper runs on round a room.
Mesh WallWithOpenings(Vec3 origin, Vec3 right, Vec3 normal, double width, double height,
                      const std::vector<Opening>& openings, double uStart, double cell);

// The four faces lining an opening of `depth` behind a wall made by WallWithOpenings.
Mesh OpeningReveal(Vec3 origin, Vec3 right, Vec3 normal, const Opening& opening, double depth);

}  // namespace contentgen
