// SPDX-License-Identifier: GPL-3.0-or-later
// Our triangle-collision layer against Bullet (btBvhTriangleMeshShape) and ODE (trimesh) on the
// same data: a generated terrain of 50,000 triangles and a closed model of 2,000. Sphere queries
// that touch and that miss, any-hit and closest-hit rays over a segment, model against model,
// and the build with the memory kept per triangle; model against model on many copies of one
// triangle (ours only). The peers' per-triangle tests use the same exact tests as ours wherever
// the peer hands triangles to a callback, so that the hierarchies are what is compared. Then the game's collision step per frame, on the largest shipped level
// and on the frame benchmark's reference level (a hidden GL window loads their textures).
//
// Run: xvfb-run -a build/bench/bench_collision --benchmark_min_time=0.2
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <malloc.h>
#include <ode/ode.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ReferenceLevel.h"
#include "input/Camera.h"
#include "input/CollisionWorld.h"
#include "platform/CollisionGeometry.h"
#include "platform/CollisionModel3D.h"
#include "world/LevelLoader.h"

namespace {

using collision::Vec;

// An indexed mesh, shared by all three implementations.
struct Mesh {
    // Flat coordinate array, so vertex k occupies vertices[3k] to vertices[3k+2].
    std::vector<float> vertices;  // x, y, z
    std::vector<int> indices;     // three per triangle
    int Triangles() const { return static_cast<int>(indices.size() / 3); }
    // Returns a pointer to the three floats of one corner. For example, triangle 2, corner 1 reads
    // indices[7] and then the vertex that index names, at three floats per vertex.
    const float* Corner(int triangle, int corner) const {
        return &vertices[static_cast<std::size_t>(indices[triangle * 3 + corner]) * 3];
    }
};

// 125 x 200 cells of rolling hills over 100 x 100 units: 50,000 triangles.
Mesh Terrain() {
    Mesh mesh;
    // The grid has 126 x 201 = 25,326 vertices and 125 x 200 cells of two triangles each, giving
    // 50,000 triangles.
    const int nx = 125, nz = 200;
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            // The grid step is 0.8 units along x and 0.5 along z, so the terrain spans -50 to 50
            // on both axes.
            const float x = -50.0f + 100.0f * i / nx, z = -50.0f + 100.0f * j / nz;
            // This is the same height formula as TerrainHeight, and the queries rely on the two
            // agreeing, so a change here must be made there too.
            mesh.vertices.insert(mesh.vertices.end(),
                                 {x, 2.0f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.5f * std::sin(z * 0.9f), z});
        }
    }
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            // a is vertex (i, j), b its neighbour in x, c the one a row further in z (rows are nx
            // + 1 long), and d the diagonal. For i = j = 0 these are 0, 1, 126 and 127.
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            // Each cell becomes two triangles that share the edge b-c.
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

