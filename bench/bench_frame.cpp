// SPDX-License-Identifier: GPL-3.0-or-later
// The in-game frame on a reference level of about 200 objects and 100,000 triangles built from
// the generated content (animated creatures, static furniture, transparent glass and markers),
// for each drawing path and culling method, next to the limit of the same triangles drawn as
// bare buffer objects without the game. Also the loading: the frame time of each object
// created, where the loading phase's time goes, and what showing each of its frames would cost
// (as many frames loading nothing, empty or showing the loading screen); and the game's peak
// memory on the level. The screen effects are timed against the same frames without them,
// frames of both kinds interleaved: the kitchen with and without its mirrored floor, the
// reference level with and without the ZozudezeTime motion blur or the blur flash.
//
//   cmake --build build --target bench_frame
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_frame
//
// A game frame is the whole in-game frame as the display callback runs it (loading frames
// reach the screen at most 60 times a second, as there): sound, creatures and forces, the
// collision step (collision=1 says it ran), culling, drawing with the sky and ground behind,
// reflections, the screen effects' capture and overlays, and the heads-up display.
//
// Per frame: frame_ms (display callback through glFinish), game_ms (the game's own work: the
// frame outside GL, GLU and GLUT drawing calls), gl_ms (inside those calls, plus waiting for
// the GL to finish), tris (triangles drawn), Mtris_s, pct_limit (triangle rate against the
// bare-buffer limit drawn alternately with the game's frames; pct_limit_cpu the same on process
// CPU time). The timer's own cost per call is measured and taken off.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "ReferenceLevel.h"
#include "app/Application.h"
#include "app/LoadingPresentation.h"
#include "assets/Lights.h"
#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "bench_frame_gl_timing.h"
#include "game/GameMenu.h"
#include "game/Menu.h"
#include "input/Camera.h"
#include "input/Controls.h"
#include "render/ModelDrawing.h"
#include "render/ScreenEffects.h"
#include "world/LevelLoader.h"

namespace {

long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    }
    return 0;
}

int Triangles(const SceneObject& object) {
    return object.model != nullptr ? static_cast<int>(object.model->File().triangles.size()) : 0;
}

// One frame as split by the timing wrappers.
struct FrameSplit {
    double frameMs = 0.0;
    double gameMs = 0.0;
    double glMs = 0.0;
    double finishMs = 0.0;  // waiting in glFinish, part of glMs
};

// Milliseconds inside the named calls since `before` (a copy of the call totals).
double CallMs(const std::map<std::string, std::int64_t>& before,
              std::initializer_list<const char*> names) {
    double ns = 0.0;
    for (const char* name : names) {
        const auto now = gltiming::CallTotals().find(name);
        if (now == gltiming::CallTotals().end()) continue;
        const auto then = before.find(name);
        ns += static_cast<double>(now->second - (then != before.end() ? then->second : 0));
    }
    return ns / 1e6;
}

// CPU time of the whole process, the software renderer's threads included: the work done,
// which a loaded machine does not stretch as it stretches wall time.
std::int64_t ProcessCpuNs() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Wall and process CPU time of one drawing, in seconds, added to the sums given.
struct Elapsed {
    double wall = 0.0;
    double cpu = 0.0;
};

template <typename Drawing>
void Timed(Elapsed& sum, Drawing drawing) {
    const std::int64_t wall = gltiming::NowNs();
    const std::int64_t cpu = ProcessCpuNs();
    drawing();
    sum.cpu += static_cast<double>(ProcessCpuNs() - cpu) / 1e9;
    sum.wall += static_cast<double>(gltiming::NowNs() - wall) / 1e9;
}

