// SPDX-License-Identifier: GPL-3.0-or-later
// zumbrel_contentgen OUTPUT_DIR: writes every model, texture and sound of the game under
// OUTPUT_DIR/Data, and the program's icons under OUTPUT_DIR/Icons. The same program always
// writes the same bytes.
#include <cstdio>
#include <exception>

#include "Icons.h"
#include "Models.h"
#include "OutputTree.h"
#include "Sounds.h"
#include "Textures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        contentgen::OutputTree out(argv[1]);
        contentgen::WriteTextures(out);
        contentgen::WriteSounds(out);
        contentgen::WriteModels(out);
        contentgen::WriteIcons(out);
        std::printf("contentgen: %zu files under %s\n", out.Written().size(), argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