// A sphere of radius 2 in 25 x 40 bands: 2,000 triangles (the poles' slivers included).
Mesh Ball() {
    Mesh mesh;
    // There are 26 rings of 40 vertices (1,040 in all) and 25 x 40 cells of two triangles, giving
    // 2,000.
    const int rings = 25, segments = 40;
    for (int r = 0; r <= rings; ++r) {
        // At r = 0 and r = rings, sin(theta) is 0, so all 40 vertices of that ring coincide at a
        // pole. One triangle of each cell in the first and last band therefore has two equal
        // corners.
        const float theta = 3.14159265f * r / rings;
        for (int s = 0; s < segments; ++s) {
            const float phi = 6.2831853f * s / segments;
            mesh.vertices.insert(mesh.vertices.end(), {2.0f * std::sin(theta) * std::cos(phi), 2.0f * std::cos(theta),
                                                       2.0f * std::sin(theta) * std::sin(phi)});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The modulo joins segment 39 to segment 0 so each band closes without a duplicated
            // seam vertex.
            const int a = r * segments + s, b = r * segments + (s + 1) % segments;
            const int c = a + segments, d = b + segments;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

// This is exact only at grid vertices; between them the flat triangles deviate slightly from it.
float TerrainHeight(float x, float z) {
    return 2.0f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.5f * std::sin(z * 0.9f);
}

// Precomputed queries, cycled through by every implementation alike.
constexpr int kQueries = 1024;
// All five vectors hold kQueries entries, and a query index k picks matching entries across them.
struct Queries {
    std::vector<std::array<float, 3>> hitCentres, missCentres;
    std::vector<std::array<float, 3>> rayOrigins, rayDirections;  // unit directions, length 12
    std::vector<std::array<float, 3>> ballPlaces;                 // half touch the terrain
};
// A hit centre 0.3 above the ground with radius 0.5 reaches 0.2 below it. A miss centre 3 above it
// stays about 2.5 clear on a gentle slope.
constexpr float kSphereRadius = 0.5f;
constexpr float kRayLength = 12.0f;

Queries MakeQueries() {
    Queries q;
    // A fixed seed gives every run and every implementation the same 1,024 queries.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-45.0f, 45.0f), unit(-1.0f, 1.0f);
    for (int i = 0; i < kQueries; ++i) {
        // Keeping x and z within ±45 keeps the queries 5 units inside the terrain's ±50 edges.
        const float x = across(random), z = across(random), ground = TerrainHeight(x, z);
        q.hitCentres.push_back({x, ground + 0.3f, z});
        q.missCentres.push_back({x, ground + 3.0f, z});
        // Down and across from 6 above: nearly all hit the ground.
        float d[3] = {0.4f * unit(random), -1.0f, 0.4f * unit(random)};
        // The direction is normalised so that kRayLength is the segment's length in every
        // implementation. For example, (0.4, -1, 0.4) has length √1.32 ≈ 1.149.
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        q.rayOrigins.push_back({x, ground + 6.0f, z});
        q.rayDirections.push_back({d[0] / length, d[1] / length, d[2] / length});
        // Even queries sit 1 above the ground, so the radius-2 ball crosses it. Odd ones sit 4
        // above, about 2 clear, so hit_share should come out near one half.
        q.ballPlaces.push_back({x, ground + (i % 2 == 0 ? 1.0f : 4.0f), z});
    }
    return q;
}

const Mesh& TheTerrain() {
    // Built once on first use and kept for the whole run. Bullet and ODE keep pointers into these
    // arrays, so the arrays must outlive the peers' shapes.
    static const Mesh mesh = Terrain();
    return mesh;
}
const Mesh& TheBall() {
    static const Mesh mesh = Ball();
    return mesh;
}
const Queries& TheQueries() {
    static const Queries queries = MakeQueries();
    return queries;
}

// glibc's count of bytes in allocated heap chunks. A difference of two readings gives what a build
// newly holds.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// ---------------------------------------------------------------- ours

std::unique_ptr<CollisionModel3D> BuildOurs(const Mesh& mesh) {
    // The model is given its triangle count, then each triangle by its three corner pointers, then
    // finalize. Every query here runs on a finalized model.
    std::unique_ptr<CollisionModel3D> model(newCollisionModel3D(false));
    model->setTriangleNumber(mesh.Triangles());
    for (int t = 0; t < mesh.Triangles(); ++t) model->addTriangle(mesh.Corner(t, 0), mesh.Corner(t, 1), mesh.Corner(t, 2));
    model->finalize();
    return model;
}

CollisionModel3D& OurTerrain() {
    // Built on first use, so the first timed iteration of a benchmark may include the build unless
    // an earlier benchmark already triggered it.
    static std::unique_ptr<CollisionModel3D> model = BuildOurs(TheTerrain());
    return *model;
}
CollisionModel3D& OurBall() {
    static std::unique_ptr<CollisionModel3D> model = BuildOurs(TheBall());
    return *model;
}

void Translation(const std::array<float, 3>& at, float m[16]) {
    // This is column-major, OpenGL style, with the translation in elements 12 to 14.
    const float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at[0], at[1], at[2], 1};
    std::copy_n(values, 16, m);
}

// ---------------------------------------------------------------- Bullet

struct BulletMesh {
    // The shape reads the array, so it is declared after the array and therefore destroyed first.
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

BulletMesh BuildBullet(const Mesh& mesh) {
    BulletMesh bullet;
    // Strides are three ints per triangle and three floats per vertex. The const_cast only
    // satisfies the constructor's non-const pointers, and the Mesh keeps ownership of the data.
    bullet.array = std::make_unique<btTriangleIndexVertexArray>(
        mesh.Triangles(), const_cast<int*>(mesh.indices.data()), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh.vertices.size() / 3), const_cast<float*>(mesh.vertices.data()),
        3 * static_cast<int>(sizeof(float)));
    // The two flags ask Bullet for quantized bounding-box compression and for the hierarchy to be
    // built now, inside the build benchmark.
    bullet.shape = std::make_unique<btBvhTriangleMeshShape>(bullet.array.get(), true, true);
    return bullet;
}

BulletMesh& BulletTerrain() {
    static BulletMesh mesh = BuildBullet(TheTerrain());
    return mesh;
}
BulletMesh& BulletBall() {
    static BulletMesh mesh = BuildBullet(TheBall());
    return mesh;
}

Vec ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Every triangle in the sphere's box, tested exactly.
struct BulletSphere : btTriangleCallback {
    Vec centre;
    // Kept squared so the test compares squared distances and takes no square root.
    double radius2 = 0;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        const Vec p = collision::ClosestPointOnTriangle(centre, ToVec(t[0]), ToVec(t[1]), ToVec(t[2]));
        const Vec d = p - centre;
        // Once set, hit stays true; Bullet still walks the remaining triangles in the box, since
        // this callback cannot stop it.
        if (collision::Dot(d, d) <= radius2) hit = true;
    }
};

struct BulletRay : btTriangleRaycastCallback {
    bool closest;
    bool hit = false;
    BulletRay(const btVector3& from, const btVector3& to, bool nearest)
        : btTriangleRaycastCallback(from, to), closest(nearest) {}
    btScalar reportHit(const btVector3&, btScalar fraction, int, int) override {
        hit = true;
        // Returning the fraction shortens the ray to this hit, so only nearer triangles are
        // reported afterwards and the last report is the closest.
        return closest ? fraction : 0.0f;  // 0 ends the search where the peer allows it
    }
};

// Model against model on Bullet's hierarchies: the terrain's triangles in the ball's box, each
// against the ball's triangles in its own box, with our exact triangle test.
struct BulletPairInner : btTriangleCallback {
    // Points at the outer callback's three terrain corners, which live on its stack for the
    // duration of the inner walk.
    const Vec* outer = nullptr;
    // The ball's mesh lies around its own origin; adding the offset places its corners at the
    // query point.
    Vec offset;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        // Skips the exact test once a hit is found; the hierarchy walk itself goes on.
        if (hit) return;
        const Vec inner[3] = {ToVec(t[0]) + offset, ToVec(t[1]) + offset, ToVec(t[2]) + offset};
        Vec point;
        if (collision::TrianglesIntersect(outer, inner, point)) hit = true;
    }
};
struct BulletPairOuter : btTriangleCallback {
    btBvhTriangleMeshShape* ball = nullptr;
    Vec offset;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        if (hit) return;
        const Vec outer[3] = {ToVec(t[0]), ToVec(t[1]), ToVec(t[2])};
        // The terrain triangle's bounding box, shifted back by the offset, becomes a box in the
        // ball's own frame, so the ball's hierarchy is searched without being moved.
        btVector3 low = t[0], high = t[0];
        for (int k = 1; k < 3; ++k) {
            low.setMin(t[k]);
            high.setMax(t[k]);
        }
        const btVector3 shift(static_cast<btScalar>(offset.x), static_cast<btScalar>(offset.y),
                              static_cast<btScalar>(offset.z));
        BulletPairInner inner;
        inner.outer = outer;
        inner.offset = offset;
        ball->processAllTriangles(&inner, low - shift, high - shift);
        // Copies the inner result; the early return above keeps a found hit from being tested
        // again.
        hit = inner.hit;
    }
};

