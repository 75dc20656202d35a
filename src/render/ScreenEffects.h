// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a running level's frame draws besides its objects: the scrolling sky and the
// ground behind the scene, planar reflections in objects marked reflective, and full-screen
// effects made from a copy of the frame (the ZozudezeTime motion blur with its soft-focus mask,
// the blur flash).
//
// Made when a level starts running and destroyed with it; needs a GL context for its whole
// life and holds four textures: sky, ground, the soft-focus mask and the window-sized screen
// copy on GL_TEXTURE_RECTANGLE_ARB. A missing image leaves its texture without picture (the
// plane is drawn untextured); nothing else can fail. Every call leaves the GL state (enables,
// bindings, texture units, blending, stencil, matrices) as it found it.
//
// Frame order: culling with AddReflective for each visible reflective object, then
// ReflectionPasses with the sky when ReflectionsPresent, else the caller draws the opaque list,
// the sky behind it and the other lists; then the full-screen steps: CheckWindowSize,
// BlurOverlay, CaptureScreen, DrawCapture, BlurBurst.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Vector3.h"

class Culler;
class Lights;
class SceneObject;
class Texture;
struct DrawFrame;

class ScreenEffects {
public:
    static constexpr const char* kMaskTexture = "Data/Textures/fx_softmb2.png";

    // Loads the ground, sky and mask images and makes the screen texture at the window size.
    ScreenEffects(const std::string& groundTexture, const std::string& skyTexture);
    ~ScreenEffects();
    ScreenEffects(const ScreenEffects&) = delete;
    ScreenEffects& operator=(const ScreenEffects&) = delete;

    // The sky (two cloud layers scrolling by dt) above and the grass below the eye, drawn
    // without depth so that everything after lies in front of them. Both move with the eye.
    // With `behindDrawn` they go only where nothing has been drawn yet this frame (at the far
    // end of the depth range, without writing depth): drawn after the opaque objects and
    // before anything blended, the picture is the same, and the renderer skips the shading of
    // every covered pixel.
    void DrawSky(const Vector3& eye, double dt, bool behindDrawn = false);

    // Registers a visible reflective object for this frame's passes with the alpha of its
    // surface over the reflection. `on` false empties the list instead.
    void AddReflective(bool on, SceneObject* object, float strength);
    // For each registered object in order: the stencil mark of its surface, the scene mirrored
    // in the plane y = 0 inside it (the object itself left out), the surface blended over the
    // reflection, the far side of the surface, the unmirrored scene without the frame's
    // reflective objects and the force boxes. Every object advances (animation, path, spin,
    // the see-through fade) once, however many surfaces: in the first surface's mark and
    // mirrored scene. The mirrored transparent list is blended whatever `frame.transparency`.
    // With `skyEye` the first pass also draws the sky for that eye (scrolled by the frame's
    // world time) behind what is drawn, inside the surface after the mirrored opaque objects
    // and outside it after the unmirrored ones: the picture of the sky drawn before the passes.
    // Empties the list afterwards. Returns the number of object draws of the scenes.
    int ReflectionPasses(Culler& culler, const DrawFrame& frame, Lights* lights,
                         const Vector3* skyEye = nullptr);
    // True once an object was registered since the last passes.
    bool ReflectionsPresent() const { return reflectionsPresent && !reflectiveObjects.empty(); }
    const std::vector<SceneObject*>& ReflectiveObjects() const { return reflectiveObjects; }

    // Re-makes the screen texture when the window size changed since it was made; the next
    // blurred frame then draws no trail, like the first one.
    void CheckWindowSize();
    // The ZozudezeTime look. Switching re-makes the screen texture; the first frame after
    // switching on draws no trail (the copy would be stale).
    void SetMotionBlur(bool on);
    bool MotionBlur() const { return motionBlur; }
    // Lays the previous frame's copy over this one at `alpha` (times the mask's alpha with
    // the soft focus on).
    void BlurOverlay(float alpha);
    // Copies the frame into the screen texture; with `clear` the colour and depth buffers are
    // cleared and the model-view matrix reset, ready for DrawCapture.
    void CaptureScreen(bool clear);
    // The copy back over the whole window.
    void DrawCapture();
    // The flash: copies of the frame, smeared `offsetPixels` apart in eight directions, blended
    // over what is on the screen.
    void BlurBurst(int offsetPixels);

    // Key 7: the motion blur through the soft-focus mask (two texture units) or plain.
    bool SoftFocus() const { return multitexture; }
    void SetSoftFocus(bool on) { multitexture = on; }

    bool ReflectionSwitch() const { return reflectionSwitch; }
    void SetReflectionSwitch(bool on) { reflectionSwitch = on; }
    // View blockers are drawn see-through (and reflective objects registered) only while set.
    bool SeeThroughSwitch() const { return seeThroughSwitch; }
    void SetSeeThroughSwitch(bool on) { seeThroughSwitch = on; }

    int ScreenWidth() const { return windowWidth; }
    int ScreenHeight() const { return windowHeight; }
    const Texture& ScreenTexture() const { return *screenTexture; }
    float SkyScroll1() const { return skyScroll1; }
    float SkyScroll2() const { return skyScroll2; }

private:
    void RemakeScreenTexture();
    // A quad over the whole window with the screen texture's pixel coordinates on `units`
    // texture units (and the mask's 0..1 coordinates on unit 0 when `maskOnUnit0`).
    void WindowQuad(int units, bool maskOnUnit0) const;
    void SetBurstUnits(const float offsets[4][2]) const;
    void ResetBurstUnits() const;

    int windowWidth = 0;
    int windowHeight = 0;
    std::unique_ptr<Texture> screenTexture;
    std::unique_ptr<Texture> skyTexture;
    std::unique_ptr<Texture> groundTexture;
    std::unique_ptr<Texture> maskTexture;
    bool firstBlurFrame = false;
    bool multitexture = true;
    float skyScroll1 = 0.0f;
    float skyScroll2 = 0.0f;
    std::vector<SceneObject*> reflectiveObjects;
    std::vector<float> reflectionStrengths;
    bool reflectionsPresent = true;
    bool reflectionSwitch = true;
    bool seeThroughSwitch = true;
    bool motionBlur = false;
};
