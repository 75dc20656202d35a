// SPDX-License-Identifier: GPL-3.0-or-later
// The screen-effects object's textures, the sky and ground, and the full-screen effects made
// from a copy of the frame.
#include "render/ScreenEffects.h"

#include "assets/Texture.h"
#include "base/GL.h"
#include "base/WindowQueries.h"
#include "render/Overlay2D.h"

namespace {
// The sky and ground are squares 20000 units wide, centred under the eye, one unit above and one
// unit below it.
constexpr float kSkyHeight = 1.0f;      // above the eye
constexpr float kGroundHeight = -1.0f;  // below the eye
constexpr float kHalfSize = 10000.0f;
constexpr float kGroundRepeat = 20000.0f;
// These are the texture-coordinate half-spans of the cloud layers. Layer 1 repeats 2000 times
// across the square, one picture per 10 units; layer 2 repeats 5000 times, one per 4 units, so its
// clouds are smaller.
constexpr float kLayer1Extent = 0.1f * kHalfSize;
constexpr float kLayer2Extent = 0.25f * kHalfSize;
constexpr float kLayer1Speed = 0.025f;  // texture widths per second
constexpr float kLayer2Speed = 0.05f;
constexpr float kCloudLayerMix = 0.6f;
constexpr float kBurstAlpha = 0.44f;
constexpr float kBurstColourAlpha = 0.25f;
constexpr float kBurstUnitWeight = 1.0f / 9.0f;
constexpr int kBurstUnits = 4;

// Keeps the scroll near 0..1 by taking off one whole repeat, which leaves the picture unchanged:
// 0.99 + 0.025 gives 0.015.
float Scrolled(float scroll, float step) {
    scroll += step;
    return scroll > 1.0f ? scroll - 1.0f : scroll;
}

// Texture unit `unit` on the rectangle target with the screen copy, combined as `envMode`.
void UseScreenOnUnit(int unit, unsigned int name, GLint envMode) {
    // The texture environment and the enable belong to the active unit, so the unit is selected
    // first. Callers switch GL_TEXTURE_RECTANGLE_ARB off again on each unit they used.
    glActiveTexture(GL_TEXTURE0 + unit);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
}
}  // namespace

// The window size is read once here; later changes reach the object only through CheckWindowSize.
ScreenEffects::ScreenEffects(const std::string& groundTexture, const std::string& skyTexture)
    : windowWidth(ActiveWindowQueries().windowWidth()),
      windowHeight(ActiveWindowQueries().windowHeight()),
      skyTexture(std::make_unique<Texture>(skyTexture)),
      groundTexture(std::make_unique<Texture>(groundTexture)),
      maskTexture(std::make_unique<Texture>(kMaskTexture)) {
    this->skyTexture->Load();
    this->groundTexture->Load();
    maskTexture->Load();
    RemakeScreenTexture();
}

ScreenEffects::~ScreenEffects() = default;

void ScreenEffects::RemakeScreenTexture() {
    // The old Texture object is destroyed before the new one is made.
    screenTexture.reset();
    screenTexture = std::make_unique<Texture>(windowWidth, windowHeight, GL_TEXTURE_RECTANGLE_ARB);
    // Every lookup lands on a texel centre (whole-pixel offsets): nearest sampling gives the
    // same picture as linear and costs the software renderer a good deal less.
    GLint boundBefore = 0;
    // The rectangle binding is saved and put back, so a rectangle texture the caller has bound
    // stays bound after the filter change.
    glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE_ARB, &boundBefore);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, screenTexture->Name(0));
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<GLuint>(boundBefore));
}

