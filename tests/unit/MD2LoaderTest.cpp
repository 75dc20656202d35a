// SPDX-License-Identifier: GPL-3.0-or-later
// MD2 loading: decoding, validation of damaged files, the per-model log, set grouping and
// bounding boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "assets/MD2Loader.h"
#include "support/MD2TestModels.h"
#include "support/ScratchDirectory.h"

namespace {
// Views the string's own storage as bytes without copying, so the pointer is valid only while that
// string lives unchanged.
const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// Reads the header back out of written bytes so tests can find where each block of the file starts
// before damaging or patching it.
MD2Header HeaderOf(const std::string& bytes) {
    MD2Header header;
    ReadMD2Header(Bytes(bytes), bytes.size(), header);
    return header;
}

// A model with two frames of different scale and translation, and varied normals.
MD2Description TwoFrameModel() {
    // The square gives four texture coordinates, two triangles and four vertices per frame; here
    // it gets two frames named for one set.
    MD2Description model = md2test::Square({"walk001", "walk002"});
    // Only the x axis of frame 1 changes, so y and z still decode with the square's own scale and
    // translation.
    model.frames[1].scale[0] = 0.5f;
    model.frames[1].translate[0] = 3.0f;
    // Normal index 161 is the highest accepted without a note, so this vertex adds nothing to the
    // model's notes.
    model.frames[1].vertices[2] = {10, 20, 30, 161};
    return model;
}
}  // namespace

TEST(MD2File, DecodesTexCoordsTrianglesAndFramesWithNormalIndices) {
    const std::string bytes = WriteMD2(TwoFrameModel());
    MD2File file;
    std::string error;
    // ParseMD2 returns false and fills the error on failure; the error is printed only if the
    // assertion fails.
    ASSERT_TRUE(ParseMD2(Bytes(bytes), bytes.size(), file, error)) << error;
    EXPECT_EQ(file.texCoords.size(), 4u);
    EXPECT_EQ(file.texCoords[2].s, 64);
    ASSERT_EQ(file.triangles.size(), 2u);
    EXPECT_EQ(file.triangles[1].vertex[1], 2);
    EXPECT_EQ(file.triangles[1].st[2], 1);
    ASSERT_EQ(file.frameNames.size(), 2u);
    EXPECT_EQ(file.frameNames[1], "walk002");
    // Frame(1) points at the second frame's run of decoded vertices; vertex 2 is the one changed
    // above.
    const Vector3& v = file.Frame(1)[2];
    // Worked: byte 10 times scale 0.5 plus translation 3 gives 8.
    EXPECT_FLOAT_EQ(v.x, 10 * 0.5f + 3.0f);
    EXPECT_FLOAT_EQ(v.y, 20 * (2.0f / 255.0f) - 1.0f);
    EXPECT_FLOAT_EQ(v.z, 30 * (2.0f / 255.0f) - 1.0f);
    // The decoded vertex keeps its raw normal index in extra rather than a normal vector.
    EXPECT_EQ(v.extra, 161);
    // Frame 0 is untouched, so its vertex 2 keeps the square's value of 1.
    EXPECT_FLOAT_EQ(file.Frame(0)[2].y, 1.0f);
}

