// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the game directory's refresh as its checksum file ".shipped", over a
// small shipped tree and a game directory holding one file the player has changed. Whatever the
// checksum file says, every shipped file must end up present, and the player's file may only
// be replaced when the checksum file named exactly its contents as shipped. A breach aborts,
// so the fuzzer reports it like a crash.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "FuzzScratchDirectory.h"
#include "app/GameDirectory.h"
#include "app/Sha256.h"

namespace {

namespace fs = std::filesystem;

const char* const kPlayersFile = "Level/player.txt";
const char* const kPlayersText = "saved by the player\n";

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (EnterFuzzScratchDirectory("game_directory")) {
        Write("shipped/Level/player.txt", "shipped level\n");
        Write("shipped/Mission/mislist.txt", "Data/Mission/one.txt\n");
        Write("shipped/Mission/one.txt", "START\nEND\n");
    }
    std::error_code ignored;
    fs::remove_all("game", ignored);
    Write(fs::path("game/Data") / kPlayersFile, kPlayersText);
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    Write(fs::path("game") / GameDirectory::kManifestName, manifest);

    std::ostringstream messages;
    if (!GameDirectory("game").UpdateFrom("shipped", messages)) std::abort();
    for (const char* file : {"Level/player.txt", "Mission/mislist.txt", "Mission/one.txt"})
        if (!fs::is_regular_file(fs::path("game/Data") / file)) std::abort();
    const std::string namedAsShipped = Sha256::OfText(kPlayersText) + " " + kPlayersFile;
    if (Read(fs::path("game/Data") / kPlayersFile) != kPlayersText &&
        manifest.find(namedAsShipped) == std::string::npos)
        std::abort();
    return 0;
}
