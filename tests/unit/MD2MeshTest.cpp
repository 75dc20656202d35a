// SPDX-License-Identifier: GPL-3.0-or-later
// The indexed mesh: de-duplication must give exactly what a plain linear search gives, and
// poses mix two key frames.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "assets/AnimationState.h"
#include "assets/MD2Loader.h"
#include "assets/MD2Normals.h"
#include "support/MD2TestModels.h"

namespace {
// The straightforward reference: for each corner, search every mesh vertex made so far.
struct ReferenceMesh {
    std::vector<int> sources;
    std::vector<float> texCoords;
    std::vector<std::uint32_t> indices;
};

ReferenceMesh LinearSearchMesh(const MD2File& file) {
    ReferenceMesh mesh;
    for (const MD2Triangle& triangle : file.triangles) {
        for (int corner = 0; corner < 3; ++corner) {
            const int v = triangle.vertex[corner];
            const MD2TexCoord& st = file.texCoords[triangle.st[corner]];
            const float u = static_cast<float>(st.s) / static_cast<float>(file.header.skinWidth);
            const float w = static_cast<float>(st.t) / static_cast<float>(file.header.skinHeight);
            std::size_t found = mesh.sources.size();
            for (std::size_t i = 0; i < mesh.sources.size(); ++i) {
                if (mesh.sources[i] == v && mesh.texCoords[2 * i] == u &&
                    mesh.texCoords[2 * i + 1] == w) {
                    found = i;
                    break;
                }
            }
            if (found == mesh.sources.size()) {
                mesh.sources.push_back(v);
                mesh.texCoords.push_back(u);
                mesh.texCoords.push_back(w);
            }
            mesh.indices.push_back(static_cast<std::uint32_t>(found));
        }
    }
    return mesh;
}

// Random triangles over few vertices and texture coordinates (s and t drawn from `values`), some
// coordinates repeated under other indices, so that many corners share mesh vertices and many
// do not.
MD2Description RandomModel(unsigned seed, int vertices, int triangles, int skinWidth = 100,
                           int skinHeight = 37,
                           const std::vector<std::int16_t>& values = {0, 1, 2, 3, 4, 5}) {
    std::mt19937 random(seed);
    MD2Description model;
    // By default not powers of two: u and w are inexact fractions.
    model.skinWidth = skinWidth;
    model.skinHeight = skinHeight;
    for (int i = 0; i < 40; ++i) {
        if (i % 4 == 3) {  // surely a repeat, whatever the values
            model.texCoords.push_back(model.texCoords[static_cast<std::size_t>(i / 2)]);
            continue;
        }
        const std::int16_t s = values[random() % values.size()];
        model.texCoords.push_back({s, values[random() % values.size()]});
    }
    for (int i = 0; i < triangles; ++i) {
        MD2Triangle triangle;
        for (int corner = 0; corner < 3; ++corner) {
            triangle.vertex[corner] = static_cast<std::uint16_t>(random() % vertices);
            triangle.st[corner] = static_cast<std::uint16_t>(random() % 40);
        }
        model.triangles.push_back(triangle);
    }
    MD2Description::Frame frame;
    frame.name = "base001";
    for (int v = 0; v < vertices; ++v) {
        frame.vertices.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                  static_cast<std::uint8_t>(random()),
                                  static_cast<std::uint8_t>(random() % 162)});
    }
    model.frames.push_back(frame);
    return model;
}

void LoadInto(MD2Loader& model, const MD2Description& description) {
    const std::string bytes = WriteMD2(description);
    std::string error;
    model.SetDrawMode(1);
    ASSERT_TRUE(model.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size(), error))
        << error;
}
}  // namespace

TEST(MD2Mesh, DeduplicationEqualsTheLinearSearch) {
    struct Case {
        unsigned seed;
        int skinWidth;
        int skinHeight;
        std::vector<std::int16_t> values = {0, 1, 2, 3, 4, 5};
    };
    // The ends of the 16-bit range, and values equal in their low or high byte.
    const std::vector<std::int16_t> extremes = {-32768, -32767, -256, -1, 0,
                                                1,      255,    256,  32766, 32767};
    // Two skins of other sizes, powers of two (exact fractions), and the extremes over small
    // and large skins.
    for (const Case& c : {Case{1, 100, 37}, Case{2, 100, 37}, Case{3, 256, 64}, Case{4, 1, 2048},
                          Case{5, 3, 32767, extremes}, Case{6, 32767, 1, extremes}}) {
        const unsigned seed = c.seed;
        MD2Loader model;
        const MD2Description description =
            RandomModel(seed, 30, 700, c.skinWidth, c.skinHeight, c.values);
        // Some coordinates repeat under other indices: those corners must merge too.
        std::set<std::pair<int, int>> distinct;
        for (const MD2TexCoord& st : description.texCoords) distinct.insert({st.s, st.t});
        ASSERT_LT(distinct.size(), description.texCoords.size());
        LoadInto(model, description);
        const MD2Mesh& mesh = model.Mesh();
        const ReferenceMesh reference = LinearSearchMesh(model.File());
        ASSERT_GT(reference.sources.size(), 100u);
        ASSERT_LT(reference.sources.size(), reference.indices.size() / 2);
        EXPECT_EQ(mesh.sourceVertices, reference.sources) << seed;
        EXPECT_EQ(mesh.texCoords, reference.texCoords) << seed;
        EXPECT_EQ(mesh.indices, reference.indices) << seed;
        EXPECT_EQ(mesh.VertexCount() * 3, static_cast<int>(mesh.positions.size()));
        // Positions and normals start at frame 0.
        const Vector3* frame = model.Frame(0);
        for (int i = 0; i < mesh.VertexCount(); ++i) {
            const Vector3& v = frame[mesh.sourceVertices[static_cast<std::size_t>(i)]];
            EXPECT_EQ(mesh.positions[3 * i + 1], v.y);
            EXPECT_EQ(mesh.normals[3 * i + 2], MD2Normal(v.extra).z);
        }
    }
}