// The game as the program runs it: camera, controls, text drawer and state machine, in a
// scratch copy of the built Data/ tree whose default level is the reference level.
class Bench {
public:
    Bench() {
        directory = std::filesystem::temp_directory_path() /
                    ("zumbrel-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        std::filesystem::copy(std::filesystem::path(ZUMBREL_BUILD_DIR) / "Data", directory / "Data",
                              std::filesystem::copy_options::recursive);
        referenceLevel = reference::ReferenceLevelText();
        std::ifstream kitchen(directory / "Data/Level/kitchen.txt");
        kitchenLevel.assign(std::istreambuf_iterator<char>(kitchen), {});
        UseLevelText(referenceLevel);
        std::filesystem::current_path(directory);
        game.Init(&camera, &controls, &text);
        controls.SetGameMenu(&game);
    }
    ~Bench() {
        std::filesystem::current_path("/");
        std::filesystem::remove_all(directory);
    }

    // The display callback of the game, through glFinish.
    FrameSplit Frame() {
        const std::int64_t insideBefore = gltiming::insideNs;
        const std::int64_t callsBefore = gltiming::calls;
        gltiming::enabled = true;
        const std::int64_t start = gltiming::NowNs();
        const bool shown = presentation.BeginFrame(game);
        if (shown) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glLoadIdentity();
        glEnable(GL_CULL_FACE);
        glPushMatrix();
        game.RunFrame();
        glPopMatrix();
        if (shown) glutSwapBuffers();
        const std::int64_t finishStart = gltiming::NowNs();
        glFinish();
        const std::int64_t end = gltiming::NowNs();
        gltiming::enabled = false;
        const double calls = static_cast<double>(gltiming::calls - callsBefore);
        const double insideMs = (static_cast<double>(gltiming::insideNs - insideBefore) -
                                 calls * overhead.insideNs) / 1e6;
        FrameSplit split;
        split.frameMs = static_cast<double>(end - start) / 1e6;
        split.finishMs = static_cast<double>(end - finishStart) / 1e6;
        split.glMs = insideMs + split.finishMs;
        split.gameMs = split.frameMs - split.glMs - calls * overhead.outsideNs / 1e6;
        return split;
    }

