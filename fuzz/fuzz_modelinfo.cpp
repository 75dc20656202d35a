// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the model-info reader: the bytes are the ".ini" file of a model
// that two level blocks name, so the second use goes through the model-info cache.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "FuzzScratchDirectory.h"
#include "world/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterFuzzScratchDirectory("modelinfo");
    {
        std::ofstream info("f.md2.ini", std::ios::binary | std::ios::trunc);
        info.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LevelLoader loader;
    loader.Reset(nullptr);
    for (int block = 0; block < 2; ++block) {
        loader.ProcessLine("START", ListKind::Level);
        loader.ProcessLine("MODEL=f.md2", ListKind::Level);
        loader.ProcessLine("POSITION=1,2,3", ListKind::Level);
        loader.ProcessLine("FX_REFLECTION", ListKind::Level);
        loader.ProcessLine("END", ListKind::Level);
    }
    if (loader.levelRecords.size() != 2) std::abort();  // every START ... END block counts
    return 0;
}
