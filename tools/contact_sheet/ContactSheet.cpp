// SPDX-License-Identifier: GPL-3.0-or-later
// zumbrel_contact_sheet BUILD_DIR SHEET.png [ROOMS.png] [--only TEXT] [--tile PIXELS] [--back]
// Renders every model of the model list (each animation set of a creature in its own tile)
// and the menu backdrop through the game's own loader and object draw, under a real GL
// context, into one PNG contact sheet; with ROOMS.png also each mission's level seen from two
// corners and from behind the player, under the mission's light set. --only keeps the models whose file name contains TEXT, --tile sets
// the size of a model's tile (for a closer look), --back shows the models from behind (as the
// camera following the player sees the mosquito).
// Works on a scratch copy of BUILD_DIR/Data, because loading a model writes its log beside it.
#include "base/GL.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/Lights.h"
#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "input/Camera.h"
#include "render/ModelDrawing.h"
#include "world/LevelLoader.h"
#include "world/Mission.h"
#include "world/SceneObject.h"

namespace fs = std::filesystem;

namespace {

int modelTile = 320;
std::string onlyModels;
bool fromBehind = false;
const int kRoomTile = 640;
const int kColumns = 6;

struct Tile {
    int size = 0;
    std::vector<unsigned char> rgb;  // size x size, bottom row first (as GL reads)
};

// An offscreen colour, depth and stencil target of one tile.
class TileTarget {
public:
    explicit TileTarget(int size) : size(size) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    }
    void Bind() const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, size, size);
    }
    int Size() const { return size; }
    Tile Read() const {
        Tile tile;
        tile.size = size;
        tile.rgb.resize(static_cast<std::size_t>(size) * size * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_RGB, GL_UNSIGNED_BYTE, tile.rgb.data());
        return tile;
    }

private:
    int size;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};

void Label(const std::string& text, int line, int size) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.1f, 0.1f, 0.1f);
    glWindowPos2i(4, size - 14 - 13 * line);
    for (char c : text) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, c);
}