// ---------------------------------------------------------------- ODE

struct OdeMesh {
    dTriMeshDataID data = nullptr;
    dGeomID geom = nullptr;
    ~OdeMesh() {
        // The geometry refers to its data, so the geometry is destroyed first.
        if (geom != nullptr) dGeomDestroy(geom);
        if (data != nullptr) dGeomTriMeshDataDestroy(data);
    }
};

std::unique_ptr<OdeMesh> BuildOde(const Mesh& mesh) {
    auto ode = std::make_unique<OdeMesh>();
    ode->data = dGeomTriMeshDataCreate();
    // ODE keeps referring to the caller's float and int arrays. The count passed is the number of
    // indices, not triangles, with a stride of three ints per triangle.
    dGeomTriMeshDataBuildSingle(ode->data, mesh.vertices.data(), 3 * sizeof(float),
                                static_cast<int>(mesh.vertices.size() / 3), mesh.indices.data(),
                                static_cast<int>(mesh.indices.size()), 3 * sizeof(int));
    dGeomTriMeshDataPreprocess2(ode->data, (1U << dTRIDATAPREPROCESS_BUILD_CONCAVE_EDGES), nullptr);
    // This creates a standalone geometry in no space, with no callbacks.
    ode->geom = dCreateTriMesh(nullptr, ode->data, nullptr, nullptr, nullptr);
    return ode;
}

