// Building and posing the indexed mesh of an MD2 model.
#include "assets/MD2Mesh.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "assets/Avx2Clone.h"
#include "assets/MD2Normals.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The key frames are kept in mesh order unless that takes more than three times the memory of
// the decoded frames (24 bytes per mesh vertex against 16 per MD2 vertex): a model of nothing
// but seams could otherwise turn a small file into a huge allocation.
constexpr std::size_t kMaxMeshVerticesPerVertex = 2;

std::uint32_t FloatBits(float value) {
    value += 0.0f;  // -0 and +0 compare equal, so they must hash equal too
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t HashCorner(std::uint32_t vertex, std::uint32_t uBits, std::uint32_t wBits) {
    std::uint64_t h = (static_cast<std::uint64_t>(uBits) << 32) | wBits;
    h ^= static_cast<std::uint64_t>(vertex) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}
}  // namespace

namespace {
// Mesh vertices that are not the first made from their MD2 vertex (seams), found by a hash of
// the vertex and the exact bits of its texture coordinate. Open addressing, at most half full.
class SeamTable {
public:
    // `matches(index)` tells whether mesh vertex `index` is the one sought.
    template <typename Matches>
    std::int32_t Find(std::uint64_t hash, Matches matches) const {
        if (slots.empty()) return -1;
        for (std::size_t slot = hash & mask; slots[slot] >= 0; slot = (slot + 1) & mask)
            if (matches(slots[slot])) return slots[slot];
        return -1;
    }

    template <typename HashOf>
    void Insert(std::uint64_t hash, std::int32_t index, HashOf hashOf) {
        if (2 * (count + 1) > slots.size()) Grow(hashOf);
        std::size_t slot = hash & mask;
        while (slots[slot] >= 0) slot = (slot + 1) & mask;
        slots[slot] = index;
        ++count;
    }

private:
    template <typename HashOf>
    void Grow(HashOf hashOf) {
        std::vector<std::int32_t> old = std::move(slots);
        slots.assign(old.empty() ? 64 : old.size() * 2, -1);
        mask = slots.size() - 1;
        for (std::int32_t index : old) {
            if (index < 0) continue;
            std::size_t slot = hashOf(index) & mask;
            while (slots[slot] >= 0) slot = (slot + 1) & mask;
            slots[slot] = index;
        }
    }

    std::vector<std::int32_t> slots;
    std::size_t mask = 0;
    std::size_t count = 0;
};
}  // namespace

