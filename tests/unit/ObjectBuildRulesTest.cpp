// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/ObjectBuildRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchDirectory.h"
#include "world/NewMapNames.h"

// The name is the model file's base name with only its last extension removed, then "_" and the
// counter. For example, Data/Models/Static/room.v2.md2 with 1 gives room.v2_1, and an empty base
// such as .md2 gives just _3.
TEST(ObjectBuildRules, InstanceNames) {
    const struct {
        const char* modelFile;
        int counter;
        const char* name;
    } cases[] = {
        {"Data/Models/tree.md2", 5, "tree_5"},
        {"tree.md2", 12, "tree_12"},
        {"Data/Models/Static/room.v2.md2", 1, "room.v2_1"},
        {"Data/Models/.md2", 3, "_3"},
        {"md2", 4, "_4"},  // too short to have an extension: nothing before the "_"
        {"", 1, "_1"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeInstanceName(c.modelFile, c.counter), c.name);
}

// Only the four exact upper-case names map to a kind. Lower case, a trailing space, a longer name,
// the empty string and UNDEFINED all give NoCreature.
TEST(ObjectBuildRules, CreatureKindsAreExactNames) {
    EXPECT_EQ(CreatureKindFromName("HUMAN"), Human);
    EXPECT_EQ(CreatureKindFromName("BIRD"), Bird);
    EXPECT_EQ(CreatureKindFromName("EGG"), Egg);
    EXPECT_EQ(CreatureKindFromName("ANTIMOS"), AntiZozudeze);
    for (const char* other : {"human", "EGG ", "ANTIMOSQUITO", "", "UNDEFINED"}) {
        EXPECT_EQ(CreatureKindFromName(other), NoCreature) << other;
    }
}

// Each side has its own edit. Traced from the unit box: MinX "*" 2 turns -1 into -2, and MaxX "+"
// 0.5 gives 1.5. MinY "=" -3 sets -3, and MaxY is not given, so it stays 1. MinZ has the unknown
// operator "x", so it stays -1, and MaxZ "*" 0 gives 0.
TEST(ObjectBuildRules, BoxEditsInSideOrder) {
    std::array<BoxEdit, 6> edits;
    edits[MinX] = {true, "*", 2.0f};
    edits[MaxX] = {true, "+", 0.5f};
    edits[MinY] = {true, "=", -3.0f};
    edits[MaxY] = {false, "=", 99.0f};  // not given
    edits[MinZ] = {true, "x", 99.0f};   // unknown operator
    edits[MaxZ] = {true, "*", 0.0f};
    Vector3 boxMin(-1.0f, -1.0f, -1.0f);
    Vector3 boxMax(1.0f, 1.0f, 1.0f);
    ApplyBoxEdits(edits, boxMin, boxMax);
    EXPECT_FLOAT_EQ(boxMin.x, -2.0f);
    EXPECT_FLOAT_EQ(boxMax.x, 1.5f);
    EXPECT_FLOAT_EQ(boxMin.y, -3.0f);
    EXPECT_FLOAT_EQ(boxMax.y, 1.0f);
    EXPECT_FLOAT_EQ(boxMin.z, -1.0f);
    EXPECT_FLOAT_EQ(boxMax.z, 0.0f);
}

// The number appears in both file names and in the mission's display name, unpadded, so 10 gives
// newmap_10.
TEST(NewMapNames, NamesCarryTheNumber) {
    const NewMapNames names = NewMapNamesFor(4);
    EXPECT_EQ(names.levelFile, "Data/Level/newmap_4.txt");
    EXPECT_EQ(names.missionFile, "Data/Mission/newmap_4.txt");
    EXPECT_EQ(names.missionName, "NEW MAP 4");
    EXPECT_EQ(NewMapNamesFor(10).levelFile, "Data/Level/newmap_10.txt");
}

// The first number after the list's length that names no existing level or mission file and no
// listed mission: a taken number is skipped, whichever of its files exists.
TEST(NewMapNames, FreeNamesSkipEveryTakenNumber) {
    ScratchDirectory scratch;
    const std::vector<std::string> listed = {"Data/Mission/a.txt", "Data/Mission/newmap_3.txt"};
    // With two listed entries the search starts at 3. newmap_3 is listed, so 4 is the first free
    // number.
    EXPECT_EQ(FreeNewMapNames(listed).levelFile, "Data/Level/newmap_4.txt");  // 3 is listed
    scratch.WriteFile("Data/Level/newmap_4.txt", "");
    scratch.WriteFile("Data/Mission/newmap_5.txt", "");
    // A folder at a level name and a dangling symlink at a mission name both take their number.
    // The check therefore looks at the path entry itself and does not follow the link or require a
    // regular file.
    std::filesystem::create_directories("Data/Level/newmap_6.txt");
    std::filesystem::create_symlink("nowhere", "Data/Mission/newmap_7.txt");
    const NewMapNames names = FreeNewMapNames(listed);
    EXPECT_EQ(names.levelFile, "Data/Level/newmap_8.txt");
    EXPECT_EQ(names.missionFile, "Data/Mission/newmap_8.txt");
    EXPECT_EQ(names.missionName, "NEW MAP 8");
    // An empty list starts the search at 1.
    EXPECT_EQ(FreeNewMapNames({}).levelFile, "Data/Level/newmap_1.txt");
}
