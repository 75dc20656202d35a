// SPDX-License-Identifier: GPL-3.0-or-later
// Writes placed objects as level file blocks.
#include "world/LevelFileFormat.h"

#include <locale>
#include <sstream>

namespace {
// MROT= is left out at this value, which is also the default of LevelFileEntry::modelRotation.
constexpr float kModelDefaultRotation = -90.0f;
}

std::string FormatLevelFile(const std::vector<LevelFileEntry>& entries) {
    std::ostringstream out;
    // The classic locale keeps a point as the decimal separator, matching ReadNumber, which reads
    // with the same locale.
    out.imbue(std::locale::classic());
    for (const LevelFileEntry& entry : entries) {
        out << "START\n";
        out << "MODEL=" << entry.modelFile << "\n";
        out << "TEXTURE=" << entry.textureFile << "\n";
        if (entry.isPlayer) out << "ISPLAYER\n";
        out << "POSITION=" << entry.position.x << "," << entry.position.y << ","
            << entry.position.z << "\n";
        out << "SCALE=" << entry.scale << "\n";
        if (entry.modelRotation != kModelDefaultRotation) {
            out << "MROT=" << entry.modelRotation << "\n";
        }
        if (entry.isForce) {
            // The box as it now is; "=" makes it replace whatever the model-info edits give.
            out << "FBMINX==," << entry.boxMin.x << "\n";
            out << "FBMAXX==," << entry.boxMax.x << "\n";
            out << "FBMINY==," << entry.boxMin.y << "\n";
            out << "FBMAXY==," << entry.boxMax.y << "\n";
            out << "FBMINZ==," << entry.boxMin.z << "\n";
            out << "FBMAXZ==," << entry.boxMax.z << "\n";
        }
        // A zero yaw writes no line, just as an unset one does.
        if (entry.yawOnceSet && entry.yawOnce != 0.0f) {
            out << "ROTONCEY=" << entry.yawOnce << "\n";
        }
        // The comma is the one separator character the FX_REFLECTION reader drops before reading
        // the strength.
        if (entry.reflectionOn) out << "FX_REFLECTION," << entry.reflectionStrength << "\n";
        out << "END\n\n";
    }
    return out.str();
}