    // A frame that loads nothing, between the display callback's clear and its swap and
    // finish: with `loadingScreen` the loading screen as a shown loading frame draws it, else
    // nothing at all. What the renderer charges for each loading frame it shows.
    void EmptyFrame(bool loadingScreen) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glLoadIdentity();
        glEnable(GL_CULL_FACE);
        glPushMatrix();
        if (loadingScreen) {
            game.DrawLoadingScreen();
            camera.Look();
        }
        glPopMatrix();
        glutSwapBuffers();
        glFinish();
    }

    // Chooses the reference level and runs its loading frames; the frame that creates the last
    // object also runs the level, so it is left out of the object figures. With a state, the
    // frames of the loading phase are also measured without their loading: empty frames and
    // loading-screen frames, alternated, right after the first loading frame. Returns the
    // milliseconds of the loading frames.
    double Load(benchmark::State* state) {
        game.SetState(0);
        game.SetState(6);
        FrameSplit sum = Frame();
        const double loadingScreenMs = sum.frameMs;
        Elapsed emptyTime, screenTime;
        constexpr int kFloorFrames = 100;
        for (int i = 0; state != nullptr && i < kFloorFrames; ++i) {
            Timed(emptyTime, [&] { EmptyFrame(false); });
            Timed(screenTime, [&] { EmptyFrame(true); });
        }
        const auto callsBefore = gltiming::CallTotals();
        Elapsed loadTime, startTime, newTime, cachedTime;
        double slowestCached = 0.0, slowestNew = 0.0, cachedSum = 0.0;
        int cached = 0, fresh = 0, frames = 1;
        while (!game.LevelLoaded()) {
            const std::size_t models = game.Level().models.size();
            const std::size_t textures = game.Level().textures.size();
            FrameSplit split;
            Elapsed frameTime;
            Timed(frameTime, [&] { split = Frame(); });
            loadTime.wall += frameTime.wall;
            loadTime.cpu += frameTime.cpu;
            sum.frameMs += split.frameMs;
            sum.gameMs += split.gameMs;
            sum.glMs += split.glMs;
            sum.finishMs += split.finishMs;
            ++frames;
            const double ms = split.frameMs;
            const bool loadedSomething =
                game.Level().models.size() != models || game.Level().textures.size() != textures;
            if (game.LevelLoaded()) {
                startTime = frameTime;
                break;
            }
            (loadedSomething ? newTime : cachedTime).cpu += frameTime.cpu;
            if (loadedSomething) {
                slowestNew = std::max(slowestNew, ms);
                ++fresh;
            } else {
                slowestCached = std::max(slowestCached, ms);
                cachedSum += ms;
                ++cached;
            }
        }
        if (state != nullptr) {
            state->counters["objects"] = static_cast<double>(game.Level().allObjects.size());
            state->counters["loading_screen_ms"] = loadingScreenMs;
            state->counters["max_cached_frame_ms"] = slowestCached;
            state->counters["mean_cached_frame_ms"] = cached > 0 ? cachedSum / cached : 0.0;
            state->counters["max_new_model_frame_ms"] = slowestNew;
            state->counters["new_model_frames"] = fresh;
            // Where the loading phase's time goes: the game's own work (reading and decoding
            // level, model-info, model and image files), texture uploads, display lists,
            // buffer objects, and each frame's screen (clear, loading bar, swap, finish).
            state->counters["frames"] = frames;
            state->counters["sum_frame_ms"] = sum.frameMs;
            state->counters["sum_game_ms"] = sum.gameMs;
            const double textureMs = CallMs(callsBefore, {"glTexImage2D", "glGenTextures",
                                                          "glTexParameteri", "glTexParameterf",
                                                          "glPixelStorei"});
            const double listMs = CallMs(callsBefore, {"glGenLists", "glNewList", "glEndList"});
            const double bufferMs =
                CallMs(callsBefore, {"GenBuffers", "BufferData", "BufferSubData"});
            const double screenMs =
                CallMs(callsBefore, {"glClear", "glutSwapBuffers"}) + sum.finishMs;
            state->counters["texture_upload_ms"] = textureMs;
            state->counters["display_list_ms"] = listMs;
            state->counters["buffer_object_ms"] = bufferMs;
            state->counters["screen_ms"] = screenMs;
            state->counters["other_gl_ms"] = sum.glMs - textureMs - listMs - bufferMs - screenMs;
            // As many frames as the phase has, loading nothing and each shown, on wall and on
            // process CPU time (the software renderer's threads included), next to the loading
            // frames' process CPU time: what the phase would cost at least if the game showed
            // every loading frame.
            state->counters["sum_frame_cpu_ms"] = loadTime.cpu * 1e3;
            state->counters["new_model_frames_cpu_ms"] = newTime.cpu * 1e3;
            state->counters["cached_frames_cpu_ms"] = cachedTime.cpu * 1e3;
            // The last frame creates the last object and starts the level (collision models,
            // lights, screen effects, status sounds).
            state->counters["start_frame_ms"] = startTime.wall * 1e3;
            state->counters["start_frame_cpu_ms"] = startTime.cpu * 1e3;
            state->counters["floor_empty_ms"] = frames * emptyTime.wall * 1e3 / kFloorFrames;
            state->counters["floor_empty_cpu_ms"] = frames * emptyTime.cpu * 1e3 / kFloorFrames;
            state->counters["floor_screen_ms"] = frames * screenTime.wall * 1e3 / kFloorFrames;
            state->counters["floor_screen_cpu_ms"] = frames * screenTime.cpu * 1e3 / kFloorFrames;
        }
        // A fixed view over the hall, the player in front of it.
        camera.SetAll(Vector3(0.0f, 3.0f, 2.0f), Vector3(0.0f, -0.3f, -1.0f),
                      Vector3(0.0f, 1.0f, 0.0f));
        return sum.frameMs;
    }

    void EnsureLoaded() {
        if (levelText != referenceLevel) UseLevelText(referenceLevel);
        if (!game.LevelLoaded()) Load(nullptr);
    }

    // The shipped kitchen, seen from its door corner over the mirroring floor towards the
    // table, the counter and the fridge.
    void EnsureKitchen() {
        if (levelText != kitchenLevel) UseLevelText(kitchenLevel);
        if (game.LevelLoaded()) return;
        Load(nullptr);
        camera.SetFollow(false, 0.0f);
        camera.SetAll(Vector3(-3.0f, 1.6f, 2.4f), Vector3(0.55f, -0.35f, -0.75f),
                      Vector3(0.0f, 1.0f, 0.0f));
    }

    int TrianglesDrawn() {
        int triangles = 0;
        const LevelLoader& level = game.Level();
        for (const auto* list :
             {&level.visibleOpaque, &level.visibleTransparent, &level.effectList}) {
            for (const SceneObject* object : *list) triangles += Triangles(*object);
        }
        return triangles;
    }

    Camera camera;
    Controls controls{640, 480, &camera};
    Menu text;
    GameMenu game;
    // The display callback shows loading frames at most 60 times a second; so does Frame.
    LoadingPresentation presentation;
    gltiming::Overhead overhead;
    double limitTrianglesPerSecond = 0.0;  // measured once before the benchmarks, for the log