void SetUpFrame(float aspectNear, float farPlane) {
    glClearColor(0.86f, 0.88f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30.0, 1.0, aspectNear, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A key light from the upper left front, a fill light from the right, soft ambient.
void PlaceLights() {
    const GLfloat ambient[] = {0.35f, 0.35f, 0.35f, 1.0f};
    const GLfloat key[] = {0.85f, 0.85f, 0.82f, 1.0f};
    const GLfloat fill[] = {0.3f, 0.32f, 0.36f, 1.0f};
    const GLfloat keyDirection[] = {-0.5f, 0.8f, -0.6f, 0.0f};
    const GLfloat fillDirection[] = {0.8f, 0.2f, 0.3f, 0.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, key);
    glLightfv(GL_LIGHT0, GL_POSITION, keyDirection);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, fill);
    glLightfv(GL_LIGHT1, GL_POSITION, fillDirection);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
}

// The game's fixed state for drawing objects.
void GameDrawState() {
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

void DrawObject(SceneObject& object) {
    bool blend = object.texture != nullptr && object.texture->HasAlpha();
    if (blend) glEnable(GL_BLEND);
    Draw(object, 0.0);
    if (blend) glDisable(GL_BLEND);
}

// Looks at the object's box from the front (-z), left and above; view 1 from below (a
// ceiling), view 2 straight from +z (the backdrop).
void FrameBox(const BoundingBox& box, float scale, int view) {
    float centre[3], radius = 0.0f;
    for (int i = 0; i < 3; ++i) {
        centre[i] = (box.max[i] + box.min[i]) * 0.5f * scale;
        float half = (box.max[i] - box.min[i]) * 0.5f * scale;
        radius += half * half;
    }
    radius = std::max(std::sqrt(radius), 0.01f);
    float direction[3] = {-0.55f, view == 1 ? -0.6f : 0.45f, fromBehind ? 1.0f : -1.0f};
    if (view == 2) direction[0] = direction[1] = 0.0f, direction[2] = 1.0f;
    float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    float distance = radius / std::sin(15.0f * 3.14159265f / 180.0f) * 1.02f;
    SetUpFrame(distance * 0.05f, distance * 4.0f);
    gluLookAt(centre[0] + direction[0] / length * distance, centre[1] + direction[1] / length * distance,
              centre[2] + direction[2] / length * distance, centre[0], centre[1], centre[2], 0, 1, 0);
}

std::string BaseName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

std::vector<Tile> ModelTiles(LevelLoader& level, const TileTarget& target) {
    std::vector<Tile> tiles;
    std::vector<ModelInfo> records = level.modelListRecords;
    ModelInfo backdropRecord = ApplyDefaults(ModelInfo{});
    backdropRecord.modelFile = "Data/Models/Static/bg.md2";
    backdropRecord.textureFile = "Data/Textures/bg.jpg";
    backdropRecord.scale = 0.05f;
    records.push_back(backdropRecord);
    for (ModelInfo& record : records) {
        if (record.modelFile.find(onlyModels) == std::string::npos) continue;
        SceneObject* object = level.CreateObject(record);
        if (object == nullptr || object->model == nullptr || !object->model->IsLoaded()) {
            std::fprintf(stderr, "contact sheet: %s does not load\n", record.modelFile.c_str());
            continue;
        }
        object->position = Vector3();
        int sets = object->animation.SetCount();
        for (int set = 0; set < std::max(1, sets); ++set) {
            if (sets > 1) {
                object->animation.StartSet(set, true);
                AnimationSet& current = object->animation.CurrentSet();
                current.current = (current.start + current.end) / 2;  // a pose from the middle
                current.next = current.current;
            }
            const BoundingBox& box = object->model->Box(0);
            // Ceilings face down; the backdrop faces the menu camera (+z).
            bool ceiling = record.modelFile.find("ceiling") != std::string::npos;
            bool backdrop = record.modelFile == backdropRecord.modelFile;
            FrameBox(box, object->scale, ceiling ? 1 : (backdrop ? 2 : 0));
            PlaceLights();
            if (backdrop) glDisable(GL_LIGHTING);  // the menus draw it unlit
            DrawObject(*object);
            const MD2Header& header = object->model->Header();
            Label(BaseName(record.modelFile) + (sets > 1 ? " / " + object->animation.CurrentSet().name : ""), 0,
                  target.Size());
            char counts[96];
            float size[3];
            for (int i = 0; i < 3; ++i) size[i] = (box.max[i] - box.min[i]) * object->scale;
            std::snprintf(counts, sizeof counts, "%d tris %d verts %d fr  %.2fx%.2fx%.2f", header.numTris,
                          header.numVertices, header.numFrames, size[0], size[1], size[2]);
            Label(counts, 1, target.Size());
            tiles.push_back(target.Read());
        }
    }
    return tiles;
}

// Where a level view looks from: two opposite corners under the ceiling, or behind the player
// as the game's camera follows it (one unit back along its view down -z).
enum class LevelView { FrontLeftCorner, BackRightCorner, Player };

// One view of a level: all its objects, opaque first, under the mission's light set.
Tile LevelTile(const MissionRecord& mission, LevelView view, Camera& camera, const TileTarget& target) {
    LevelLoader level;
    level.Reset(&camera);
    level.LoadFile(mission.levelFile, ListKind::Level);
    BoundingBox room;
    Vector3 player;
    for (ModelInfo& record : level.levelRecords) {
        SceneObject* object = level.CreateObject(record);
        if (object == nullptr) continue;
        if (record.isPlayer) player = record.position;
        if (record.modelFile.find("_walls.md2") != std::string::npos) room = object->model->Box(0);
    }
    float eye[3], at[3];
    double fov = 60.0;
    if (view == LevelView::Player) {
        fov = 45.0;
        eye[0] = player.x, eye[1] = player.y, eye[2] = player.z + 1.0f;
        at[0] = player.x, at[1] = player.y, at[2] = player.z;
    } else if (view == LevelView::FrontLeftCorner) {
        eye[0] = room.min[0] + 0.4f, eye[1] = 2.5f, eye[2] = room.max[2] - 0.4f;
        at[0] = room.max[0] * 0.3f, at[1] = 0.7f, at[2] = room.min[2] * 0.5f;
    } else {
        eye[0] = room.max[0] - 0.4f, eye[1] = 2.4f, eye[2] = room.min[2] + 0.4f;
        at[0] = room.min[0] * 0.4f, at[1] = 0.7f, at[2] = room.max[2] * 0.5f;
    }
    SetUpFrame(0.05f, 200.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, 1.0, 0.05, 200.0);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(eye[0], eye[1], eye[2], at[0], at[1], at[2], 0, 1, 0);
    Lights lights;
    lights.SetUpLights(mission.lightSet);
    glEnable(GL_LIGHTING);
    lights.PlaceLights();
    for (SceneObject* object : level.opaqueObjects) DrawObject(*object);
    for (SceneObject* object : level.transparentObjects) DrawObject(*object);
    lights.RemoveLights();
    Label(BaseName(mission.levelFile) + ", light set " + std::to_string(mission.lightSet), 0, target.Size());
    Tile tile = target.Read();
    level.FreeContents();
    return tile;
}

// Tiles of one size, kColumns to a row.
bool SaveSheet(const std::vector<Tile>& tiles, int columnsWanted, const std::string& path) {
    if (tiles.empty()) return false;
    int size = tiles[0].size;
    int columns = std::min<int>(columnsWanted, static_cast<int>(tiles.size()));
    int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    FIBITMAP* sheet = FreeImage_Allocate(columns * size, rows * size, 24);
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        int column = static_cast<int>(t) % columns, row = static_cast<int>(t) / columns;
        for (int y = 0; y < size; ++y) {
            // FreeImage rows run bottom up like GL's, the sheet's first row of tiles on top.
            BYTE* line = FreeImage_GetScanLine(sheet, (rows - 1 - row) * size + y);
            for (int x = 0; x < size; ++x) {
                const unsigned char* p = &tiles[t].rgb[(static_cast<std::size_t>(y) * size + x) * 3];
                BYTE* q = line + (column * size + x) * 3;
                q[FI_RGBA_RED] = p[0];
                q[FI_RGBA_GREEN] = p[1];
                q[FI_RGBA_BLUE] = p[2];
            }
        }
    }
    bool saved = FreeImage_Save(FIF_PNG, sheet, path.c_str(), 0);
    FreeImage_Unload(sheet);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--only" && i + 1 < argc)
            onlyModels = argv[++i];
        else if (argument == "--back")
            fromBehind = true;
        else if (argument == "--tile" && i + 1 < argc)
            modelTile = std::max(64, std::atoi(argv[++i]));
        else
            paths.push_back(argument);
    }
    if (paths.size() < 2) {
        std::fprintf(stderr, "usage: %s BUILD_DIR SHEET.png [ROOMS.png] [--only TEXT] [--tile PIXELS] [--back]\n", argv[0]);
        return 2;
    }
    fs::path sheetPath = fs::absolute(paths[1]);
    fs::path roomsPath = paths.size() > 2 ? fs::absolute(paths[2]) : fs::path();
    fs::path scratch = fs::temp_directory_path() / ("zumbrel-sheet-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    fs::copy(fs::path(paths[0]) / "Data", scratch / "Data", fs::copy_options::recursive);
    fs::current_path(scratch);

    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(64, 64);
    glutCreateWindow("Zumbrel contact sheet");
    glutHideWindow();
    if (glewInit() != GLEW_OK) return 1;

    TileTarget target(modelTile);
    target.Bind();
    GameDrawState();
    Texture::SetFilterMode(2);
    Camera camera;
    LevelLoader level;
    level.Reset(&camera);
    level.LoadFile(LevelLoader::kModelListFile, ListKind::ModelList);
    int status = SaveSheet(ModelTiles(level, target), kColumns, sheetPath.string()) ? 0 : 1;
    level.FreeContents();

    if (!roomsPath.empty()) {
        TileTarget roomTarget(kRoomTile);
        roomTarget.Bind();
        std::vector<Tile> rooms;
        Mission missions;
        missions.LoadMissions();
        for (const MissionRecord& mission : missions.Missions())
            for (LevelView view : {LevelView::FrontLeftCorner, LevelView::BackRightCorner, LevelView::Player})
                rooms.push_back(LevelTile(mission, view, camera, roomTarget));
        if (!SaveSheet(rooms, 3, roomsPath.string())) status = 1;
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(scratch);
    std::printf("contact sheet: %s\n", sheetPath.c_str());
    return status;
}
