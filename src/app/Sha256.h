// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 digests of files, as lowercase hex: the game directory remembers which content it
// shipped by these, in the same form as `sha256sum` prints them.
#pragma once

#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256();

    void Add(const void* bytes, std::size_t count);
    // Ends the message; the object must not be added to afterwards.
    std::string HexDigest();

    static std::string OfText(const std::string& bytes);
    // Empty when the file cannot be read.
    static std::string OfFile(const std::string& path);

private:
    void Compress(const unsigned char* block);

    std::uint32_t state[8];
    unsigned char pending[64];
    std::size_t pendingCount = 0;
    std::uint64_t totalBytes = 0;
};