private:
    // The default level file becomes `text`; a running level is left for the next Load.
    void UseLevelText(const std::string& text) {
        std::ofstream(directory / GameMenu::kDefaultLevelFile) << text;
        levelText = text;
        if (game.LevelLoaded()) game.SetState(0);
    }

    std::filesystem::path directory;
    std::string referenceLevel;
    std::string kitchenLevel;
    std::string levelText;
};

Bench* bench = nullptr;

// The same triangles without the game: one set of static buffer objects per model, each object
// one textured, lit glDrawElements under its placement, nothing culled, sorted or animated.
// With `objectState` each object also gets what every object draw of the game must issue
// around its triangles (all attributes pushed and popped, the five material values), to show
// what the renderer charges for that state alone.
class BareBuffers {
public:
    explicit BareBuffers(LevelLoader& level) {
        for (MD2Loader* model : level.models) {
            Mesh mesh;
            MD2Mesh& source = model->Mesh();
            source.SetPose(0, 0, 0.0, false);
            glGenBuffers(4, mesh.names);
            Upload(GL_ARRAY_BUFFER, mesh.names[0], source.positions);
            Upload(GL_ARRAY_BUFFER, mesh.names[1], source.normals);
            Upload(GL_ARRAY_BUFFER, mesh.names[2], source.texCoords);
            Upload(GL_ELEMENT_ARRAY_BUFFER, mesh.names[3], source.indices);
            mesh.indexCount = source.IndexCount();
            meshes.push_back(mesh);
        }
        glMatrixMode(GL_MODELVIEW);
        for (SceneObject* object : level.allObjects) {
            const auto found = std::find(level.models.begin(), level.models.end(), object->model);
            Item item;
            item.mesh = static_cast<std::size_t>(found - level.models.begin());
            item.texture = object->texture != nullptr ? object->texture->Name(2) : 0;
            item.scale = object->scale;
            item.triangles = Triangles(*object);
            glPushMatrix();
            glLoadIdentity();
            std::copy_n(ObjectMatrix(*object), 16, item.matrix);
            glPopMatrix();
            itemOf[object] = items.size();
            allItems.push_back(items.size());
            items.push_back(item);
            triangles += item.triangles;
        }
    }
    ~BareBuffers() {
        for (Mesh& mesh : meshes) glDeleteBuffers(4, mesh.names);
    }

