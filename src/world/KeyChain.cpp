// SPDX-License-Identifier: GPL-3.0-or-later
// The key chain: one table row per step, in the order the keys must appear.
#include "world/KeyChain.h"

#include <cstring>
#include <vector>

#include "world/ContentText.h"

namespace {

using Apply = void (*)(ModelInfo& record, const std::string& value, const Vector3& camera);

// One row of the chain, found by its step number: the prefix a line must begin with, the function
// applied to the text after it, and the step that follows a match in block files and in model-info
// files, where 0 marks a step that kind of file does not have.
struct ChainStep {
    const char* key;
    Apply apply;
    int nextInBlock;
    int nextInModelInfo;
};

// Row indices of LOOPANIM and LOOPNEXTANIM in kChain; these keys carry no value, so ApplyChainLine
// clears their flags when a scan walks past them without a match.
constexpr int kLoopAnimationStep = 14;
constexpr int kLoopNextAnimationStep = 16;

// Items one to three of a list become x, y, z; a missing item keeps that component.
void ReadVector(Vector3& vector, const std::string& value) {
    const std::vector<std::string> items = SplitList(value);
    float* components[] = {&vector.x, &vector.y, &vector.z};
    // Items past the third are ignored, and an empty value still gives one empty item, so it sets
    // x to 0.
    for (std::size_t i = 0; i < items.size() && i < 3; ++i) *components[i] = ReadNumber(items[i]);
}

void ReadColour(Colour& colour, bool& given, const std::string& value) {
    const std::vector<std::string> items = SplitList(value);
    // With fewer items than the colour has components, both the colour and its given flag stay
    // untouched; items past that count are ignored.
    if (items.size() < colour.size()) return;
    for (std::size_t i = 0; i < colour.size(); ++i) colour[i] = ReadNumber(items[i]);
    given = true;
}

// The operator, then the number; with one item only the operator is set.
void ReadBoxEdit(BoxEdit& edit, const std::string& value) {
    const std::vector<std::string> items = SplitList(value);
    // SplitList gives at least one item even for empty text, so items[0] always exists; "=,1.5"
    // gives op "=" and value 1.5.
    edit.op = items[0];
    if (items.size() > 1) edit.value = ReadNumber(items[1]);
    edit.given = true;
}

// One instantiation per side gives each box-edit row a plain function pointer, as the Apply type
// requires.
template <BoxSide side>
void ApplyBoxEdit(ModelInfo& r, const std::string& v, const Vector3&) {
    ReadBoxEdit(r.boxEdits[side], v);
}

// Indexed by step, and each row's next fields name the row where the next scan starts. FPS= and
// SOUND= lead back to themselves, so several may follow one another, each appending a pair.
const ChainStep kChain[] = {
    {"", nullptr, 0, 0},  // steps count from 1
    {"NAME=", [](ModelInfo& r, const std::string& v, const Vector3&) { r.name = v; }, 2, 2},
    {"TYPE=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.typeName = v;
         // Any other type name leaves kind as it was.
         if (v == "SO") r.kind = 1;
         else if (v == "PSO") r.kind = 2;
     },
     3, 3},
    {"MODEL=", [](ModelInfo& r, const std::string& v, const Vector3&) { r.modelFile = v; }, 4,
     4},
    {"TEXTURE=", [](ModelInfo& r, const std::string& v, const Vector3&) { r.textureFile = v; },
     5, 7},
    {"ISPLAYER",
     [](ModelInfo& r, const std::string&, const Vector3& camera) {
         r.isPlayer = true;
         // In block files POSITION= is the following step, so a POSITION= line after ISPLAYER
         // replaces the camera position.
         r.position = camera;
     },
     6, 0},
    {"POSITION=", [](ModelInfo& r, const std::string& v, const Vector3&) { ReadVector(r.position, v); },
     7, 0},
    {"SCALE=", [](ModelInfo& r, const std::string& v, const Vector3&) { r.scale = ReadNumber(v); },
     8, 8},
    {"MROT=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.modelRotation = ReadNumber(v);
         r.modelRotationGiven = true;
     },
     9, 9},
    {"USEGL", [](ModelInfo& r, const std::string&, const Vector3&) { r.useGlCommands = true; },
     10, 10},
    {"ISWORLD", [](ModelInfo& r, const std::string&, const Vector3&) { r.isWorld = true; }, 11,
     11},
    {"MAT=", [](ModelInfo& r, const std::string& v, const Vector3&) { r.materialName = v; }, 12,
     12},
    {"NOBFC", [](ModelInfo& r, const std::string&, const Vector3&) { r.noBackfaceCulling = true; },
     13, 13},
    {"ANIM=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.animation = ReadInteger(v);
         r.animationGiven = true;
     },
     14, 14},
    {"LOOPANIM", [](ModelInfo& r, const std::string&, const Vector3&) { r.loopAnimation = true; },
     15, 15},
    {"NEXTANIM=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.nextAnimation = ReadInteger(v);
         r.nextAnimationGiven = true;
     },
     16, 16},
    {"LOOPNEXTANIM",
     [](ModelInfo& r, const std::string&, const Vector3&) { r.loopNextAnimation = true; }, 17, 17},
    {"FPS=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         const std::vector<std::string> items = SplitList(v);
         if (items.size() < 2) return;
         // Both vectors are pushed or neither is, so here they grow as parallel lists of animation
         // and frame rate.
         r.fpsAnimations.push_back(ReadInteger(items[0]));
         r.fpsValues.push_back(ReadInteger(items[1]));
     },
     17, 17},
    {"PFORCE=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.pushForce = ReadInteger(v);
         r.pushForceGiven = true;
     },
     19, 19},
    {"PFSTRENGTH=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.pushStrength = ReadInteger(v);
         r.pushStrengthGiven = true;
     },
     20, 20},
    {"PFGRAVRAD=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.gravityRadius = ReadNumber(v);
         r.gravityRadiusGiven = true;
     },
     21, 21},
    {"PFDIR=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         ReadVector(r.pushDirection, v);
         r.pushDirectionGiven = true;
     },
     22, 22},
    {"FBMINX=", ApplyBoxEdit<MinX>, 23, 23},
    {"FBMAXX=", ApplyBoxEdit<MaxX>, 24, 24},
    {"FBMINY=", ApplyBoxEdit<MinY>, 25, 25},
    {"FBMAXY=", ApplyBoxEdit<MaxY>, 26, 26},
    {"FBMINZ=", ApplyBoxEdit<MinZ>, 27, 27},
    {"FBMAXZ=", ApplyBoxEdit<MaxZ>, 28, 28},
    {"ROT=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         ReadVector(r.rotation, v);
         r.rotationGiven = true;
     },
     29, 29},
    {"ROTONCEY=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.yawOnce = ReadNumber(v);
         r.yawOnceGiven = true;
     },
     30, 30},
    {"L_AMB=",
     [](ModelInfo& r, const std::string& v, const Vector3&) { ReadColour(r.ambient, r.ambientGiven, v); },
     31, 31},
    {"L_DIF=",
     [](ModelInfo& r, const std::string& v, const Vector3&) { ReadColour(r.diffuse, r.diffuseGiven, v); },
     32, 32},
    {"L_SPE=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         ReadColour(r.specular, r.specularGiven, v);
     },
     33, 33},
    {"L_EMI=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         ReadColour(r.emission, r.emissionGiven, v);
     },
     34, 34},
    {"L_SHI=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         r.shininess = ReadNumber(v);
         r.shininessGiven = true;
     },
     35, 35},
    {"SOUND=",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         const std::vector<std::string> items = SplitList(v);
         if (items.size() < 2) return;
         // File and name are pushed together, so the two sound vectors stay the same length.
         r.soundFiles.push_back(items[0]);
         r.soundNames.push_back(items[1]);
         r.soundGiven = true;
     },
     35, 35},
    // The number follows one separator character of any kind ("FX_REFLECTION,0.6" as the
    // level writer puts it, or "FX_REFLECTION=0.6"); the bare key keeps the default strength.
    {"FX_REFLECTION",
     [](ModelInfo& r, const std::string& v, const Vector3&) {
         if (!v.empty()) r.reflection = ReadNumber(v.substr(1));
         r.reflectionGiven = true;
     },
     37, 37},
};

