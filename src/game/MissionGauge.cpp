// SPDX-License-Identifier: GPL-3.0-or-later
// The mission gauge of the heads-up display: the blood bar with the mark of the blood the
// mission asks for, and under it the ZozudezeTime left.
#include "game/Menu.h"

#include "base/GL.h"
#include "base/WindowQueries.h"
#include "render/Overlay2D.h"

namespace {
constexpr float kLeft = 60.0f;
constexpr float kTop = 40.0f;
constexpr float kBarWidth = 160.0f;
constexpr float kBarHeight = 15.0f;
constexpr float kTimeBarHeight = 5.0f;
// Pixels per unit of blood: 100 fills the bar.
constexpr float kPixelsPerBlood = kBarWidth / 100.0f;
// The time bar turns yellow this many seconds before the budget is spent.
constexpr double kHurrySeconds = 3.0;

void BlendedRectangle(float red, float green, float blue, float alpha, float width,
                      float height) {
    glEnable(GL_BLEND);
    glColor4f(red, green, blue, alpha);
    glRectf(0.0f, 0.0f, width, height);
    glDisable(GL_BLEND);
}
}  // namespace

void Menu::DrawMissionGauge(float blood, int requiredBlood, double used, double limit) {
    const double remaining = (1.0 - used / limit) * kBarWidth;
    const bool hurry = used > limit - kHurrySeconds;
    const WindowQueries& window = ActiveWindowQueries();
    BeginOverlay2D(true, static_cast<float>(window.windowWidth()),
                   static_cast<float>(window.windowHeight()));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTranslatef(kLeft, kTop, 0.0f);

    BlendedRectangle(0.6f, 0.0f, 0.0f, 0.3f, kBarWidth, kBarHeight);
    // No blood draws nothing: a negative width would spill out to the left of the frame.
    const int level = static_cast<int>(blood * kPixelsPerBlood);
    if (level > 0) {
        BlendedRectangle(0.6f, 0.0f, 0.0f, 0.5f, static_cast<float>(level), kBarHeight);
    }
    const int mark = static_cast<int>(static_cast<float>(requiredBlood) * kPixelsPerBlood);
    if (mark > 0) {
        glPushMatrix();
        glTranslatef(static_cast<float>(mark), 0.0f, 0.0f);
        BlendedRectangle(0.9f, 0.0f, 0.0f, 0.5f, 1.0f, kBarHeight);
        glPopMatrix();
    }
    if (remaining > 0.0) {
        glTranslatef(0.0f, kBarHeight, 0.0f);
        if (hurry) BlendedRectangle(1.0f, 1.0f, 0.0f, 0.8f, static_cast<float>(remaining),
                                    kTimeBarHeight);
        else BlendedRectangle(0.2f, 0.2f, 0.2f, 0.8f, static_cast<float>(remaining),
                              kTimeBarHeight);
    }
    EndOverlay2D();
}