    // The objects of the game's lists, in their order (an object in two lists twice).
    std::vector<std::size_t> ItemsOf(const std::vector<const std::vector<SceneObject*>*>& lists) {
        std::vector<std::size_t> drawn;
        for (const auto* list : lists)
            for (const SceneObject* object : *list) drawn.push_back(itemOf.at(object));
        return drawn;
    }
    const std::vector<std::size_t>& AllItems() const { return allItems; }

    // Lit by the running level's lights, as the game's frame is. Returns the triangles drawn.
    int Draw(const Camera& camera, const Lights* lights) { return Draw(camera, lights, allItems); }
    int Draw(const Camera& camera, const Lights* lights, const std::vector<std::size_t>& drawn) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        Camera view = camera;
        view.Look();
        if (lights != nullptr) lights->PlaceLights();
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        int drawnTriangles = 0;
        for (std::size_t index : drawn) {
            const Item& item = items[index];
            const Mesh& mesh = meshes[item.mesh];
            if (objectState) {
                glPushAttrib(GL_ALL_ATTRIB_BITS);
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
                glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
                glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kBlack);
                glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kBlack);
                glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, kBlack);
            }
            glBindTexture(GL_TEXTURE_2D, item.texture);
            glPushMatrix();
            glMultMatrixf(item.matrix);
            glScalef(item.scale, item.scale, item.scale);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.names[0]);
            glVertexPointer(3, GL_FLOAT, 0, nullptr);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.names[1]);
            glNormalPointer(GL_FLOAT, 0, nullptr);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.names[2]);
            glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.names[3]);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
            glPopMatrix();
            if (objectState) glPopAttrib();
            drawnTriangles += item.triangles;
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDisable(GL_TEXTURE_2D);
        // The game's own sky and ground, unscrolled, when asked for: behind what was drawn,
        // as the game's frame draws them.
        if (sky != nullptr) sky->DrawSky(camera.GetEyePosition(), 0.0, true);
        glutSwapBuffers();
        glFinish();
        return drawnTriangles;
    }

    int triangles = 0;
    bool objectState = false;
    ScreenEffects* sky = nullptr;

private:
    struct Mesh {
        GLuint names[4] = {0, 0, 0, 0};
        int indexCount = 0;
    };
    struct Item {
        std::size_t mesh = 0;
        GLuint texture = 0;
        float scale = 1.0f;
        int triangles = 0;
        float matrix[16] = {};
    };
    template <typename T>
    static void Upload(GLenum target, GLuint name, const std::vector<T>& data) {
        glBindBuffer(target, name);
        glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(target, 0);
    }

    static constexpr float kAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr float kDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    static constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Mesh> meshes;
    std::vector<Item> items;
    std::vector<std::size_t> allItems;
    std::unordered_map<const SceneObject*, std::size_t> itemOf;
};

// Seconds per frame of the bare-buffer limit, over `frames` frames after `warmUp` frames (the
// software renderer compiles its pipeline for new state in the first frames).
double MeasureLimit(BareBuffers& bare, int frames, int warmUp) {
    const Lights* lights = bench->game.LightSet();
    for (int i = 0; i < warmUp; ++i) bare.Draw(bench->camera, lights);
    const std::int64_t start = gltiming::NowNs();
    for (int i = 0; i < frames; ++i) bare.Draw(bench->camera, lights);
    return static_cast<double>(gltiming::NowNs() - start) / 1e9 / frames;
}

void BM_LoadReferenceLevel(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(bench->Load(&state) / 1e3);
}

