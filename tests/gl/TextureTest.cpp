// SPDX-License-Identifier: GPL-3.0-or-later
// Textures: decoded bytes as OpenGL receives them, the three filtered names, and the screen
// texture.
#include "gl/ModelTestScene.h"

using modelscene::WriteImage;

namespace {
// Texel (x, y) of level 0 of `name`, y counted from the bottom row as OpenGL stores it.
std::vector<int> Texel(unsigned int name, int width, int height, int x, int y) {
    std::vector<unsigned char> texels(static_cast<std::size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are read back tightly packed, which is what the index computed below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Each texel is four bytes, row after row, so texel (0, 1) of a 4-wide image starts at byte 4
    // * (1 * 4 + 0) = 16.
    const std::size_t i = 4 * (static_cast<std::size_t>(y) * width + x);
    return {texels[i], texels[i + 1], texels[i + 2], texels[i + 3]};
}

// Reads one parameter of `name`, then unbinds it so the texture is not left bound for the GL calls
// that follow.
GLint Filter(unsigned int name, GLenum which) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}
}  // namespace

TEST(Texture, PureRedArrivesAsRGBAInEveryName) {
    ScratchDirectory scratch;
    // 24 bits: red at the image's top-left corner, blue elsewhere.
    WriteImage("red.png", 4, 2, 24, [](int x, int y) -> std::vector<int> {
        return x == 0 && y == 0 ? std::vector<int>{255, 0, 0} : std::vector<int>{0, 0, 255};
    });
    Texture texture("red.png");
    ASSERT_TRUE(texture.Load());
    EXPECT_EQ(texture.Width(), 4);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_FALSE(texture.HasAlpha());
    // Names 0, 1 and 2 must all hold the same decoded bytes; only their filtering differs.
    for (int i = 0; i < 3; ++i) {
        // The image's top row is the texture's top row (t = 1).
        EXPECT_EQ(Texel(texture.Name(i), 4, 2, 0, 1), (std::vector<int>{255, 0, 0, 255})) << i;
        EXPECT_EQ(Texel(texture.Name(i), 4, 2, 0, 0), (std::vector<int>{0, 0, 255, 255})) << i;
    }
}

TEST(Texture, TransparentImagesReportAlphaAndKeepIt) {
    ScratchDirectory scratch;
    // A 32-bit image with alpha 128 must keep that alpha and not be forced to opaque.
    WriteImage("glass.png", 2, 2, 32, [](int, int) { return std::vector<int>{10, 20, 30, 128}; });
    Texture texture("glass.png");
    ASSERT_TRUE(texture.Load());
    EXPECT_TRUE(texture.HasAlpha());
    EXPECT_EQ(Texel(texture.Name(2), 2, 2, 1, 1), (std::vector<int>{10, 20, 30, 128}));
}

TEST(Texture, ThreeNamesFilterNearestLinearAndMipmappedAndTheModeChoosesOne) {
    ScratchDirectory scratch;
    WriteImage("grey.png", 8, 8, 24, [](int, int) { return std::vector<int>{90, 90, 90}; });
    Texture texture("grey.png");
    ASSERT_TRUE(texture.Load());
    EXPECT_EQ(Filter(texture.Name(0), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(Filter(texture.Name(0), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(Filter(texture.Name(1), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(Filter(texture.Name(2), GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(Filter(texture.Name(2), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // The mipmapped name has its smaller levels.
    GLint smallest = 0;
    glBindTexture(GL_TEXTURE_2D, texture.Name(2));
    // An 8x8 image halves 8, 4, 2, 1, so level 3 is the first level whose width is 1.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &smallest);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(smallest, 1);

    // The filter mode is global to all textures, so it is saved and restored to keep other tests
    // from seeing the mode this loop leaves behind.
    const int saved = Texture::FilterMode();
    for (int mode : {0, 1, 2}) {
        Texture::SetFilterMode(mode);
        EXPECT_EQ(texture.CurrentName(), texture.Name(mode));
    }
    Texture::SetFilterMode(saved);
}

TEST(Texture, UnreadableFilesGiveNamesWithoutAnImage) {
    ScratchDirectory scratch;
    scratch.WriteFile("broken.png", "not an image at all");
    // A missing file and a file whose bytes are not an image must both fail to load.
    for (const char* path : {"missing.png", "broken.png"}) {
        Texture texture(path);
        EXPECT_FALSE(texture.Load()) << path;
        EXPECT_EQ(texture.Width(), 0) << path;
        EXPECT_FALSE(texture.HasAlpha()) << path;
        // Even without an image the texture names exist as GL textures, and the names stay
        // distinct.
        EXPECT_TRUE(glIsTexture(texture.Name(0))) << path;
        EXPECT_NE(texture.Name(0), texture.Name(2)) << path;
    }
}

TEST(Texture, ScreenTextureHasExactlyTheWindowSize) {
    // A rectangle texture of 800 by 600 keeps the window's exact size, with no rounding to powers
    // of two.
    Texture screen(800, 600, GL_TEXTURE_RECTANGLE_ARB);
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, screen.Name(0));
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_ARB, 0, GL_TEXTURE_HEIGHT, &height);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_WRAP_S, &wrap);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    // None of the calls above may have raised a GL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