void ScreenEffects::DrawSky(const Vector3& eye, double dt, bool behindDrawn) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (behindDrawn) {
        // Depth 1 passes only where the cleared depth is still 1.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Depth writes stay off, so objects blended later still test against the opaque objects'
        // depths and not the sky's.
        glDepthMask(GL_FALSE);
        glDepthRange(1.0, 1.0);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // Two cloud layers of the same picture at different scales and speeds: the second
    // brightens the first where it has clouds.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, skyTexture->Name(2));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, skyTexture->Name(2));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    // GL_BLEND with this white colour gives prev × (1 − tex) + tex: a unit-0 value of 0.5 under a
    // layer-2 value of 0.5 becomes 0.75.
    const GLfloat layerColour[4] = {1.0f, 1.0f, 1.0f, kCloudLayerMix};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, layerColour);

    const float a1 = skyScroll1 - kLayer1Extent, b1 = skyScroll1 + kLayer1Extent;
    const float a2 = skyScroll2 - kLayer2Extent, b2 = skyScroll2 + kLayer2Extent;
    const float skyY = eye.y + kSkyHeight;
    // The texture coordinates do not depend on the eye, so the pictures travel with the planes and
    // the viewer never comes closer to a cloud.
    const float corners[4][2] = {{eye.x + kHalfSize, eye.z + kHalfSize},
                                 {eye.x + kHalfSize, eye.z - kHalfSize},
                                 {eye.x - kHalfSize, eye.z - kHalfSize},
                                 {eye.x - kHalfSize, eye.z + kHalfSize}};
    const float layer1[4][2] = {{a1, a1}, {a1, b1}, {b1, b1}, {b1, a1}};
    const float layer2[4][2] = {{a2, a2}, {a2, b2}, {b2, b2}, {b2, a2}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glMultiTexCoord2f(GL_TEXTURE0, layer1[i][0], layer1[i][1]);
        glMultiTexCoord2f(GL_TEXTURE1, layer2[i][0], layer2[i][1]);
        glVertex3f(corners[i][0], skyY, corners[i][1]);
    }
    glEnd();
    // Unit 1 is still active here, so it is switched off before unit 0.
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);

    // The scroll advances after drawing and shows on the next frame: 20 ms moves layer 1 by
    // 0.0005.
    skyScroll1 = Scrolled(skyScroll1, static_cast<float>(dt) * kLayer1Speed);
    skyScroll2 = Scrolled(skyScroll2, static_cast<float>(dt) * kLayer2Speed);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, groundTexture->Name(2));
    const float groundY = eye.y + kGroundHeight;
    // The ground repeats 20000 times over 20000 units, one picture per unit, and does not scroll.
    const float ground[4][2] = {
        {0.0f, 0.0f}, {kGroundRepeat, 0.0f}, {kGroundRepeat, kGroundRepeat}, {0.0f, kGroundRepeat}};
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(ground[i][0], ground[i][1]);
        glVertex3f(corners[i][0], groundY, corners[i][1]);
    }
    glEnd();

    glFrontFace(GL_CCW);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glPopAttrib();
}

// The two vectors stay parallel, so reflectionStrengths[i] belongs to reflectiveObjects[i]. An
// object added twice is kept twice.
void ScreenEffects::AddReflective(bool on, SceneObject* object, float strength) {
    reflectionsPresent = on;
    // A false `on` clears both lists and drops the flag, so ReflectionsPresent stays false until
    // the next registration.
    if (!on) {
        reflectiveObjects.clear();
        reflectionStrengths.clear();
        return;
    }
    reflectiveObjects.push_back(object);
    reflectionStrengths.push_back(strength);
}

void ScreenEffects::CheckWindowSize() {
    const int width = ActiveWindowQueries().windowWidth();
    const int height = ActiveWindowQueries().windowHeight();
    if (width == windowWidth && height == windowHeight) return;
    windowWidth = width;
    windowHeight = height;
    RemakeScreenTexture();
    // The new copy holds no frame yet: laying it over the next one would flash it dark.
    firstBlurFrame = motionBlur;
}

// Switching on remakes the texture even when blur is already on; switching off remakes it only
// when blur was on.
void ScreenEffects::SetMotionBlur(bool on) {
    if (on) {
        motionBlur = true;
        RemakeScreenTexture();
        firstBlurFrame = true;
    } else if (motionBlur) {
        motionBlur = false;
        RemakeScreenTexture();
    }
}

void ScreenEffects::WindowQuad(int units, bool maskOnUnit0) const {
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    const float tw = static_cast<float>(screenTexture->Width());
    const float th = static_cast<float>(screenTexture->Height());
    // Window rows run downwards, texture rows upwards.
    const float screen[4][2] = {{0.0f, 0.0f}, {0.0f, h}, {w, h}, {w, 0.0f}};
    // glCopyTexSubImage2D stores the window's bottom row at t 0, so the top-left window corner (0,
    // 0) takes texel (0, th). Rectangle textures use pixel coordinates, hence tw and th instead of
    // 1.
    const float texel[4][2] = {{0.0f, th}, {0.0f, 0.0f}, {tw, 0.0f}, {tw, th}};
    const float mask[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    // With the mask, unit 0 gets the mask's 0..1 coordinates and the screen coordinates go to
    // units 1 through `units`.
    const int first = maskOnUnit0 ? 1 : 0;
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        if (maskOnUnit0) glMultiTexCoord2f(GL_TEXTURE0, mask[i][0], mask[i][1]);
        for (int unit = first; unit < first + units; ++unit) {
            glMultiTexCoord2d(GL_TEXTURE0 + unit, texel[i][0], texel[i][1]);
        }
        glVertex2f(screen[i][0], screen[i][1]);
    }
    glEnd();
}