// Each iteration draws the objects of the game's last frame as bare buffers (the limit), the
// same with the per-object state every object draw must issue, the same with the game's sky
// and ground behind it, and then one game frame, so that all four are measured under the same
// load of the machine. pct_limit compares the game's triangle rate with the bare limit on wall
// time, pct_limit_cpu on process CPU time; pct_state_limit_cpu compares it with the bare draw
// carrying the per-object state, pct_sky_limit_cpu with the bare draw with the sky and ground;
// sky_cpu_ms is what the sky and ground add to the bare draw.
void BM_GameFrame(benchmark::State& state) {
    bench->EnsureLoaded();
    GameMenu& game = bench->game;
    game.SetDrawingPath(static_cast<int>(state.range(0)));
    game.SetCullingMethod(static_cast<int>(state.range(1)));
    BareBuffers bare(game.Level());
    const Lights* lights = game.LightSet();
    const LevelLoader& level = game.Level();
    auto drawnByGame = [&] {
        return bare.ItemsOf({&level.visibleOpaque, &level.visibleTransparent, &level.effectList});
    };
    bench->Frame();
    std::vector<std::size_t> drawn = drawnByGame();
    bare.Draw(bench->camera, lights, drawn);
    double game_ms = 0.0, gl_ms = 0.0, triangles = 0.0, objects = 0.0, bareTriangles = 0.0;
    Elapsed gameTime, bareTime, stateTime, skyTime;
    const std::int64_t& poseUploads = gltiming::CallCounts()["BufferSubData"];
    const std::int64_t uploadsBefore = poseUploads;
    for (auto _ : state) {
        Timed(bareTime, [&] { bareTriangles += bare.Draw(bench->camera, lights, drawn); });
        bare.objectState = true;
        Timed(stateTime, [&] { bare.Draw(bench->camera, lights, drawn); });
        bare.objectState = false;
        bare.sky = game.LevelEffects();
        Timed(skyTime, [&] { bare.Draw(bench->camera, lights, drawn); });
        bare.sky = nullptr;
        FrameSplit split;
        Timed(gameTime, [&] { split = bench->Frame(); });
        state.SetIterationTime(split.frameMs / 1e3);
        game_ms += split.gameMs;
        gl_ms += split.glMs;
        triangles += bench->TrianglesDrawn();
        objects += game.RenderedObjects();
        drawn = drawnByGame();
    }
    using benchmark::Counter;
    state.counters["game_ms"] = Counter(game_ms, Counter::kAvgIterations);
    state.counters["gl_ms"] = Counter(gl_ms, Counter::kAvgIterations);
    state.counters["cpu_ms"] = Counter(gameTime.cpu * 1e3, Counter::kAvgIterations);
    state.counters["objects"] = Counter(objects, Counter::kAvgIterations);
    state.counters["collision"] = game.CollisionEnabled() ? 1.0 : 0.0;
    state.counters["tris"] = Counter(triangles, Counter::kAvgIterations);
    // Two per new pose in path 2 (positions and normals).
    state.counters["pose_uploads"] =
        Counter(static_cast<double>(poseUploads - uploadsBefore) / 2, Counter::kAvgIterations);
    state.counters["Mtris_s"] = triangles / gameTime.wall / 1e6;
    // The bare draws lag the game by one frame; their triangle counts are summed on their own.
    state.counters["pct_limit"] =
        100.0 * (triangles / gameTime.wall) / (bareTriangles / bareTime.wall);
    state.counters["pct_limit_cpu"] =
        100.0 * (triangles / gameTime.cpu) / (bareTriangles / bareTime.cpu);
    state.counters["pct_state_limit_cpu"] =
        100.0 * (triangles / gameTime.cpu) / (bareTriangles / stateTime.cpu);
    // The game's frame also draws the sky and ground wherever its objects leave the window
    // uncovered, which the bare limit does not: the same bare draw with that sky, for comparison.
    state.counters["pct_sky_limit_cpu"] =
        100.0 * (triangles / gameTime.cpu) / (bareTriangles / skyTime.cpu);
    state.counters["sky_cpu_ms"] =
        Counter((skyTime.cpu - bareTime.cpu) * 1e3, Counter::kAvgIterations);
    state.counters["fps"] = Counter(1.0, Counter::kIsIterationInvariantRate);
}