OdeMesh& OdeTerrain() {
    static std::unique_ptr<OdeMesh> mesh = BuildOde(TheTerrain());
    return *mesh;
}
OdeMesh& OdeBall() {
    static std::unique_ptr<OdeMesh> mesh = BuildOde(TheBall());
    return *mesh;
}

// ---------------------------------------------------------------- queries

enum Impl { Ours, Bullet, Ode };

void BM_SphereHit(benchmark::State& state, Impl impl, bool touching) {
    const Queries& q = TheQueries();
    const auto& centres = touching ? q.hitCentres : q.missCentres;
    // ODE's sphere geometry is created once, outside the timed loop, and only moved in each
    // iteration.
    dGeomID sphere = impl == Ode ? dCreateSphere(nullptr, kSphereRadius) : nullptr;
    dContactGeom contact;
    int i = 0, hits = 0;
    for (auto _ : state) {
        // The index cycles through the 1,024 queries; iteration 1,030 uses query 6.
        const auto& c = centres[static_cast<std::size_t>(i++ % kQueries)];
        bool hit = false;
        if (impl == Ours) {
            hit = OurTerrain().sphereCollision(c.data(), kSphereRadius);
        } else if (impl == Bullet) {
            BulletSphere callback;
            callback.centre = {c[0], c[1], c[2]};
            callback.radius2 = double(kSphereRadius) * kSphereRadius;
            const btVector3 centre(c[0], c[1], c[2]), reach(kSphereRadius, kSphereRadius, kSphereRadius);
            BulletTerrain().shape->processAllTriangles(&callback, centre - reach, centre + reach);
            hit = callback.hit;
        } else {
            dGeomSetPosition(sphere, c[0], c[1], c[2]);
            // One contact is enough to know there was a hit; dCollide returns how many it wrote.
            hit = dCollide(OdeTerrain().geom, sphere, 1, &contact, sizeof contact) > 0;
        }
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    if (sphere != nullptr) dGeomDestroy(sphere);
    // The share of iterations that hit, as a check that each implementation answers like the
    // others: near 1 for touching centres and near 0 for missing ones.
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}

void BM_Ray(benchmark::State& state, Impl impl, bool closest) {
    const Queries& q = TheQueries();
    dGeomID ray = impl == Ode ? dCreateRay(nullptr, kRayLength) : nullptr;
    if (ray != nullptr) {
        // Any-hit mode stops at the first contact, while closest mode asks for the nearest one.
        // With backface culling off, a triangle counts from either side.
        dGeomRaySetFirstContact(ray, closest ? 0 : 1);
        dGeomRaySetClosestHit(ray, closest ? 1 : 0);
        dGeomRaySetBackfaceCull(ray, 0);
    }
    dContactGeom contact;
    int i = 0, hits = 0;
    for (auto _ : state) {
        const std::size_t k = static_cast<std::size_t>(i++ % kQueries);
        const auto& o = q.rayOrigins[k];
        const auto& d = q.rayDirections[k];
        bool hit = false;
        if (impl == Ours) {
            // The arguments after the closest flag are 0 and kRayLength, which the other branches
            // match with a 12-unit segment from the origin.
            hit = OurTerrain().rayCollision(o.data(), d.data(), closest, 0.0f, kRayLength);
        } else if (impl == Bullet) {
            const btVector3 from(o[0], o[1], o[2]);
            // Because d is a unit vector, the end point lies exactly kRayLength from the origin.
            const btVector3 to = from + btVector3(d[0], d[1], d[2]) * kRayLength;
            BulletRay callback(from, to, closest);
            BulletTerrain().shape->performRaycast(&callback, from, to);
            hit = callback.hit;
        } else {
            // Only origin and direction change per query; the ray's length of 12 was fixed when it
            // was created.
            dGeomRaySet(ray, o[0], o[1], o[2], d[0], d[1], d[2]);
            hit = dCollide(OdeTerrain().geom, ray, 1, &contact, sizeof contact) > 0;
        }
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    if (ray != nullptr) dGeomDestroy(ray);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}

void BM_ModelModel(benchmark::State& state, Impl impl) {
    const Queries& q = TheQueries();
    dContactGeom contact;
    int i = 0, hits = 0;
    for (auto _ : state) {
        const auto& at = q.ballPlaces[static_cast<std::size_t>(i++ % kQueries)];
        bool hit = false;
        if (impl == Ours) {
            float m[16];
            Translation(at, m);
            // The terrain keeps its identity placement, and the shared ball model is moved anew by
            // each iteration.
            OurBall().setTransform(m);
            hit = OurTerrain().collision(&OurBall());
        } else if (impl == Bullet) {
            BulletPairOuter callback;
            callback.ball = BulletBall().shape.get();
            callback.offset = {at[0], at[1], at[2]};
            btVector3 low, high;
            btTransform place;
            place.setIdentity();
            place.setOrigin(btVector3(at[0], at[1], at[2]));
            // The ball's bounding box at the query place selects the terrain triangles to hand to
            // the outer callback.
            BulletBall().shape->getAabb(place, low, high);
            BulletTerrain().shape->processAllTriangles(&callback, low, high);
            hit = callback.hit;
        } else {
            dGeomSetPosition(OdeBall().geom, at[0], at[1], at[2]);
            hit = dCollide(OdeTerrain().geom, OdeBall().geom, 1, &contact, sizeof contact) > 0;
        }
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}

// Ours only: two models of `state.range(0)` copies of one triangle each, their boxes on top of
// each other but the triangles apart, so that every pair would have to be tried.
void BM_ModelModelRepeated(benchmark::State& state) {
    // 1,024 or 4,096 copies, from the benchmark's Arg values.
    const int copies = static_cast<int>(state.range(0));
    std::unique_ptr<CollisionModel3D> mine(newCollisionModel3D(false)), theirs(newCollisionModel3D(false));
    for (int i = 0; i < copies; ++i) {
        // Mine lies in the plane z = y inside the unit box; theirs lies at z = 0 with y of at
        // least 0.9. The boxes overlap, but mine would need y = 0 to reach z = 0, so the triangles
        // never touch.
        mine->addTriangle(0, 0, 0, 1, 0, 0, 0, 1, 1);
        theirs->addTriangle(1, 1, 0, 1, 0.9f, 0, 0.9f, 1, 0);
    }
    mine->finalize();
    theirs->finalize();
    for (auto _ : state) {
        const bool hit = mine->collision(theirs.get());
        benchmark::DoNotOptimize(hit);
    }
}

void BM_Build(benchmark::State& state, Impl impl) {
    const Mesh& mesh = TheTerrain();
    // These are the caller's arrays: 25,326 x 12 + 150,000 x 4 = 903,912 bytes, about 18 bytes per
    // triangle.
    const double indexedBytes = static_cast<double>(mesh.vertices.size() * sizeof(float) +
                                                    mesh.indices.size() * sizeof(int));
    double bytes = 0;
    for (auto _ : state) {
        // Heap in use before this iteration's build; the differences below are read while the
        // built structure is still alive.
        const std::size_t before = HeapInUse();
        if (impl == Ours) {
            std::unique_ptr<CollisionModel3D> model = BuildOurs(mesh);
            // Ours keeps its own copy of the triangles; the caller's mesh can go.
            bytes = static_cast<double>(model->MemoryBytes());
            benchmark::DoNotOptimize(model.get());
        } else if (impl == Bullet) {
            BulletMesh bullet = BuildBullet(mesh);
            // Bullet keeps referring to the caller's vertices and indices: they count too.
            bytes = static_cast<double>(HeapInUse() - before) + indexedBytes;
            benchmark::DoNotOptimize(bullet.shape.get());
        } else {
            std::unique_ptr<OdeMesh> ode = BuildOde(mesh);
            // The first query builds ODE's tree; it belongs to the build.
            dGeomID sphere = dCreateSphere(nullptr, 0.1f);
            dContactGeom contact;
            dCollide(ode->geom, sphere, 1, &contact, sizeof contact);
            dGeomDestroy(sphere);
            bytes = static_cast<double>(HeapInUse() - before) + indexedBytes;
            benchmark::DoNotOptimize(ode->geom);
        }
    }
    // Only the last iteration's bytes are reported, divided by the terrain's 50,000 triangles.
    state.counters["bytes_per_triangle"] = bytes / mesh.Triangles();
}

// ---------------------------------------------------------------- the game's step

// A level loaded as the game loads it, its collision models built, the mosquito flying at 8
// units per second on a wandering course at 60 frames per second.
class StepBench {
public:
    explicit StepBench(const std::string& levelFile) {
        // The steps run in this order: camera bound, level file read, every record turned into an
        // object, and then the collision world built over those objects.
        level.Reset(&camera);
        level.LoadFile(levelFile, ListKind::Level);
        for (ModelInfo& record : level.levelRecords) level.CreateObject(record);
        world.Build(level, &camera);
    }
    void Frame() {
        // The level must contain a player object; the reference level's first record is the
        // ISPLAYER mosquito.
        SceneObject& player = *level.playerObjects.front();
        // 0.7 radians per second at 1/60 s per frame turns about 0.0117 per frame, a full circle
        // in about 9 seconds.
        heading += 0.7f * kFrameSeconds;
        // Horizontal speed is always kSpeed, since sin² + cos² = 1. The vertical speed wavers
        // between -2 and 2 at 2.3 times the turning rate.
        const Vector3 velocity(std::sin(heading) * kSpeed, std::sin(heading * 2.3f) * 2.0f, std::cos(heading) * kSpeed);
        // The old position is recorded before the move, so the two together describe this frame's
        // motion.
        player.previousPosition = player.position;
        player.position = player.position + velocity * kFrameSeconds;
        // The camera follows the player so the step sees the player and camera in agreement.
        camera.SetPosition(player.position);
        world.Step();
    }
    int Objects() const { return static_cast<int>(level.allObjects.size()); }

private:
    static constexpr float kSpeed = 8.0f;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    Camera camera;
    LevelLoader level;
    CollisionWorld world;
    float heading = 0.0f;
};

// main sets this before any benchmark runs and removes it after all have finished.
std::filesystem::path scratch;

void BM_CollisionStep(benchmark::State& state, const std::string& levelFile) {
    // The level is loaded and the world built outside the timed loop, so only the per-frame step
    // is timed.
    StepBench bench(levelFile);
    for (auto _ : state) bench.Frame();
    state.counters["objects"] = bench.Objects();
}

}  // namespace

// BM_SphereHit serves both the hit and the miss registrations, told apart by touching and by the
// names set here.
BENCHMARK_CAPTURE(BM_SphereHit, Ours, Ours, true)->Name("BM_SphereHit/Ours");
BENCHMARK_CAPTURE(BM_SphereHit, Bullet, Bullet, true)->Name("BM_SphereHit/Bullet");
BENCHMARK_CAPTURE(BM_SphereHit, Ode, Ode, true)->Name("BM_SphereHit/Ode");
BENCHMARK_CAPTURE(BM_SphereHit, Ours, Ours, false)->Name("BM_SphereMiss/Ours");
BENCHMARK_CAPTURE(BM_SphereHit, Bullet, Bullet, false)->Name("BM_SphereMiss/Bullet");
BENCHMARK_CAPTURE(BM_SphereHit, Ode, Ode, false)->Name("BM_SphereMiss/Ode");
BENCHMARK_CAPTURE(BM_Ray, Ours, Ours, false)->Name("BM_RayAny/Ours");
BENCHMARK_CAPTURE(BM_Ray, Bullet, Bullet, false)->Name("BM_RayAny/Bullet");
BENCHMARK_CAPTURE(BM_Ray, Ode, Ode, false)->Name("BM_RayAny/Ode");
BENCHMARK_CAPTURE(BM_Ray, Ours, Ours, true)->Name("BM_RayClosest/Ours");
BENCHMARK_CAPTURE(BM_Ray, Bullet, Bullet, true)->Name("BM_RayClosest/Bullet");
BENCHMARK_CAPTURE(BM_Ray, Ode, Ode, true)->Name("BM_RayClosest/Ode");
BENCHMARK_CAPTURE(BM_ModelModel, Ours, Ours)->Name("BM_ModelModel/Ours");
BENCHMARK_CAPTURE(BM_ModelModel, Bullet, Bullet)->Name("BM_ModelModel/Bullet");
BENCHMARK_CAPTURE(BM_ModelModel, Ode, Ode)->Name("BM_ModelModel/Ode");
// Microseconds suit the repeated-triangle cases.
BENCHMARK(BM_ModelModelRepeated)->Name("BM_ModelModelRepeated/Ours")->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Build, Ours, Ours)->Name("BM_Build/Ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, Bullet, Bullet)->Name("BM_Build/Bullet")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, Ode, Ode)->Name("BM_Build/Ode")->Unit(benchmark::kMillisecond);
// Level paths are relative; they resolve inside the scratch copy because main changes into it
// first.
BENCHMARK_CAPTURE(BM_CollisionStep, LivingRoom, std::string("Data/Level/livingroom.txt"))
    ->Name("BM_CollisionStep/LivingRoom")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CollisionStep, ReferenceLevel, std::string("Data/Level/reference.txt"))
    ->Name("BM_CollisionStep/ReferenceLevel")
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The levels' textures need a GL context, so a small 64 x 64 window is created before any
    // level loads.
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("Zumbrel collision bench");
    if (glewInit() != GLEW_OK) return EXIT_FAILURE;
    // ODE is initialised before any ODE geometry is built.
    dInitODE2(0);
    // The levels load from a scratch copy of the built Data/ tree (models write their logs).
    scratch = std::filesystem::temp_directory_path() / ("zumbrel-collision-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::filesystem::copy(std::filesystem::path(ZUMBREL_BUILD_DIR) / "Data", scratch / "Data",
                          std::filesystem::copy_options::recursive);
    // The reference level is generated into the scratch copy, where
    // BM_CollisionStep/ReferenceLevel expects it.
    std::ofstream(scratch / "Data/Level/reference.txt") << reference::ReferenceLevelText();
    std::filesystem::current_path(scratch);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dCloseODE();
    // The process leaves the scratch directory before removing it.
    std::filesystem::current_path("/");
    std::filesystem::remove_all(scratch);
    return 0;
}
