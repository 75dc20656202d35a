// The in-game frame on a reference level of about 200 objects and 100,000 triangles built from
// the generated content (animated creatures, static furniture, transparent glass and markers),
// for each drawing path and culling method, next to the limit of the same triangles drawn as
// bare buffer objects without the game. Also the loading: the frame time of each object
// created, and the game's peak memory on the level. The screen effects are timed against the
// same frames without them, frames of both kinds interleaved: the kitchen with and without its
// mirrored floor, the reference level with and without the ZozudezeTime motion blur or the
// blur flash.
//
//   cmake --build build --target bench_frame
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_frame
//
// Per frame: frame_ms (display callback through glFinish), game_ms (the game's own work: the
// frame outside GL, GLU and GLUT drawing calls), gl_ms (inside those calls, plus waiting for
// the GL to finish), tris (triangles drawn), Mtris_s, pct_limit (triangle rate against the
// bare-buffer limit). The timer's own cost per call is measured and taken off.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "assets/Lights.h"
#include "assets/MD2Loader.h"
#include "assets/ModelDrawing.h"
#include "assets/Texture.h"
#include "ReferenceLevel.h"
#include "bench_frame_gl_timing.h"
#include "game/GameMenu.h"
#include "game/Menu.h"
#include "render/ScreenEffects.h"
#include "input/Camera.h"
#include "input/Controls.h"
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
};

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
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glLoadIdentity();
        glEnable(GL_CULL_FACE);
        glPushMatrix();
        game.RunFrame();
        glPopMatrix();
        glutSwapBuffers();
        const std::int64_t finishStart = gltiming::NowNs();
        glFinish();
        const std::int64_t end = gltiming::NowNs();
        gltiming::enabled = false;
        const double calls = static_cast<double>(gltiming::calls - callsBefore);
        const double insideMs = (static_cast<double>(gltiming::insideNs - insideBefore) -
                                 calls * overhead.insideNs) / 1e6;
        FrameSplit split;
        split.frameMs = static_cast<double>(end - start) / 1e6;
        split.glMs = insideMs + static_cast<double>(end - finishStart) / 1e6;
        split.gameMs = split.frameMs - split.glMs - calls * overhead.outsideNs / 1e6;
        return split;
    }

    // Chooses the reference level and runs its loading frames; the frame that creates the last
    // object also runs the level, so it is left out of the object figures.
    void Load(benchmark::State* state) {
        game.SetState(0);
        game.SetState(6);
        const double loadingScreenMs = Frame().frameMs;
        double slowestCached = 0.0, slowestNew = 0.0, cachedSum = 0.0;
        int cached = 0, fresh = 0;
        while (!game.LevelLoaded()) {
            const std::size_t models = game.Level().models.size();
            const std::size_t textures = game.Level().textures.size();
            const double ms = Frame().frameMs;
            if (game.LevelLoaded()) break;
            const bool loadedSomething =
                game.Level().models.size() != models || game.Level().textures.size() != textures;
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
        }
        // A fixed view over the hall, the player in front of it.
        camera.SetAll(Vector3(0.0f, 3.0f, 2.0f), Vector3(0.0f, -0.3f, -1.0f),
                      Vector3(0.0f, 1.0f, 0.0f));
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
    gltiming::Overhead overhead;
    double limitTrianglesPerSecond = 0.0;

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
            glPushMatrix();
            glLoadIdentity();
            std::copy_n(ObjectMatrix(*object), 16, item.matrix);
            glPopMatrix();
            items.push_back(item);
            triangles += Triangles(*object);
        }
    }
    ~BareBuffers() {
        for (Mesh& mesh : meshes) glDeleteBuffers(4, mesh.names);
    }

    void Draw(const Camera& camera) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        Camera view = camera;
        view.Look();
        lights.PlaceLights();
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (const Item& item : items) {
            const Mesh& mesh = meshes[item.mesh];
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
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDisable(GL_TEXTURE_2D);
        glutSwapBuffers();
        glFinish();
    }

    void SetUpLights() { lights.SetUpLights(-1); }
    void RemoveLights() { lights.RemoveLights(); }
    int triangles = 0;

private:
    struct Mesh {
        GLuint names[4] = {0, 0, 0, 0};
        int indexCount = 0;
    };
    struct Item {
        std::size_t mesh = 0;
        GLuint texture = 0;
        float scale = 1.0f;
        float matrix[16] = {};
    };
    template <typename T>
    static void Upload(GLenum target, GLuint name, const std::vector<T>& data) {
        glBindBuffer(target, name);
        glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(target, 0);
    }

    std::vector<Mesh> meshes;
    std::vector<Item> items;
    Lights lights;
};

// Seconds per frame of the bare-buffer limit, over `frames` frames after `warmUp` frames (the
// software renderer compiles its pipeline for new state in the first frames).
double MeasureLimit(BareBuffers& bare, int frames, int warmUp) {
    for (int i = 0; i < warmUp; ++i) bare.Draw(bench->camera);
    const std::int64_t start = gltiming::NowNs();
    for (int i = 0; i < frames; ++i) bare.Draw(bench->camera);
    return static_cast<double>(gltiming::NowNs() - start) / 1e9 / frames;
}

void BM_LoadReferenceLevel(benchmark::State& state) {
    for (auto _ : state) {
        const std::int64_t start = gltiming::NowNs();
        bench->Load(&state);
        state.SetIterationTime(static_cast<double>(gltiming::NowNs() - start) / 1e9);
    }
}

void BM_GameFrame(benchmark::State& state) {
    bench->EnsureLoaded();
    GameMenu& game = bench->game;
    game.SetDrawingPath(static_cast<int>(state.range(0)));
    game.SetCullingMethod(static_cast<int>(state.range(1)));
    bench->Frame();
    double game_ms = 0.0, gl_ms = 0.0, triangles = 0.0, drawn = 0.0, seconds = 0.0;
    for (auto _ : state) {
        const FrameSplit split = bench->Frame();
        state.SetIterationTime(split.frameMs / 1e3);
        game_ms += split.gameMs;
        gl_ms += split.glMs;
        seconds += split.frameMs / 1e3;
        triangles += bench->TrianglesDrawn();
        drawn += game.RenderedObjects();
    }
    using benchmark::Counter;
    state.counters["game_ms"] = Counter(game_ms, Counter::kAvgIterations);
    state.counters["gl_ms"] = Counter(gl_ms, Counter::kAvgIterations);
    state.counters["objects"] = Counter(drawn, Counter::kAvgIterations);
    state.counters["tris"] = Counter(triangles, Counter::kAvgIterations);
    const double rate = triangles / seconds;
    state.counters["Mtris_s"] = rate / 1e6;
    state.counters["pct_limit"] = 100.0 * rate / bench->limitTrianglesPerSecond;
    state.counters["fps"] = Counter(1.0, Counter::kIsIterationInvariantRate);
}

void BM_BareBufferLimit(benchmark::State& state) {
    bench->EnsureLoaded();
    BareBuffers bare(bench->game.Level());
    bare.SetUpLights();
    MeasureLimit(bare, 1, 10);
    for (auto _ : state) state.SetIterationTime(MeasureLimit(bare, 1, 0));
    state.counters["tris"] = bare.triangles;
    state.counters["Mtris_s"] =
        benchmark::Counter(bare.triangles / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    bare.RemoveLights();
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
        bare.SetUpLights();
        game.limitTrianglesPerSecond = bare.triangles / MeasureLimit(bare, 100, 20);
        bare.RemoveLights();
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
