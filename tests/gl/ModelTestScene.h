// SPDX-License-Identifier: GPL-3.0-or-later
// A small scene for drawing models in the GL test window: a perspective view down −z, a
// textured test model written to a scratch directory, and an image writer for textures.
#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "base/GL.h"
#include "support/GlPixels.h"
#include "support/MD2TestModels.h"
#include "support/ScratchDirectory.h"
#include "world/SceneObject.h"

namespace modelscene {

// Writes a PNG whose pixel (x, y), y counted from the top row of the image, is colour(x, y).
template <typename ColourFunction>
void WriteImage(const std::string& path, int width, int height, int bitsPerPixel,
                ColourFunction colour) {
    FIBITMAP* image = FreeImage_Allocate(width, height, bitsPerPixel);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::vector<int> c = colour(x, y);  // r, g, b[, a]
            RGBQUAD quad{};
            quad.rgbRed = static_cast<BYTE>(c[0]);
            quad.rgbGreen = static_cast<BYTE>(c[1]);
            quad.rgbBlue = static_cast<BYTE>(c[2]);
            quad.rgbReserved = static_cast<BYTE>(c.size() > 3 ? c[3] : 255);
            // FreeImage counts scanlines from the bottom of the image.
            FreeImage_SetPixelColor(image, x, height - 1 - y, &quad);
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, path.c_str(), 0));
    FreeImage_Unload(image);
}

// Clears to black and looks down −z from the origin with a 60° field of view, in the game's
// fixed state (clockwise front faces, depth test with GL_LEQUAL, normals normalised), with
// lighting, culling, blending and texturing off, whatever earlier tests left behind.
inline void BeginFrame() {
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 640.0 / 480.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A model loaded from a file in the current (scratch) directory, in the given draw mode.
inline std::unique_ptr<MD2Loader> LoadModel(const MD2Description& description, int mode,
                                            const std::string& name = "test.md2") {
    std::ofstream(name, std::ios::binary) << WriteMD2(description);
    auto model = std::make_unique<MD2Loader>();
    model->SetDrawMode(mode);
    EXPECT_TRUE(model->Load(name, false));
    return model;
}

// Quadrants red, green, blue and white: tells which way up and how a texture landed.
inline std::unique_ptr<Texture> QuadrantTexture() {
    WriteImage("quadrants.png", 8, 8, 24, [](int x, int y) -> std::vector<int> {
        if (y < 4) return x < 4 ? std::vector<int>{255, 0, 0} : std::vector<int>{0, 255, 0};
        return x < 4 ? std::vector<int>{0, 0, 255} : std::vector<int>{255, 255, 255};
    });
    auto texture = std::make_unique<Texture>("quadrants.png");
    EXPECT_TRUE(texture->Load());
    return texture;
}

inline std::vector<unsigned char> ReadFrame() {
    std::vector<unsigned char> pixels(640 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

inline int LitPixels(const std::vector<unsigned char>& frame) {
    int lit = 0;
    for (std::size_t i = 0; i < frame.size(); i += 4)
        if (frame[i] != 0 || frame[i + 1] != 0 || frame[i + 2] != 0) ++lit;
    return lit;
}

}  // namespace modelscene