// A row added or removed without moving kChainEnd stops the build here.
static_assert(sizeof(kChain) / sizeof(kChain[0]) == kChainEnd, "one row per step");

}  // namespace

int ApplyChainLine(ModelInfo& record, const std::string& line, int& step, ChainFile file,
                   const Vector3& cameraPosition) {
    // A step below kChainStart begins at NAME=, never at the empty row 0; a step at or past
    // kChainEnd tries nothing and returns 0.
    for (int s = step < kChainStart ? kChainStart : step; s < kChainEnd; ++s) {
        const ChainStep& row = kChain[s];
        const int next = file == ChainFile::Block ? row.nextInBlock : row.nextInModelInfo;
        if (next == 0) continue;  // a step this kind of file does not have
        if (StartsWith(line, row.key)) {
            // The key is stripped and the rest passed on: "SCALE=2" applies "2"; for value-less
            // keys such as USEGL the rest is ignored.
            row.apply(record, line.substr(std::strlen(row.key)), cameraPosition);
            step = next;
            // The row index returned is never below kChainStart, so 0 can only mean no match, and
            // callers can tell which key matched.
            return s;
        }
        // A value-less key passed over counts as absent: matching FX_REFLECTION from step 8 walks
        // past both rows and clears loop flags set earlier. An unmatched line scanned from a step
        // before these rows clears them too.
        if (s == kLoopAnimationStep) record.loopAnimation = false;
        if (s == kLoopNextAnimationStep) record.loopNextAnimation = false;
    }
    return 0;
}