void BM_BareBufferLimit(benchmark::State& state) {
    bench->EnsureLoaded();
    BareBuffers bare(bench->game.Level());
    MeasureLimit(bare, 1, 10);
    for (auto _ : state) state.SetIterationTime(MeasureLimit(bare, 1, 0));
    state.counters["tris"] = bare.triangles;
    state.counters["Mtris_s"] =
        benchmark::Counter(bare.triangles / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The level's animated objects drawn through buffer objects, each at a pose of its own, so
// that every draw uploads a new pose into buffers that the previous draws of the same model
// still read: what the upload costs when nothing is shared. cpu_ms is process CPU time.
void BM_AnimatedUploads(benchmark::State& state) {
    bench->EnsureLoaded();
    GameMenu& game = bench->game;
    game.SetDrawingPath(2);
    std::vector<SceneObject*> animated;
    for (SceneObject* object : game.Level().allObjects) {
        if (object->model == nullptr || object->model->FrameCount() < 2) continue;
        object->animation.StartSet(0, true);
        animated.push_back(object);
    }
    int frame = 0;
    Elapsed elapsed;
    for (auto _ : state) {
        ++frame;
        Timed(elapsed, [&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            Camera view = bench->camera;
            view.Look();
            for (std::size_t i = 0; i < animated.size(); ++i) {
                AnimationState& playback = animated[i]->animation;
                playback.CurrentSet().blend = static_cast<double>((i * 7 + frame) % 100) / 100.0;
                Draw(*animated[i], 0.0);
            }
            glutSwapBuffers();
            glFinish();
        });
    }
    state.counters["objects"] = static_cast<double>(animated.size());
    state.counters["cpu_ms"] = elapsed.cpu * 1e3 / frame;
    state.counters["wall_ms"] = elapsed.wall * 1e3 / frame;
}

// Mean frame time of frames with the effect and of the same frames without it, interleaved in
// blocks so that a drift of the machine's load hits both alike. `prepare(on)` runs before
// every frame and turns the effect on or off; the first frame of each block is left out.
// Besides the wall time, the CPU time of the whole process (the software renderer's threads
// included), which a machine busy with other work inflates far less.
struct EffectTiming {
    double withMs = 0.0;
    double withoutMs = 0.0;
    double withCpuMs = 0.0;
    double withoutCpuMs = 0.0;
    double objectsWith = 0.0;
    double objectsWithout = 0.0;
    int blocks = 0;
};

template <typename Prepare>
void TimeEffectBlock(EffectTiming& timing, Prepare prepare) {
    constexpr int kFrames = 4;
    for (bool on : {true, false}) {
        prepare(on);
        bench->Frame();
        double ms = 0.0, objects = 0.0;
        const std::clock_t cpuStart = std::clock();
        for (int i = 0; i < kFrames; ++i) {
            prepare(on);
            ms += bench->Frame().frameMs;
            objects += bench->game.RenderedObjects();
        }
        const double cpuMs = 1e3 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        (on ? timing.withMs : timing.withoutMs) += ms / kFrames;
        (on ? timing.withCpuMs : timing.withoutCpuMs) += cpuMs / kFrames;
        (on ? timing.objectsWith : timing.objectsWithout) += objects / kFrames;
    }
    ++timing.blocks;
}

template <typename Prepare>
void RunEffectBenchmark(benchmark::State& state, Prepare prepare) {
    EffectTiming timing;
    for (auto _ : state) {
        const std::int64_t start = gltiming::NowNs();
        TimeEffectBlock(timing, prepare);
        state.SetIterationTime(static_cast<double>(gltiming::NowNs() - start) / 1e9);
    }
    const double n = timing.blocks > 0 ? timing.blocks : 1;
    state.counters["with_ms"] = timing.withMs / n;
    state.counters["without_ms"] = timing.withoutMs / n;
    state.counters["added_ms"] = (timing.withMs - timing.withoutMs) / n;
    state.counters["ratio"] = timing.withMs / timing.withoutMs;
    state.counters["with_cpu_ms"] = timing.withCpuMs / n;
    state.counters["without_cpu_ms"] = timing.withoutCpuMs / n;
    state.counters["cpu_ratio"] = timing.withCpuMs / timing.withoutCpuMs;
    state.counters["objects_with"] = timing.objectsWith / n;
    state.counters["objects_without"] = timing.objectsWithout / n;
}

// The kitchen's floor mirrors the room: the scene is drawn twice.
void BM_KitchenMirror(benchmark::State& state) {
    bench->EnsureKitchen();
    GameMenu& game = bench->game;
    game.SetDrawingPath(static_cast<int>(state.range(0)));
    game.SetCullingMethod(static_cast<int>(state.range(1)));
    RunEffectBenchmark(state, [&](bool on) { game.LevelEffects()->SetReflectionSwitch(on); });
    game.LevelEffects()->SetReflectionSwitch(true);
}

// The reference level with the ZozudezeTime motion blur (1) or the blur flash (2), which is
// one frame's request and so asked for before every frame. The editor mode keeps the frame
// from switching the blur off by the ZozudezeTime budget.
void BM_ReferenceScreenEffect(benchmark::State& state) {
    bench->EnsureLoaded();
    GameMenu& game = bench->game;
    game.SetDrawingPath(static_cast<int>(state.range(0)));
    game.SetCullingMethod(1);
    game.SetEditorMode(true);
    ScreenEffects& effects = *game.LevelEffects();
    if (state.range(1) == 1) {
        RunEffectBenchmark(state, [&](bool on) {
            if (effects.MotionBlur() != on) effects.SetMotionBlur(on);
        });
    } else {
        RunEffectBenchmark(state, [&](bool on) {
            if (on) game.RequestScreenFlash(15);
        });
    }
    effects.SetMotionBlur(false);
    game.SetEditorMode(false);
}

}  // namespace

BENCHMARK(BM_LoadReferenceLevel)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame)
    ->ArgNames({"path", "cull"})
    ->ArgsProduct({{0, 1, 2}, {-1, 0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBufferLimit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedUploads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceScreenEffect)
    ->ArgNames({"path", "effect"})
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitchenMirror)
    ->ArgNames({"path", "cull"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(640, 480);
    glutCreateWindow("Zumbrel bench");
    if (glewInit() != GLEW_OK) return EXIT_FAILURE;
    gltiming::HookGlew();
    SetFixedGlState();
    OnReshape(640, 480);

    const long baseKb = StatusKilobytes("VmHWM:");
    Bench game;
    bench = &game;
    game.overhead = gltiming::MeasureOverhead();
    game.EnsureLoaded();
    // Peak memory of the game on the running level, every path drawn once, before the limit
    // adds buffers of its own.
    for (int path : {0, 1, 2}) {
        game.game.SetDrawingPath(path);
        for (int method : {-1, 0, 1}) {
            game.game.SetCullingMethod(method);
            game.Frame();
        }
    }
    const long peakKb = StatusKilobytes("VmHWM:");
    {
        BareBuffers bare(game.game.Level());
        game.limitTrianglesPerSecond = bare.triangles / MeasureLimit(bare, 100, 20);
    }
    int triangles = 0;
    for (const SceneObject* object : game.game.Level().allObjects) triangles += Triangles(*object);
    std::printf("Reference level: %zu objects, %d triangles\n",
                game.game.Level().allObjects.size(), triangles);
    std::printf("Timer cost per GL call: %.1f ns inside, %.1f ns outside\n",
                game.overhead.insideNs, game.overhead.outsideNs);
    std::printf("Bare-buffer limit: %.2f Mtris/s\n", game.limitTrianglesPerSecond / 1e6);
    std::printf("Peak memory: %.1f MB with the level, %.1f MB before it (window and GL)\n",
                peakKb / 1024.0, baseKb / 1024.0);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench = nullptr;
    return 0;
}
