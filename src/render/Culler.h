// SPDX-License-Identifier: GPL-3.0-or-later
// Per-frame culling of a level's objects and the ordered drawing of the visible lists.
//
// Cull fills the level's visible opaque and visible transparent lists and gives each visible
// object its depth along the view direction: method 0 tests each object's box display list
// with occlusion queries, method 1 tests against the camera plane ("ZCulling"), any other value
// culls nothing. The caller empties the visible lists and the effect list at the start of every
// frame. DrawLists then draws them in a fixed order of stages. All but Depth need the level
// bound; Cull with method 0 and DrawLists need a GL context.
#pragma once

#include <vector>

#include "base/Vector3.h"

class LevelLoader;
class SceneObject;

// Where this frame is seen from.
struct CullView {
    Vector3 cameraPosition;  // the occlusion method measures depth from here
    Vector3 eyePosition;     // ZCulling measures from here (behind the player when following)
    Vector3 viewDirection;   // normalised
};

// What one DrawLists call needs to know about this frame.
struct DrawFrame {
    double worldSeconds = 0.0;   // time step of every object but the player
    double playerSeconds = 0.0;  // real frame time × the player time factor
    double realSeconds = 0.0;    // drives the see-through fade
    bool transparency = true;    // blend the transparent list
    bool seeThrough = true;      // fade the effect list
    bool drawForceBoxes = false; // editor with the force-box display on
    std::vector<int> skipIds;    // objects with these ids are left out (reflection passes)
};

class Culler {
public:
    // Number of culling methods besides "none"; F8 cycles through them and then to -1.
    static constexpr int kMethodCount = 2;
    int MethodCount() const { return kMethodCount; }

    // The level whose lists are culled and drawn; it must outlive the binding. nullptr unbinds.
    void Bind(LevelLoader* level);
    bool IsBound() const { return level != nullptr; }

    void Cull(int method, const CullView& view);
    // The transparent list and the effect list, farthest first; equal depths keep list order.
    void SortVisible();
    // Stages of DrawLists, drawn in this order by kAllStages.
    static constexpr int kVisibleOpaqueStage = 0;
    static constexpr int kVisibleTransparentStage = 1;
    static constexpr int kEffectListStage = 2;
    static constexpr int kForceBoxStage = 3;
    static constexpr int kAllStages = -1;

    // Draws one stage, or all four. Returns the number of object draws (force boxes are not
    // counted).
    // The model-view matrix the lists are drawn under is the caller's (mirrored or not).
    int DrawLists(int stage, const DrawFrame& frame);

    // Signed distance of `position` in front of `from` along the unit `direction`.
    static float Depth(Vector3 position, Vector3 from, Vector3 direction);
    // Alpha the effect list is drawn with: falls from 1 towards 0.4, back to 1 once empty.
    float FadeAlpha() const { return fadeAlpha; }

private:
    void CullByCameraPlane(const CullView& view);
    void CullByOcclusionQueries(const CullView& view);
    void CullNothing(const CullView& view);
    int DrawStage(int stage, const DrawFrame& frame);
    int DrawObjects(bool skipViewBlockers, bool visibleTransparent, const DrawFrame& frame);
    void BeginFade(float step, float limit);
    void DrawForceBoxes();

    LevelLoader* level = nullptr;
    float fadeAlpha = 1.0f;
};