TEST(MD2Mesh, SharesAVertexOnlyWithTheSameTextureCoordinate) {
    // The square's two triangles share vertices 0 and 2 with the same coordinates.
    MD2Loader shared;
    LoadInto(shared, md2test::Square({"a001"}));
    EXPECT_EQ(shared.Mesh().VertexCount(), 4);
    EXPECT_EQ(shared.Mesh().indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(shared.Mesh().sourceVertices, (std::vector<int>{0, 3, 2, 1}));

    // Give the second triangle's corner on vertex 2 a coordinate of its own.
    MD2Description split = md2test::Square({"a001"});
    split.texCoords.push_back({32, 32});
    split.triangles[1].st[1] = 4;
    MD2Loader separate;
    LoadInto(separate, split);
    EXPECT_EQ(separate.Mesh().VertexCount(), 5);
    EXPECT_EQ(separate.Mesh().indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 3, 4}));
    EXPECT_EQ(separate.Mesh().sourceVertices, (std::vector<int>{0, 3, 2, 2, 1}));
    EXPECT_FLOAT_EQ(separate.Mesh().texCoords[6], 0.5f);
}

TEST(MD2Mesh, PosesMixTwoFramesWithoutRenormalisingNormals) {
    MD2Description description = md2test::Square({"a001", "a002", "a003"}, 2.0f);
    description.frames[1].vertices[0][3] = static_cast<std::uint8_t>(md2test::NearestNormal(0, 1, 0));
    MD2Loader model;
    LoadInto(model, description);
    MD2Mesh& mesh = model.Mesh();

    mesh.SetPose(0, 1, 0.25, false);
    // Mesh vertex 0 is MD2 vertex 0: MD2 y is -1 at frame 0 and +1 at frame 1.
    EXPECT_FLOAT_EQ(mesh.positions[1], -1.0f * 0.75f + 1.0f * 0.25f);
    const Vector3 a = MD2Normal(model.Frame(0)[0].extra);
    const Vector3 b = MD2Normal(model.Frame(1)[0].extra);
    const Vector3 mixed = a * 0.75f + b * 0.25f;
    EXPECT_FLOAT_EQ(mesh.normals[0], mixed.x);
    EXPECT_FLOAT_EQ(mesh.normals[1], mixed.y);
    EXPECT_LT(mixed.Length(), 0.99f);

    mesh.SetPose(2, 99, 0.0, false);  // a frame past the model is clamped to the last
    EXPECT_FLOAT_EQ(mesh.positions[1], 3.0f);
    mesh.SetPose(2, 99, 1.0, false);
    EXPECT_FLOAT_EQ(mesh.positions[1], 3.0f);
    mesh.SetPose(-4, 0, 0.0, false);
    EXPECT_FLOAT_EQ(mesh.positions[1], -1.0f);
}

// Every pose equals the per-vertex mix of the drawing paths bit for bit, whether the key frames
// are kept in mesh order (few seams) or the model is posed from its MD2 vertices (all seams).
TEST(MD2Mesh, PosesEqualTheMixOfEachMeshVertexWithAndWithoutKeyFramesInMeshOrder) {
    struct Case {
        int vertices;
        int triangles;
        bool keyFramesInMeshOrder;
    };
    for (const Case& c : {Case{600, 150, true}, Case{30, 700, false}}) {
        MD2Description description = RandomModel(7, c.vertices, c.triangles);
        {
            MD2Loader single;  // one frame: nothing to mix, nothing kept
            LoadInto(single, description);
            EXPECT_EQ(single.Mesh().KeyFrameBytes(), 0u);
        }
        std::mt19937 random(11);
        for (const char* name : {"base002", "base003"}) {
            MD2Description::Frame frame = description.frames[0];
            frame.name = name;
            frame.translate[1] = 0.5f;
            for (auto& vertex : frame.vertices)
                for (int k = 0; k < 4; ++k)
                    vertex[k] = static_cast<std::uint8_t>(k < 3 ? random() : random() % 162);
            description.frames.push_back(frame);
        }
        MD2Loader model;
        LoadInto(model, description);
        MD2Mesh& mesh = model.Mesh();
        EXPECT_EQ(mesh.KeyFrameBytes() > 0, c.keyFramesInMeshOrder) << c.vertices;

        for (const AnimationPose pose : {AnimationPose{1, 2, 0.3}, AnimationPose{2, 0, 0.0},
                                         AnimationPose{0, 1, 1.0}, AnimationPose{1, 2, 0.3}}) {
            mesh.SetPose(pose.from, pose.to, pose.blend, false);
            int wrong = 0;
            for (int i = 0; i < mesh.VertexCount(); ++i) {
                const Vector3& a = model.Frame(pose.from)[mesh.sourceVertices[i]];
                const Vector3& b = model.Frame(pose.to)[mesh.sourceVertices[i]];
                const Vector3 p = Blend(a, b, pose.blend);
                const Vector3 n = Blend(MD2Normal(a.extra), MD2Normal(b.extra), pose.blend);
                const float* position = &mesh.positions[3 * i];
                const float* normal = &mesh.normals[3 * i];
                if (position[0] != p.x || position[1] != p.y || position[2] != p.z ||
                    normal[0] != n.x || normal[1] != n.y || normal[2] != n.z)
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0) << c.vertices << " vertices, frames " << pose.from << "-"
                                << pose.to << " at " << pose.blend;
        }
    }
}
