// SPDX-License-Identifier: GPL-3.0-or-later
// Image decoding with FreeImage and upload into three filtered textures.
#include "assets/Texture.h"

#include <FreeImage.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "base/GL.h"
#include "base/LogSwitches.h"

int Texture::filterMode = 2;

namespace {
// Format from the file's signature, else from its extension; none when FreeImage cannot read it
// or the path is not a regular file (a FIFO would block the read, a device never end it).
FIBITMAP* DecodeImage(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return nullptr;
    return FreeImage_Load(format, path.c_str(), 0);
}
}  // namespace

Texture::Texture(const std::string& path) : filePath(path) {
    if (!logswitch::kTexture) return;
    // Every texture writes to the one file: the first of the run empties it, the rest append.
    static bool logEmptied = false;
    log.Open("Texture.txt", kComponentName, 1.0f, !logEmptied);
    logEmptied = true;
}

Texture::Texture(int screenWidth, int screenHeight, unsigned int target)
    : width(screenWidth), height(screenHeight), bytesPerPixel(4) {
    glGenTextures(3, names);
    glBindTexture(target, names[0]);
    glTexImage2D(target, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameterf(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameterf(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(target, 0);
}

Texture::~Texture() {
    if (names[0] != 0) glDeleteTextures(3, names);
}

bool Texture::Load() {
    FIBITMAP* decoded = DecodeImage(filePath);
    if (names[0] != 0) glDeleteTextures(3, names);  // loading again replaces the old names
    glGenTextures(3, names);
    if (decoded == nullptr) {
        // The names exist without an image; objects using them draw untextured.
        for (int i = 0; i < 3; ++i) Upload(names[i], i + 1, nullptr);
        return false;
    }
    FreeImage_FlipVertical(decoded);
    width = static_cast<int>(FreeImage_GetWidth(decoded));
    height = static_cast<int>(FreeImage_GetHeight(decoded));
    hasAlpha = FreeImage_IsTransparent(decoded) != FALSE;
    FIBITMAP* converted = FreeImage_ConvertTo32Bits(decoded);
    if (converted == nullptr) {
        FreeImage_Unload(decoded);
        width = height = 0;
        for (int i = 0; i < 3; ++i) Upload(names[i], i + 1, nullptr);
        return false;
    }
    bytesPerPixel = static_cast<int>(FreeImage_GetBPP(converted)) / 8;

    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * bytesPerPixel);
    FreeImage_ConvertToRawBits(pixels.data(), converted, width * bytesPerPixel,
                               static_cast<unsigned>(bytesPerPixel * 8), 0xFF0000, 0x00FF00,
                               0x0000FF, TRUE);
    // FreeImage keeps B, G, R, A in memory on little-endian hosts; OpenGL is given R, G, B, A.
    if (FreeImage_IsLittleEndian()) {
        for (std::size_t i = 0; i + 2 < pixels.size(); i += static_cast<std::size_t>(bytesPerPixel))
            std::swap(pixels[i], pixels[i + 2]);
    }
    for (int i = 0; i < 3; ++i) Upload(names[i], i + 1, pixels.data());
    FreeImage_Unload(converted);
    FreeImage_Unload(decoded);
    if (logswitch::kTexture) {
        log.buffer << "Texture loaded: " << filePath << " (" << width << " x " << height << ")";
        log.Flush(false);
    }
    return true;
}

void Texture::Upload(unsigned int name, int quality, const unsigned char* pixels) {
    const GLenum target = GL_TEXTURE_2D;
    glBindTexture(target, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (quality == 1) {
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    } else if (quality == 2) {
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(target, GL_GENERATE_MIPMAP, 1);
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (pixels != nullptr && width > 0 && height > 0)
        glTexImage2D(target, 0, bytesPerPixel, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGetError();  // upload errors are cleared and ignored: the texture simply stays empty
    glBindTexture(target, 0);
}

void Texture::SetFilterMode(int mode) { filterMode = mode < 0 ? 0 : (mode > 2 ? 2 : mode); }

void Texture::CycleFilterMode() { filterMode = filterMode >= 2 ? 0 : filterMode + 1; }