namespace {
bool IsPowerOfTwo(std::int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

// First mesh vertex made from an MD2 vertex, with the texture coordinate index it was made from:
// a corner naming the same index matches without looking at the coordinates.
struct FirstMeshVertex {
    std::int32_t index = -1;
    std::int32_t st = -1;
};

// The mesh being built. The mesh arrays are sized ahead for one mesh vertex per MD2 vertex and
// cut at the end, so that a new first vertex checks no capacity.
class MeshBuilder {
public:
    MeshBuilder(const MD2File& source, LoadArray<int>& sourceVertices, LoadArray<float>& texCoords)
        : sources(sourceVertices), coords(texCoords), firstOf(source.header.numVertices),
          coordinates(2 * source.texCoords.size()) {
        // Each texture coordinate divided once, not once per corner.
        const std::int32_t width = source.header.skinWidth;
        const std::int32_t height = source.header.skinHeight;
        const MD2TexCoord* st = source.texCoords.data();
        if (IsPowerOfTwo(width) && IsPowerOfTwo(height)) {
            // Multiplying by the reciprocal of a power of two is the division, exactly, and far
            // cheaper; skins nearly always have such sizes.
            const float inverseWidth = 1.0f / static_cast<float>(width);
            const float inverseHeight = 1.0f / static_cast<float>(height);
            for (std::size_t i = 0; i < source.texCoords.size(); ++i) {
                coordinates[2 * i] = static_cast<float>(st[i].s) * inverseWidth;
                coordinates[2 * i + 1] = static_cast<float>(st[i].t) * inverseHeight;
            }
        } else {
            for (std::size_t i = 0; i < source.texCoords.size(); ++i) {
                coordinates[2 * i] = static_cast<float>(st[i].s) / static_cast<float>(width);
                coordinates[2 * i + 1] = static_cast<float>(st[i].t) / static_cast<float>(height);
            }
        }
        Reserve(firstOf.size());
    }

    // Mesh vertex of every corner, triangle by triangle: the linear search's answers. A corner
    // mostly finds its MD2 vertex's first mesh vertex, or makes it: the arrays keep room for
    // every MD2 vertex's first mesh vertex, so that is written in place. Only a seam (another
    // coordinate on a vertex already made) goes out of line, and only a seam can grow and so
    // move the arrays. The count lives in a local, handed over around that call, so that the
    // loop keeps its pointers in registers.
    void Corners(const LoadArray<MD2Triangle>& triangles, std::uint32_t* cornerIndex) {
        FirstMeshVertex* first = firstOf.data();  // never reallocated
        const float* uw = coordinates.data();
        int* source = sources.data();
        float* coord = coords.data();
        std::int32_t made = 0;
        for (const MD2Triangle& triangle : triangles) {
            for (int corner = 0; corner < 3; ++corner) {
                const std::uint16_t vertex = triangle.vertex[corner];
                const std::int32_t st = triangle.st[corner];
                FirstMeshVertex& known = first[vertex];
                std::int32_t index = known.index;
                if (known.st != st) {
                    if (index < 0) {
                        index = made++;
                        known = {index, st};
                        source[index] = vertex;
                        std::memcpy(coord + 2 * index, uw + 2 * st, 2 * sizeof(float));
                    } else {
                        count = made;
                        index = Search(vertex, st);
                        made = count;
                        source = sources.data();
                        coord = coords.data();
                    }
                }
                cornerIndex[corner] = static_cast<std::uint32_t>(index);
            }
            cornerIndex += 3;
        }
        count = made;
        sources.resize(static_cast<std::size_t>(count));
        coords.resize(2 * static_cast<std::size_t>(count));
    }

private:
    std::int32_t Search(int vertex, int st);
    std::int32_t Add(int vertex, float u, float w);
    void Reserve(std::size_t vertices) {
        sources.resize(vertices);
        coords.resize(2 * vertices);
    }

    LoadArray<int>& sources;
    LoadArray<float>& coords;
    std::vector<FirstMeshVertex> firstOf;
    LoadArray<float> coordinates;  // u, w per texture coordinate index
    SeamTable seams;
    std::int32_t count = 0;  // mesh vertices made
    std::int32_t seamCount = 0;  // of them, not the first of their MD2 vertex
};

// Kept out of the corner loop, whose registers it would otherwise take.
#if defined(__GNUC__)
#define ZUMBREL_NOINLINE __attribute__((noinline))
#else
#define ZUMBREL_NOINLINE
#endif

// A corner whose MD2 vertex already has a first mesh vertex, made from another texture
// coordinate index: that vertex when the coordinates are equal by value, else a seam, found by
// its hash or added.
ZUMBREL_NOINLINE std::int32_t MeshBuilder::Search(int vertex, int st) {
    const float u = coordinates[2 * static_cast<std::size_t>(st)];
    const float w = coordinates[2 * static_cast<std::size_t>(st) + 1];
    const FirstMeshVertex& first = firstOf[static_cast<std::size_t>(vertex)];
    if (coords[2 * first.index] == u && coords[2 * first.index + 1] == w) return first.index;
    const std::uint64_t hash =
        HashCorner(static_cast<std::uint32_t>(vertex), FloatBits(u), FloatBits(w));
    std::int32_t found = seams.Find(hash, [&](std::int32_t candidate) {
        return sources[candidate] == vertex && coords[2 * candidate] == u &&
               coords[2 * candidate + 1] == w;
    });
    if (found < 0) {
        found = Add(vertex, u, w);
        seams.Insert(hash, found, [this](std::int32_t index) {
            return HashCorner(static_cast<std::uint32_t>(sources[index]),
                              FloatBits(coords[2 * index]), FloatBits(coords[2 * index + 1]));
        });
    }
    return found;
}

// A seam vertex. The arrays keep room for it and for every MD2 vertex not seen yet, doubling
// when they run short.
std::int32_t MeshBuilder::Add(int vertex, float u, float w) {
    const std::size_t index = static_cast<std::size_t>(count);
    // MD2 vertices without a mesh vertex yet.
    const std::size_t unseen = firstOf.size() - static_cast<std::size_t>(count - seamCount);
    if (index + 1 + unseen > sources.size())
        Reserve(std::max(2 * sources.size(), index + 1 + unseen));
    sources[index] = vertex;
    coords[2 * index] = u;
    coords[2 * index + 1] = w;
    ++count;
    ++seamCount;
    return static_cast<std::int32_t>(index);
}
}  // namespace

void MD2Mesh::Build(const MD2File& source, bool staticModel) {
    file = &source;
    isStatic = staticModel;
    sourceVertices.clear();
    positions.clear();
    texCoords.clear();
    normals.clear();
    indices.clear();

    // Equal to the linear search over all mesh vertices made so far: a corner becomes the mesh
    // vertex with its MD2 vertex and exactly its texture coordinate, or a new one at the end.
    indices.resize(source.triangles.size() * 3);
    {
        // The builder's tables are freed before the pose arrays are allocated, so that these
        // can reuse memory already in place instead of touching fresh pages.
        MeshBuilder builder(source, sourceVertices, texCoords);
        builder.Corners(source.triangles, indices.data());
    }

    positions.resize(sourceVertices.size() * 3);
    normals.resize(sourceVertices.size() * 3);
    BuildKeyFrames();
    poseA = poseB = -1;  // force the first pose
    SetPose(0, 0, 0.0, false);
    built = true;
}

namespace {
#if defined(__SSE2__)
// Four records (x, y, z, extra) stored as the twelve floats x, y, z of each.
void StorePackedXYZ(__m128 a, __m128 b, __m128 c, __m128 d, float* out) {
    const __m128 a2b0 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 2, 2));
    const __m128 c2d0 = _mm_shuffle_ps(c, d, _MM_SHUFFLE(0, 0, 2, 2));
    _mm_storeu_ps(out, _mm_shuffle_ps(a, a2b0, _MM_SHUFFLE(2, 0, 1, 0)));
    _mm_storeu_ps(out + 4, _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 2, 1)));
    _mm_storeu_ps(out + 8, _mm_shuffle_ps(c2d0, d, _MM_SHUFFLE(2, 1, 2, 0)));
}
#endif

