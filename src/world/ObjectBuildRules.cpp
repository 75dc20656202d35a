// SPDX-License-Identifier: GPL-3.0-or-later
// Instance names, creature kinds and force box edits.
#include "world/ObjectBuildRules.h"

namespace {
constexpr std::size_t kExtensionLength = 4;  // ".md2"
}

std::string MakeInstanceName(const std::string& modelFile, int counter) {
    // "tree.md2" has eight characters and loses its last four; "a.md2" keeps "a", while "md2" is
    // too short and leaves an empty stem, giving "_7" for counter 7.
    const std::string stem = modelFile.size() > kExtensionLength
                                 ? modelFile.substr(0, modelFile.size() - kExtensionLength)
                                 : std::string();
    const std::string full = stem + "_" + std::to_string(counter);
    // The cut happens after the counter has been joined on, and since a number holds no "/", only
    // the directory part is ever removed.
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

CreatureKind CreatureKindFromName(const std::string& name) {
    if (name == "HUMAN") return Human;
    if (name == "BIRD") return Bird;
    if (name == "EGG") return Egg;
    if (name == "ANTIMOS") return AntiZozudeze;
    return NoCreature;
}

void ApplyBoxEdits(const std::array<BoxEdit, 6>& edits, Vector3& boxMin, Vector3& boxMax) {
    // The order matches the BoxSide values, so edits[i] changes the side whose value is i.
    float* sides[] = {&boxMin.x, &boxMax.x, &boxMin.y, &boxMax.y, &boxMin.z, &boxMax.z};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const BoxEdit& edit = edits[i];
        if (!edit.given) continue;
        // Operators are compared as whole texts, so "**" or an empty op leaves the side unchanged.
        if (edit.op == "*") *sides[i] *= edit.value;
        else if (edit.op == "+") *sides[i] += edit.value;
        else if (edit.op == "=") *sides[i] = edit.value;
    }
}
