// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the block-file reader as a level file and then as a model list, in
// a scratch directory that holds one complete model-info file ("m.md2.ini") for MODEL= lines.
#include <cstdint>
#include <fstream>

#include "FuzzScratchDirectory.h"
#include "world/LevelLoader.h"

namespace {

const char* const kModelInfo =
    "NAME=HUMAN\nTYPE=PSO\nMODEL=m.md2\nTEXTURE=m.png\nSCALE=2\nMROT=0\nUSEGL\nISWORLD\n"
    "MAT=skin\nNOBFC\nANIM=1\nLOOPANIM\nNEXTANIM=2\nLOOPNEXTANIM\nFPS=0,9\nFPS=1,4\n"
    "PFORCE=1\nPFSTRENGTH=3\nPFGRAVRAD=2.5\nPFDIR=0,1,0\nFBMINX=*,2\nFBMAXX=+,1\n"
    "FBMINY==,0\nFBMAXY=*,3\nFBMINZ=+,-1\nFBMAXZ==,4\nROT=0,45,0\nROTONCEY=90\n"
    "L_AMB=0.1,0.1,0.1,1\nL_DIF=1,1,1,1\nL_SPE=0,0,0,1\nL_EMI=0,0,0,1\nL_SHI=8\n"
    "SOUND=a.wav,a\nSOUND=b.wav,b\nFX_REFLECTION,0.4\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (EnterFuzzScratchDirectory("level")) std::ofstream("m.md2.ini", std::ios::binary) << kModelInfo;
    {
        std::ofstream input("input.txt", std::ios::binary | std::ios::trunc);
        input.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LevelLoader loader;
    loader.Reset(nullptr);
    loader.LoadFile("input.txt", ListKind::Level);
    loader.LoadFile("input.txt", ListKind::ModelList);
    return 0;
}
