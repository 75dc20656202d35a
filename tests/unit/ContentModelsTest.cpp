// SPDX-License-Identifier: GPL-3.0-or-later
// The generated MD2 models. Each file is checked with a reader of its own, as strict as other
// MD2 tools are (limits, offsets, indices, frame names, glCommands), then loaded with the
// game's loader: the animation sets the game plays exist and differ, the size suits the
// model's role on the one scale of the game, and the triangles face the way their normals do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ContentTree.h"
#include "assets/MD2Loader.h"
#include "assets/MD2Normals.h"

namespace {

class ContentModels : public ContentTree {
protected:
    // The model as the game loads it (draw mode 0 needs no GL context).
    static std::unique_ptr<MD2Loader> Load(const std::string& path) {
        auto model = std::make_unique<MD2Loader>();
        model->SetDrawMode(0);
        EXPECT_TRUE(model->Load(path, false)) << path;
        model->ComputeBoundingBoxes(false);
        return model;
    }
    static float Extent(const BoundingBox& box, int axis) { return box.max[axis] - box.min[axis]; }
};

std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int32_t>(v);
}
int Uint16At(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1]) << 8;
}
float FloatAt(const std::string& bytes, std::size_t offset) {
    std::int32_t bits = Int32At(bytes, offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Checks one MD2 file as a strict outside reader would; returns what is wrong, or "".
std::string CheckMD2(const std::string& bytes) {
    if (bytes.size() < 68) return "shorter than a header";
    int h[17];
    for (int i = 0; i < 17; ++i) h[i] = Int32At(bytes, 4 * i);
    enum { kIdent, kVersion, kSkinW, kSkinH, kFrameSize, kSkins, kVerts, kST, kTris, kGl, kFrames,
           kOfsSkins, kOfsST, kOfsTris, kOfsFrames, kOfsGl, kOfsEnd };
    if (h[kIdent] != 0x32504449 || h[kVersion] != 8) return "not IDP2 version 8";
    if (h[kSkinW] <= 0 || h[kSkinH] <= 0) return "no skin size";
    if (h[kVerts] < 3 || h[kVerts] > 2048) return "vertex count " + std::to_string(h[kVerts]);
    if (h[kTris] < 1 || h[kTris] > 4096) return "triangle count " + std::to_string(h[kTris]);
    if (h[kFrames] < 1 || h[kFrames] > 200) return "frame count " + std::to_string(h[kFrames]);
    if (h[kSkins] < 0 || h[kSkins] > 32 || h[kST] < 1) return "skin or texture coordinate count";
    if (h[kFrameSize] != 40 + 4 * h[kVerts]) return "frame size";
    if (h[kOfsEnd] != static_cast<int>(bytes.size())) return "end offset is not the file size";
    struct Block {
        int offset;
        long long size;
    } blocks[] = {{h[kOfsSkins], 64LL * h[kSkins]},          {h[kOfsST], 4LL * h[kST]},
                  {h[kOfsTris], 12LL * h[kTris]},            {h[kOfsFrames], 1LL * h[kFrameSize] * h[kFrames]},
                  {h[kOfsGl], 4LL * h[kGl]}};
    for (const Block& block : blocks)
        if (block.offset < 68 || block.offset + block.size > h[kOfsEnd]) return "a block lies outside the file";
    for (int t = 0; t < h[kTris]; ++t) {
        std::size_t at = h[kOfsTris] + 12 * t;
        for (int k = 0; k < 3; ++k) {
            if (Uint16At(bytes, at + 2 * k) >= h[kVerts]) return "triangle vertex index";
            if (Uint16At(bytes, at + 6 + 2 * k) >= h[kST]) return "triangle texture index";
        }
    }
    const std::regex frameName("[a-z]+[0-9]{3}");
    for (int f = 0; f < h[kFrames]; ++f) {
        std::size_t at = h[kOfsFrames] + static_cast<std::size_t>(h[kFrameSize]) * f;
        for (int i = 0; i < 6; ++i)
            if (!std::isfinite(FloatAt(bytes, at + 4 * i))) return "frame scale or translate";
        std::string name(bytes.data() + at + 24, 16);
        if (name.find('\0') == std::string::npos) return "frame name without an end";
        name = name.substr(0, name.find('\0'));
        if (!std::regex_match(name, frameName)) return "frame name \"" + name + "\"";
        for (int v = 0; v < h[kVerts]; ++v)
            if (static_cast<unsigned char>(bytes[at + 40 + 4 * v + 3]) >= 162) return "normal index";
    }
    // glCommands: strips or fans of (s, t, vertex) ending with a zero count.
    std::size_t at = h[kOfsGl], end = at + 4LL * h[kGl];
    while (true) {
        if (at + 4 > end) return "glCommands run past their block";
        int count = Int32At(bytes, at);
        at += 4;
        if (count == 0) break;
        if (std::abs(count) < 3) return "glCommand with fewer than three vertices";
        for (int i = 0; i < std::abs(count); ++i, at += 12) {
            if (at + 12 > end) return "glCommands run past their block";
            if (Int32At(bytes, at + 8) < 0 || Int32At(bytes, at + 8) >= h[kVerts]) return "glCommand vertex index";
        }
    }
    if (at != end) return "glCommands end before their block";
    return "";
}

// Share of the surface (by area) whose triangles, drawn as the game's clockwise front faces,
// face the same way as their vertex normals; frame `frame`.
double FacingAgreement(const MD2Loader& model, int frame) {
    const Vector3* vertices = model.Frame(frame);
    double agreeing = 0.0, total = 0.0;
    for (const MD2Triangle& triangle : model.File().triangles) {
        Vector3 a = vertices[triangle.vertex[0]], b = vertices[triangle.vertex[1]], c = vertices[triangle.vertex[2]];
        // Clockwise on screen is front: the right-hand normal points away from the viewer.
        Vector3 outward = Cross(b - a, c - a) * -1.0f;
        double area = outward.Length();
        Vector3 normals = MD2Normal(a.extra) + MD2Normal(b.extra) + MD2Normal(c.extra);
        total += area;
        if (outward.Dot(normals) > 0) agreeing += area;
    }
    return total > 0 ? agreeing / total : 0.0;
}

}  // namespace

TEST_F(ContentModels, EveryFileIsASoundMD2FileForAnyReader) {
    std::vector<std::string> files = FilesUnder("Data/Models", ".md2");
    ASSERT_GE(files.size(), 32u);
    for (const std::string& file : files) EXPECT_EQ(CheckMD2(ReadText(file)), "") << file;
}

TEST_F(ContentModels, TheOuterReaderCatchesDamagedFiles) {
    const std::string good = ReadText("Data/Models/Objects/egg.md2");
    ASSERT_EQ(CheckMD2(good), "");
    std::string wrongVersion = good;
    wrongVersion[4] = 7;
    EXPECT_NE(CheckMD2(wrongVersion), "");
    EXPECT_NE(CheckMD2(good.substr(0, good.size() - 1)), "");
    std::string badIndex = good;
    int ofsTris = Int32At(good, 4 * 13);
    badIndex[ofsTris] = badIndex[ofsTris + 1] = static_cast<char>(0xFF);
    EXPECT_NE(CheckMD2(badIndex), "");
    std::string badName = good;
    badName[Int32At(good, 4 * 14) + 24] = '#';
    EXPECT_NE(CheckMD2(badName), "");
}

TEST_F(ContentModels, TrianglesFaceTheirNormals) {
    for (const std::string& file : FilesUnder("Data/Models", ".md2")) {
        auto model = Load(file);
        for (int frame : {0, model->FrameCount() - 1})
            EXPECT_GT(FacingAgreement(*model, frame), 0.97) << file << " frame " << frame;
    }
}

TEST_F(ContentModels, CreaturesHaveTheSetsTheGamePlays) {
    auto setNames = [](const MD2Loader& model) {
        std::vector<std::string> names;
        for (const AnimationSet& set : model.AnimationSets()) names.push_back(set.name);
        return names;
    };
    auto mosquito = Load("Data/Models/Creatures/mosquito.md2");
    EXPECT_EQ(setNames(*mosquito), (std::vector<std::string>{"fly", "walk", "stand"}));
    auto bird = Load("Data/Models/Creatures/bird.md2");
    ASSERT_EQ(bird->AnimationSets().size(), 2u);
    auto human = Load("Data/Models/Creatures/human.md2");
    const std::vector<AnimationSet>& sets = human->AnimationSets();
    ASSERT_GE(sets.size(), 11u);
    // Turning and chasing (1), calming down (6) and idling (10) are different movements.
    auto pose = [&](int set) { return human->Frame(sets[set].start + (sets[set].end - sets[set].start) / 2); };
    auto differ = [&](int a, int b) {
        double moved = 0.0;
        for (int v = 0; v < human->Header().numVertices; ++v) moved = std::max(moved, static_cast<double>((pose(a)[v] - pose(b)[v]).Length()));
        return moved;
    };
    EXPECT_GT(differ(1, 6), 0.1);
    EXPECT_GT(differ(1, 10), 0.1);
    EXPECT_GT(differ(6, 10), 0.05);
    std::set<std::string> distinct;
    for (const AnimationSet& set : sets) {
        distinct.insert(set.name);
        EXPECT_GE(set.end - set.start, 3) << set.name << ": too few key frames to move smoothly";
    }
    EXPECT_EQ(distinct.size(), sets.size());
}

TEST_F(ContentModels, LoopedSetsRunOnWithoutAJump) {
    // Sets the game loops: the mosquito's three, the human's run, calm-down and idle, the
    // bird's two. From the last key frame back to the first is no longer a move than the
    // longest step between two key frames inside the set.
    const std::pair<const char*, std::vector<int>> looped[] = {
        {"Data/Models/Creatures/mosquito.md2", {0, 1, 2}},
        {"Data/Models/Creatures/human.md2", {1, 6, 10}},
        {"Data/Models/Creatures/bird.md2", {0, 1}}};
    for (const auto& [file, sets] : looped) {
        auto model = Load(file);
        int vertices = model->Header().numVertices;
        auto step = [&](int a, int b) {
            float longest = 0.0f;
            for (int v = 0; v < vertices; ++v) longest = std::max(longest, (model->Frame(a)[v] - model->Frame(b)[v]).Length());
            return longest;
        };
        for (int index : sets) {
            const AnimationSet& set = model->AnimationSets().at(index);
            float inside = 0.0f;
            for (int f = set.start; f < set.end; ++f) inside = std::max(inside, step(f, f + 1));
            EXPECT_LE(step(set.end, set.start), inside * 1.25f) << file << " set " << set.name;
        }
    }
}

TEST_F(ContentModels, SizesFitTheOneScaleOfTheGame) {
    // Mosquito: about 0.3 long; its feet 0.15 below its centre, where the floor keeps it.
    auto mosquito = Load("Data/Models/Creatures/mosquito.md2");
    BoundingBox standing = mosquito->FrameBox(mosquito->AnimationSets()[2].start);
    EXPECT_GT(Extent(standing, 2), 0.25f);
    EXPECT_LT(Extent(standing, 2), 0.42f);
    EXPECT_NEAR(standing.min[1], -0.15f, 0.02f);
    EXPECT_LT(Extent(mosquito->Box(0), 0), 0.45f);
    // Human: about 1.8 tall, standing on the floor, when idle.
    auto human = Load("Data/Models/Creatures/human.md2");
    BoundingBox idle = human->FrameBox(human->AnimationSets()[10].start);
    EXPECT_GT(Extent(idle, 1), 1.65f);
    EXPECT_LT(Extent(idle, 1), 1.9f);
    EXPECT_NEAR(idle.min[1], 0.0f, 0.02f);
    EXPECT_LT(Extent(idle, 0), 0.8f);
    // Bird: larger than the mosquito it hunts, smaller than a person.
    auto bird = Load("Data/Models/Creatures/bird.md2");
    EXPECT_GT(Extent(bird->Box(0), 2), 0.35f);
    EXPECT_LT(Extent(bird->Box(0), 0), 1.2f);
    // Things standing in a room stand on its floor and fit under a 3-unit ceiling.
    for (const std::string& file : FilesUnder("Data/Models/Furniture", ".md2")) {
        auto piece = Load(file);
        EXPECT_NEAR(piece->Box(0).min[1], 0.0f, 0.01f) << file;
        EXPECT_GT(Extent(piece->Box(0), 1), 0.3f) << file;
        EXPECT_LT(Extent(piece->Box(0), 1), 2.5f) << file;
        EXPECT_LT(std::max(Extent(piece->Box(0), 0), Extent(piece->Box(0), 2)), 2.6f) << file;
    }
    auto egg = Load("Data/Models/Objects/egg.md2");
    EXPECT_NEAR(egg->Box(0).min[1], 0.0f, 0.001f);
    EXPECT_GT(Extent(egg->Box(0), 1), 0.1f);
    EXPECT_LT(Extent(egg->Box(0), 1), 0.35f);
    // Room shells: floors flat at height 0, walls from 0 up to the ceiling.
    for (const std::string& file : FilesUnder("Data/Models/Rooms", "_floor.md2")) {
        auto floor = Load(file);
        EXPECT_EQ(floor->Box(0).min[1], 0.0f) << file;
        EXPECT_EQ(floor->Box(0).max[1], 0.0f) << file;
        EXPECT_GE(Extent(floor->Box(0), 0), 6.0f) << file;
    }
    for (const std::string& file : FilesUnder("Data/Models/Rooms", "_walls.md2")) {
        auto walls = Load(file);
        EXPECT_EQ(walls->Box(0).min[1], 0.0f) << file;
        EXPECT_NEAR(walls->Box(0).max[1], 3.0f, 0.02f) << file;
    }
    // The backdrop fills the menu view at the menu's scale of 0.05.
    auto backdrop = Load("Data/Models/Static/bg.md2");
    EXPECT_NEAR(Extent(backdrop->Box(0), 0) * 0.05f, 1.2f, 0.01f);
    EXPECT_NEAR(Extent(backdrop->Box(0), 1) * 0.05f, 0.9f, 0.01f);
    EXPECT_EQ(backdrop->Box(0).min[1], 0.0f);
}