// One key frame's positions and normals in mesh order. Four vertices a step are packed into
// three registers each; the rest are stored as whole 16-byte records, the fourth float landing
// on the next vertex's first one, which the next step overwrites; only the last vertex is
// copied field by field.
void CopyFrameInMeshOrder(const Vector3* frame, const LoadArray<int>& sourceVertices,
                          float* position, float* normal) {
    static_assert(sizeof(Vector3) == 4 * sizeof(float), "a vertex record is four floats");
    const std::size_t count = sourceVertices.size();
    if (count == 0) return;
    const int* source = sourceVertices.data();  // a local: the stores could alias the vector
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4, position += 12, normal += 12) {
        const Vector3* v[4] = {&frame[source[i]], &frame[source[i + 1]], &frame[source[i + 2]],
                               &frame[source[i + 3]]};
        StorePackedXYZ(_mm_loadu_ps(&v[0]->x), _mm_loadu_ps(&v[1]->x), _mm_loadu_ps(&v[2]->x),
                       _mm_loadu_ps(&v[3]->x), position);
        StorePackedXYZ(_mm_loadu_ps(&MD2Normal(v[0]->extra).x),
                       _mm_loadu_ps(&MD2Normal(v[1]->extra).x),
                       _mm_loadu_ps(&MD2Normal(v[2]->extra).x),
                       _mm_loadu_ps(&MD2Normal(v[3]->extra).x), normal);
    }
    if (i == count) return;
#endif
    for (; i + 1 < count; ++i, position += 3, normal += 3) {
        const Vector3& v = frame[source[i]];
        std::memcpy(position, &v, sizeof v);
        std::memcpy(normal, &MD2Normal(v.extra), sizeof v);
    }
    const Vector3& v = frame[source[count - 1]];
    const Vector3& n = MD2Normal(v.extra);
    std::memcpy(position, &v, 3 * sizeof(float));
    std::memcpy(normal, &n, 3 * sizeof(float));
}
}  // namespace