// Every count of vertices gives each vertex exactly byte × scale + translate and its normal
// index, and counts every index past the table once.
TEST(MD2File, EveryVertexOfEveryFrameDecodesExactlyWhateverTheCount) {
    // The counts run from a single vertex up to thirteen, odd and even, so every vertex of every
    // size is decoded and checked.
    for (int vertexCount : {1, 3, 4, 5, 7, 8, 9, 13}) {
        MD2Description model = md2test::Square({"a001", "a002"});
        int outside = 0;
        for (int f = 0; f < 2; ++f) {
            MD2Description::Frame& frame = model.frames[static_cast<std::size_t>(f)];
            // Scales include a negative and an inexact third, and frame 1's x scale differs by
            // one, so each frame must use its own scale and translation.
            frame.scale[0] = 0.37f + static_cast<float>(f);
            frame.scale[1] = -1.3f;
            frame.scale[2] = 1.0f / 3.0f;
            frame.translate[0] = -5.25f;
            frame.translate[1] = 100.1f;
            frame.translate[2] = static_cast<float>(f) - 0.7f;
            frame.vertices.clear();
            for (int v = 0; v < vertexCount; ++v) {
                // Worked: v = 5 in frame 0 gives 185 and v = 4 in frame 1 gives 238, both above
                // the table and counted as outside.
                const auto normal = static_cast<std::uint8_t>((v * 37 + f * 90) % 256);
                outside += normal > kMD2MaxNormalIndex ? 1 : 0;
                // The casts wrap to a byte; v = 12 in frame 1 gives 349, stored as 93.
                frame.vertices.push_back({static_cast<std::uint8_t>(v * 29 + f),
                                          static_cast<std::uint8_t>(255 - v * 7),
                                          static_cast<std::uint8_t>(v * 61 % 256), normal});
            }
        }
        // Triangle indices are reduced modulo the count so they stay valid when there are fewer
        // than four vertices; with one vertex, every corner names vertex 0.
        for (MD2Triangle& triangle : model.triangles)
            for (std::uint16_t& vertex : triangle.vertex)
                vertex = static_cast<std::uint16_t>(vertex % vertexCount);
        const std::string bytes = WriteMD2(model);
        MD2File file;
        std::string error;
        ASSERT_TRUE(ParseMD2(Bytes(bytes), bytes.size(), file, error)) << error;
        // All frames' decoded vertices sit in one array, frames times vertices long.
        ASSERT_EQ(file.vertices.size(), 2u * static_cast<std::size_t>(vertexCount));
        for (int f = 0; f < 2; ++f) {
            const MD2Description::Frame& frame = model.frames[static_cast<std::size_t>(f)];
            for (int v = 0; v < vertexCount; ++v) {
                const auto& packed = frame.vertices[static_cast<std::size_t>(v)];
                const Vector3& decoded = file.Frame(f)[v];
                const float expected[3] = {packed[0] * frame.scale[0] + frame.translate[0],
                                           packed[1] * frame.scale[1] + frame.translate[1],
                                           packed[2] * frame.scale[2] + frame.translate[2]};
                // Exact equality, not a tolerance: decoding must give the same float as byte ×
                // scale + translate computed here.
                EXPECT_EQ(decoded.x, expected[0]) << vertexCount << " " << f << " " << v;
                EXPECT_EQ(decoded.y, expected[1]) << vertexCount << " " << f << " " << v;
                EXPECT_EQ(decoded.z, expected[2]) << vertexCount << " " << f << " " << v;
                EXPECT_EQ(decoded.extra, packed[3]) << vertexCount << " " << f << " " << v;
            }
        }
        std::vector<std::string> notes;
        // The note counts every out-of-table index over both frames once; when none occur the
        // notes must be empty.
        if (outside > 0)
            notes.push_back(std::to_string(outside) +
                            " vertices have a normal index above 161 and use normal 0");
        EXPECT_EQ(file.notes, notes) << vertexCount;
    }
}

TEST(MD2File, FramesEndingExactlyAtTheEndOfTheFileLoad) {
    MD2Description model = TwoFrameModel();
    // Clearing the GL commands leaves the frames as the last block of the file.
    model.glCommands.clear();
    const std::string bytes = WriteMD2(model);
    // Confirms the last frame ends exactly at the file's size, so the parse below checks that an
    // end equal to the size is accepted.
    ASSERT_EQ(static_cast<std::size_t>(HeaderOf(bytes).offsetFrames + 2 * HeaderOf(bytes).frameSize),
              bytes.size());
    MD2File file;
    std::string error;
    EXPECT_TRUE(ParseMD2(Bytes(bytes), bytes.size(), file, error)) << error;
}