void ScreenEffects::BlurOverlay(float alpha) {
    // On the first blurred frame alpha is forced to 0, which skips the quad below. The flag is
    // then cleared, so only one frame is skipped.
    if (firstBlurFrame) alpha = 0.0f;
    firstBlurFrame = false;

    BeginOverlay2D(true, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The copy at alpha over the frame: alpha 0.6 keeps 60% of the previous frame.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The window quads are wound against the game's front face: they must not be culled.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    if (multitexture) {
        // Unit 0 takes the colour's alpha through the mask; unit 1 the previous frame's
        // colours with that alpha.
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, maskTexture->CurrentName());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        UseScreenOnUnit(1, screenTexture->Name(0), GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        // Unit 1's alpha comes from unit 0's result, so the copy's own alpha is ignored and the
        // mask decides how much of it shows.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        if (alpha != 0.0f) {
            glColor4f(1.0f, 1.0f, 1.0f, alpha);
            WindowQuad(1, true);
        }
        // Unit 1 is switched off while it is still active; then unit 0 is selected again and
        // switched off.
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
    } else {
        UseScreenOnUnit(0, screenTexture->Name(0), GL_MODULATE);
        if (alpha != 0.0f) {
            glColor4f(1.0f, 1.0f, 1.0f, alpha);
            WindowQuad(1, false);
        }
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
    }
    glDisable(GL_BLEND);
    EndOverlay2D();
}

void ScreenEffects::CaptureScreen(bool clear) {
    GLint boundBefore = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE_ARB, &boundBefore);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, screenTexture->Name(0));
    // Copies the lower-left windowWidth × windowHeight pixels of the read buffer to texel (0, 0);
    // RemakeScreenTexture made the texture at that size.
    glCopyTexSubImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, 0, 0, 0, 0, windowWidth, windowHeight);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, static_cast<GLuint>(boundBefore));
    if (!clear) return;
    // The caller's clear colour is saved and restored, so the buffers clear to transparent black
    // without changing it.
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glLoadIdentity();
}

void ScreenEffects::DrawCapture() {
    BeginOverlay2D(true, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    UseScreenOnUnit(0, screenTexture->Name(0), GL_MODULATE);
    glFrontFace(GL_CW);
    WindowQuad(1, false);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    EndOverlay2D();
}

// Each unit samples the same copy through its own texture matrix, translated by that unit's offset
// in pixels because rectangle coordinates are pixels. With offset (3, 0), a unit reads the copy 3
// pixels further along s.
void ScreenEffects::SetBurstUnits(const float offsets[4][2]) const {
    const GLfloat unitWeight[4] = {1.0f, 1.0f, 1.0f, kBurstUnitWeight};
    for (int unit = 0; unit < kBurstUnits; ++unit) {
        // Unit 0 starts from the colour; the others lighten what the units before gave.
        UseScreenOnUnit(unit, screenTexture->Name(0), unit == 0 ? GL_COMBINE : GL_BLEND);
        if (unit > 0) glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, unitWeight);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glTranslatef(offsets[unit][0], offsets[unit][1], 0.0f);
        glMatrixMode(GL_MODELVIEW);
    }
}

// glPushAttrib does not save texture matrices, so they are reset to identity here. The loop runs
// downwards so that unit 0 ends up active.
void ScreenEffects::ResetBurstUnits() const {
    for (int unit = kBurstUnits - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
    }
}

// Two passes of four shifted copies, straight and then diagonal, make the eight directions. Both
// passes sample the same captured frame, not each other's result. Each pass is blended at constant
// alpha 0.44: 44% pass and 56% of what is on the screen.
void ScreenEffects::BlurBurst(int offsetPixels) {
    const float d = static_cast<float>(offsetPixels);
    BeginOverlay2D(true, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendColor(1.0f, 1.0f, 1.0f, kBurstAlpha);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glColor4f(1.0f, 1.0f, 1.0f, kBurstColourAlpha);

    const float straight[4][2] = {{0.0f, d}, {-d, 0.0f}, {d, 0.0f}, {0.0f, -d}};
    SetBurstUnits(straight);
    WindowQuad(kBurstUnits, false);
    ResetBurstUnits();
    const float diagonal[4][2] = {{d, -d}, {-d, -d}, {d, d}, {-d, d}};
    SetBurstUnits(diagonal);
    WindowQuad(kBurstUnits, false);
    ResetBurstUnits();

    glDisable(GL_BLEND);
    EndOverlay2D();
}