void MD2Mesh::BuildKeyFrames() {
    keyPositions.clear();
    keyNormals.clear();
    const std::size_t count = sourceVertices.size();
    // A model of one frame has nothing to mix; its pose is the mesh as built.
    if (file->header.numFrames < 2 ||
        count > kMaxMeshVerticesPerVertex * static_cast<std::size_t>(file->header.numVertices))
        return;
    const std::size_t frames = static_cast<std::size_t>(file->header.numFrames);
    keyPositions.resize(frames * count * 3);
    keyNormals.resize(frames * count * 3);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t offset = f * count * 3;
        CopyFrameInMeshOrder(file->Frame(static_cast<int>(f)), sourceVertices,
                             keyPositions.data() + offset, keyNormals.data() + offset);
    }
}

namespace {
// position = a × keep + b × take, and the same for the normals; each written once. Every result
// rounds as Blend's does, so all drawing paths see the same numbers.
ZUMBREL_AVX2_CLONE
void MixKeyFrames(const float* __restrict positionA, const float* __restrict positionB,
                  const float* __restrict normalA, const float* __restrict normalB, float keep,
                  float take, float* __restrict position, float* __restrict normal,
                  std::size_t count) {
    // Two loops rather than one: three streams each instead of six keeps the prefetch simple,
    // and measures faster.
    for (std::size_t k = 0; k < count; ++k)
        position[k] = positionA[k] * keep + positionB[k] * take;
    for (std::size_t k = 0; k < count; ++k) normal[k] = normalA[k] * keep + normalB[k] * take;
}

// The same pose read through each mesh vertex's MD2 vertex, for models without key frames in
// mesh order.
void MixMD2Frames(const Vector3* a, const Vector3* b, double blend,
                  const LoadArray<int>& sourceVertices, float* position, float* normal) {
    if (blend == 0.0) {
        // Frame a alone is a copy (x × 1 + y × 0 = x).
        CopyFrameInMeshOrder(a, sourceVertices, position, normal);
        return;
    }
    const std::size_t count = sourceVertices.size();
    for (std::size_t i = 0; i < count; ++i, position += 3, normal += 3) {
        const int s = sourceVertices[i];
        const Vector3 p = Blend(a[s], b[s], blend);
        const Vector3 n = Blend(MD2Normal(a[s].extra), MD2Normal(b[s].extra), blend);
        position[0] = p.x;
        position[1] = p.y;
        position[2] = p.z;
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
    }
}
}  // namespace

void MD2Mesh::SetPose(int frameA, int frameB, double blend, bool upload) {
    if (file == nullptr || file->header.numFrames < 1) return;
    const int last = file->header.numFrames - 1;
    frameA = std::clamp(frameA, 0, last);
    frameB = std::clamp(frameB, 0, last);
    if (frameA != poseA || frameB != poseB || blend != poseBlend) {
        poseA = frameA;
        poseB = frameB;
        poseBlend = blend;
        buffersHoldPose = false;
        if (keyPositions.empty()) {
            MixMD2Frames(file->Frame(frameA), file->Frame(frameB), blend, sourceVertices,
                         positions.data(), normals.data());
        } else {
            const std::size_t floats = positions.size();
            const std::size_t offsetA = static_cast<std::size_t>(frameA) * floats;
            const std::size_t offsetB = static_cast<std::size_t>(frameB) * floats;
            if (blend == 0.0) {
                // Frame a alone is a copy (x × 1 + y × 0 = x).
                std::copy_n(keyPositions.data() + offsetA, floats, positions.data());
                std::copy_n(keyNormals.data() + offsetA, floats, normals.data());
            } else {
                MixKeyFrames(keyPositions.data() + offsetA, keyPositions.data() + offsetB,
                             keyNormals.data() + offsetA, keyNormals.data() + offsetB,
                             static_cast<float>(1.0 - blend), static_cast<float>(blend),
                             positions.data(), normals.data(), floats);
            }
        }
    }
    if (upload && buffersCreated && !buffersHoldPose) Upload();
}