// Every way a file can lie about itself is refused with a message, without reading outside it.
TEST(MD2File, RefusesDamagedFiles) {
    const std::string good = WriteMD2(TwoFrameModel());
    const MD2Header h = HeaderOf(good);
    // Offset of the second frame; within a frame the scale starts at 0, the translation at 12, the
    // name at 24 and the vertices at 40.
    const std::size_t frame1 = static_cast<std::size_t>(h.offsetFrames + h.frameSize);
    const float infinity = std::numeric_limits<float>::infinity();
    auto patchFloat = [](std::string& b, std::size_t at, float value) {
        std::memcpy(&b[at], &value, 4);
    };
    struct Case {
        const char* name;
        std::function<void(std::string&, MD2Header&)> damage;
    };
    // Each case damages either the bytes or a copy of the header; the header is then written back
    // over the good file.
    const Case cases[] = {
        {"shorter than a header", [](std::string& b, MD2Header&) { b.resize(40); }},
        {"wrong magic", [](std::string&, MD2Header& x) { x.magic = 0x12345678; }},
        {"wrong version", [](std::string&, MD2Header& x) { x.version = 7; }},
        {"skin width 0", [](std::string&, MD2Header& x) { x.skinWidth = 0; }},
        {"negative skin height", [](std::string&, MD2Header& x) { x.skinHeight = -64; }},
        {"negative triangle count", [](std::string&, MD2Header& x) { x.numTris = -1; }},
        {"negative skin count", [](std::string&, MD2Header& x) { x.numSkins = -3; }},
        {"no frames", [](std::string&, MD2Header& x) { x.numFrames = 0; }},
        {"no vertices", [](std::string&, MD2Header& x) { x.numVertices = 0; x.frameSize = 40; }},
        {"frame size too small", [](std::string&, MD2Header& x) { x.frameSize -= 4; }},
        {"frame size too large", [](std::string&, MD2Header& x) { x.frameSize += 4; }},
        {"negative offset", [](std::string&, MD2Header& x) { x.offsetTris = -12; }},
        {"texture coordinates past the end", [](std::string& b, MD2Header& x) {
             // Four coordinates need sixteen bytes, but only the last eight remain from this
             // offset.
             x.offsetST = static_cast<std::int32_t>(b.size()) - 8; }},
        {"one frame too many", [](std::string&, MD2Header& x) { x.numFrames = 3; }},
        {"frame count overflowing 32 bits when multiplied", [](std::string&, MD2Header& x) {
             // This frame count times the frame size does not fit in 32 bits.
             x.numFrames = 0x7FFFFFFF; }},
        {"vertex count overflowing the frame size", [](std::string&, MD2Header& x) {
             // Four bytes per vertex times 0x3FFFFFFF overflows; a frame size of 40 is a frame
             // with no vertices, as in the no-vertices case.
             x.numVertices = 0x3FFFFFFF; x.frameSize = 40; }},
        {"triangles overlapping the header", [](std::string&, MD2Header& x) { x.offsetTris = 60; }},
        {"triangles overlapping the frames", [](std::string&, MD2Header& x) {
             // Two triangles take 24 bytes, so from twelve bytes before the frames the second
             // triangle runs into frame 0.
             x.offsetTris = x.offsetFrames - 12; }},
        {"triangle vertex index past the vertices", [](std::string& b, MD2Header& x) {
             // Two bytes into the first triangle is its second vertex index; 4 is one past the
             // square's last vertex.
             b[static_cast<std::size_t>(x.offsetTris) + 2] = 4; }},
        {"triangle texture index past the coordinates", [](std::string& b, MD2Header& x) {
             // Twelve bytes start the second triangle and six more reach its first texture index;
             // 9 is past the four coordinates.
             b[static_cast<std::size_t>(x.offsetTris) + 12 + 6] = 9; }},
        {"infinite scale", [frame1, patchFloat, infinity](std::string& b, MD2Header&) {
             patchFloat(b, frame1 + 4, infinity); }},
        {"not-a-number translation", [frame1, patchFloat](std::string& b, MD2Header&) {
             patchFloat(b, frame1 + 12, std::nanf("")); }},
        {"scale that overflows once multiplied", [frame1, patchFloat](std::string& b, MD2Header&) {
             // Frame 1's x scale times vertex 2's byte 10 gives 3.0e39, beyond the largest float.
             patchFloat(b, frame1, 3.0e38f); }},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        MD2Header header = h;
        c.damage(bytes, header);
        // The header is written back only while the buffer still holds one; the shortened case has
        // only 40 bytes.
        if (bytes.size() >= kMD2HeaderSize) PatchMD2Header(bytes, header);
        // An exact-size copy lets AddressSanitizer see any read past the end.
        std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        MD2File file;
        std::string error;
        EXPECT_FALSE(ParseMD2(exact.data(), exact.size(), file, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A refused file must leave no decoded vertices behind.
        EXPECT_TRUE(file.vertices.empty()) << c.name;
    }
}

// A bad index in any field of any triangle, first, last or between, however large, is found and
// named, and the largest good indices pass.
TEST(MD2File, ATriangleIndexPastItsTableIsFoundWhereverItLies) {
    MD2Description model = md2test::Square({"a001"});
    const MD2Triangle last{{3, 2, 1}, {3, 2, 1}};  // the largest good index in every field
    // Twenty-one copies of triangle 0 plus the last give 22 triangles, numbered 0 to 21.
    model.triangles.assign(21, model.triangles[0]);
    model.triangles.push_back(last);
    const std::string good = WriteMD2(model);
    {
        MD2File file;
        std::string error;
        ASSERT_TRUE(ParseMD2(Bytes(good), good.size(), file, error)) << error;
        // The largest good indices pass and are kept as read.
        EXPECT_EQ(file.triangles[21].st[0], 3);
    }
    const std::size_t offset = static_cast<std::size_t>(HeaderOf(good).offsetTris);
    // Bad indices are tried in the first and last triangles and on either side of 8 and 16.
    for (std::size_t triangle : {0u, 7u, 8u, 15u, 16u, 21u}) {
        // Fields 0 to 2 are vertex indices and 3 to 5 texture indices, two bytes each.
        for (std::size_t field = 0; field < 6; ++field) {
            // 4 is one past the table, 0x8000 would be negative if read as a signed 16-bit value,
            // and 0xFFFF is the largest.
            for (int bad : {4, 0x8000, 0xFFFF}) {
                std::string bytes = good;
                // The index is written low byte first, matching the file's byte order.
                bytes[offset + 12 * triangle + 2 * field] = static_cast<char>(bad & 0xFF);
                bytes[offset + 12 * triangle + 2 * field + 1] = static_cast<char>(bad >> 8);
                MD2File file;
                std::string error;
                EXPECT_FALSE(ParseMD2(Bytes(bytes), bytes.size(), file, error))
                    << triangle << " " << field << " " << bad;
                // The error names the triangle's position but not which field is wrong.
                EXPECT_EQ(error, "triangle " + std::to_string(triangle) +
                                     " names a vertex or texture coordinate that does not exist")
                    << field << " " << bad;
            }
        }
    }
}

// What other tools write and the game never reads or can recover is accepted, with a note for
// the model's log; the blocks the loader reads keep every check above.
TEST(MD2File, AcceptsWhatOtherToolsWrite) {
    const std::string good = WriteMD2(TwoFrameModel());
    const MD2Header h = HeaderOf(good);
    const std::size_t frame0 = static_cast<std::size_t>(h.offsetFrames);
    const std::size_t frame1 = frame0 + static_cast<std::size_t>(h.frameSize);
    struct Case {
        const char* name;
        std::function<void(std::string&, MD2Header&)> change;
        std::vector<std::string> notes;
    };
    // Each change touches only what the loader never reads or can recover, and must yield exactly
    // the listed notes.
    const Case cases[] = {
        {"glCommands past the end", [](std::string&, MD2Header& x) { x.numGlCommands = 1000; },
         {"glCommands block runs past the end of the file (never read)"}},
        {"skins at a negative offset", [](std::string&, MD2Header& x) {
             x.numSkins = 2; x.offsetSkins = -64; },
         {"skin offset is negative (never read)"}},
        {"normal indices 162 and 255", [frame0, frame1](std::string& b, MD2Header&) {
             // Frame 0's vertex 3 normal byte sits at 40 + 4 × 3 + 3, and frame 1's vertex 0 at 40
             // + 3, giving two vertices in the note.
             b[frame0 + 40 + 4 * 3 + 3] = static_cast<char>(162);
             b[frame1 + 40 + 3] = static_cast<char>(255); },
         {"2 vertices have a normal index above 161 and use normal 0"}},
        {"frame names using all 16 bytes", [frame0, frame1](std::string& b, MD2Header&) {
             // Both names fill the whole 16-byte field, leaving no zero byte to end them.
             std::memcpy(&b[frame0 + 24], "walk_sixteen_001", 16);
             std::memcpy(&b[frame1 + 24], "walk_sixteen_002", 16); },
         {"2 frame names fill all 16 bytes without a terminating zero"}},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        MD2Header header = h;
        c.change(bytes, header);
        PatchMD2Header(bytes, header);
        std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        MD2File file;
        std::string error;
        ASSERT_TRUE(ParseMD2(exact.data(), exact.size(), file, error)) << c.name << ": " << error;
        EXPECT_EQ(file.notes, c.notes) << c.name;
        // Two frames of four vertices each still decode to 8.
        EXPECT_EQ(file.vertices.size(), 8u) << c.name;
    }
}

TEST(MD2Loader, AcceptedOddFileLoadsWithItsNotesLogged) {
    ScratchDirectory scratch;
    MD2Description model = md2test::Square({"a001", "a002"});
    // Vertex 1 of frame 0 gets normal index 200, above the table.
    model.frames[0].vertices[1][3] = 200;
    std::string bytes = WriteMD2(model);
    const MD2Header h = HeaderOf(bytes);
    for (int f = 0; f < 2; ++f) {
        // Each frame's name field starts 24 bytes into that frame.
        const std::size_t name = static_cast<std::size_t>(h.offsetFrames + f * h.frameSize) + 24;
        std::memcpy(&bytes[name], f == 0 ? "stand_sixteen001" : "stand_sixteen002", 16);
    }
    scratch.WriteFile("odd.md2", bytes);
    MD2Loader loaded;
    loaded.SetDrawMode(1);
    ASSERT_TRUE(loaded.Load("odd.md2", false));
    ASSERT_EQ(loaded.AnimationSets().size(), 1u);
    EXPECT_EQ(loaded.AnimationSets()[0].name, "stand_sixteen");  // the 16 bytes less three
    // The decoded vertex keeps the raw 200 in extra, while the log says normal 0 is used.
    EXPECT_EQ(loaded.Frame(0)[1].extra, 200);
    // The log is written beside the model as its name plus .txt; each note appears there prefixed
    // with "Accepted: ", the name note before the normal note.
    const std::string log = scratch.ReadFile("odd.md2.txt");
    EXPECT_NE(log.find("\nAccepted: 2 frame names fill all 16 bytes without a terminating zero\n"
                       "Accepted: 1 vertices have a normal index above 161 and use normal 0\n"),
              std::string::npos)
        << log;
}

TEST(MD2Loader, WritesCountsAndSetsToItsLog) {
    ScratchDirectory scratch;
    // Ten frames: six run frames then four jump frames, listed in the log with inclusive ends 0 -
    // 5 and 6 - 9.
    const auto names = md2test::FrameNames({{"run", 6}, {"jump", 4}});
    scratch.WriteFile("model.md2", WriteMD2(md2test::Square(names)));
    MD2Loader model;
    model.SetDrawMode(1);
    ASSERT_TRUE(model.Load("model.md2", true));
    // The load here passes true and expects useGlCommands to be set afterwards.
    EXPECT_TRUE(model.useGlCommands);
    const std::string log = scratch.ReadFile("model.md2.txt");
    EXPECT_NE(log.find("#   MD2Loader(v1)"), std::string::npos);
    EXPECT_NE(log.find("Model: model.md2\nNumber texture coordinates: 4\nNumber frames: 10\n"
                       "Number triangles: 2\nNumber vertices: 4\nNumber glCommands: 1\n"
                       "Number skins: 0\n\nANIMATION SETS(name, firstframe, endframe):\n"
                       "run: 0 - 5\njump: 6 - 9\n"),
              std::string::npos)
        << log;

    // With the log switched off the same load writes no file.
    MD2Loader quiet;
    // Switched off before loading, so no log is written for this model.
    quiet.writeLog = false;
    quiet.SetDrawMode(1);
    scratch.WriteFile("quiet.md2", WriteMD2(md2test::Square(names)));
    ASSERT_TRUE(quiet.Load("quiet.md2", false));
    EXPECT_EQ(quiet.AnimationSets().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists("quiet.md2.txt"));
}

TEST(MD2Loader, FailedLoadsReturnFalseWithOneLineInTheLog) {
    ScratchDirectory scratch;
    MD2Loader missing;
    missing.SetDrawMode(1);
    // A missing file still gets a log with its model line but no "Not loaded" line.
    EXPECT_FALSE(missing.Load("absent.md2", false));
    const std::string missingLog = scratch.ReadFile("absent.md2.txt");
    EXPECT_NE(missingLog.find("Model: absent.md2\n"), std::string::npos);
    EXPECT_EQ(missingLog.find("Not loaded"), std::string::npos);

    std::string bytes = WriteMD2(md2test::Square({"a001"}));
    // Per the expected message, cutting twenty bytes reaches into the frame block.
    bytes.resize(bytes.size() - 20);
    scratch.WriteFile("cut.md2", bytes);
    MD2Loader cut;
    cut.SetDrawMode(1);
    EXPECT_FALSE(cut.Load("cut.md2", false));
    // A failed load leaves no sets and an empty mesh.
    EXPECT_FALSE(cut.IsLoaded());
    EXPECT_TRUE(cut.AnimationSets().empty());
    EXPECT_EQ(cut.Mesh().VertexCount(), 0);
    const std::string log = scratch.ReadFile("cut.md2.txt");
    EXPECT_NE(log.find("Model: cut.md2\nNot loaded: frame block runs past the end of the file\n"),
              std::string::npos)
        << log;
}

TEST(AnimationSets, GroupFramesByNameWithoutTheirLastThreeCharacters) {
    struct Case {
        std::vector<std::string> frames;
        std::vector<std::tuple<std::string, int, int>> sets;  // name, start, end
    };
    const Case cases[] = {
        {md2test::FrameNames({{"run", 6}, {"jump", 4}}), {{"run", 0, 5}, {"jump", 6, 9}}},
        {{"stand001"}, {{"stand", 0, 0}}},
        {{"abc", "abd"}, {{"", 0, 1}}},
        {{"ab", "ab", "x"}, {{"ab", 0, 1}, {"x", 2, 2}}},
        {{"a001", "b001", "a002"}, {{"a", 0, 0}, {"b", 1, 1}, {"a", 2, 2}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The second argument becomes every set's fps.
        const auto sets = GroupAnimationSets(c.frames, 6);
        ASSERT_EQ(sets.size(), c.sets.size());
        for (std::size_t i = 0; i < sets.size(); ++i) {
            EXPECT_EQ(sets[i].name, std::get<0>(c.sets[i]));
            EXPECT_EQ(sets[i].start, std::get<1>(c.sets[i]));
            EXPECT_EQ(sets[i].end, std::get<2>(c.sets[i]));
            // Each set starts with its current frame at its first frame.
            EXPECT_EQ(sets[i].current, sets[i].start);
            EXPECT_EQ(sets[i].fps, 6);
        }
    }
}

TEST(MD2Loader, BoundingBoxesLieInTheYUpFrameOverAllOrEachFrame) {
    // Frame 1 is the square moved by 4 along MD2 y (world x).
    MD2Description description = md2test::Square({"a001", "a002"}, 4.0f);
    // Vertex 0's MD2 x byte of 200 appears as 200 on the box's third axis.
    description.frames[0].vertices[0][0] = 200;  // MD2 x of vertex 0: box z
    const std::string bytes = WriteMD2(description);
    MD2Loader model;
    model.SetDrawMode(1);
    std::string error;
    ASSERT_TRUE(model.LoadFromMemory(Bytes(bytes), bytes.size(), error)) << error;

    // With false, one box covers every frame.
    model.ComputeBoundingBoxes(false);
    ASSERT_EQ(model.BoxCount(), 1);
    const BoundingBox& all = model.Box(0);
    // World x is MD2 y: frame 0 spans -1 to 1 and frame 1, moved by 4, spans 3 to 5, so the box
    // runs from -1 to 5.
    EXPECT_FLOAT_EQ(all.max[0], 5.0f);
    EXPECT_FLOAT_EQ(all.min[0], -1.0f);
    EXPECT_FLOAT_EQ(all.max[1], 1.0f);
    EXPECT_FLOAT_EQ(all.min[1], -1.0f);
    EXPECT_FLOAT_EQ(all.max[2], 200.0f);
    EXPECT_FLOAT_EQ(all.min[2], 0.0f);

    // With true the boxes are recomputed, one per frame, replacing the single box.
    model.ComputeBoundingBoxes(true);
    ASSERT_EQ(model.BoxCount(), 2);
    // Frame 1 alone starts at -1 + 4 = 3, and lacking vertex 0's 200 its z reaches only 0.
    EXPECT_FLOAT_EQ(model.Box(1).min[0], 3.0f);
    EXPECT_FLOAT_EQ(model.Box(1).max[2], 0.0f);
    // Frame 0 alone reaches only 1 on world x.
    EXPECT_FLOAT_EQ(model.FrameBox(0).max[0], 1.0f);
}
