// SPDX-License-Identifier: GPL-3.0-or-later
// Checksums of a mission as it stands on disk.
#include "app/MissionDigest.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "app/Sha256.h"
#include "world/Mission.h"

namespace {

// Each piece goes in as its length, 8 bytes low byte first (300 gives 2C 01 00 00 00 00 00 00),
// then its bytes, so a split point cannot move: block "ab" with level "c" hashes apart from "a"
// with "bc".
void AddPiece(Sha256& digest, const std::string& bytes) {
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(bytes.size()) >> (8 * i));
    digest.Add(length, sizeof length);
    digest.Add(bytes.data(), bytes.size());
}

}  // namespace

std::string MissionContentDigest(const MissionRecord& mission, std::string& error) {
    std::ifstream file(mission.levelFile, std::ios::binary);
    const std::string level{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.is_open() || file.bad()) {
        error = "cannot read " + mission.levelFile;
        return "";
    }
    MissionRecord progressFree = mission;
    // Cleared on a copy, so unlocking the mission leaves its digest, and the replays and best runs
    // tied to it, unchanged.
    progressFree.unlocked = false;
    Sha256 digest;
    AddPiece(digest, MissionBlock(progressFree));
    AddPiece(digest, level);
    return digest.HexDigest();
}
