// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/KeyChain.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "world/ContentText.h"

namespace {

// One table row holds a description for SCOPED_TRACE, the file kind, the lines fed in order, a
// check on the resulting record, and the step expected after the last line.
struct ChainCase {
    const char* what;
    ChainFile file;
    std::vector<std::string> lines;
    std::function<void(const ModelInfo&)> check;
    int finalStep;
};

// Passed to every ApplyChainLine call. ISPLAYER copies it into the record's position.
const Vector3 kCamera{7.0f, 8.0f, 9.0f};

// Starts at kChainStart on a record that defaults to ApplyDefaults of a fresh ModelInfo, so each
// call is independent. The final step comes back through the reference.
ModelInfo ReadLines(ChainFile file, const std::vector<std::string>& lines, int& step,
                    ModelInfo record = ApplyDefaults(ModelInfo())) {
    step = kChainStart;
    for (const std::string& line : lines) ApplyChainLine(record, line, step, file, kCamera);
    return record;
}

}  // namespace

// Keys are matched in one fixed order. A line can only match a key at or after the current step,
// and a match moves the step to that key. Block files have ISPLAYER and POSITION= steps that
// model-info files lack. ApplyChainLine returns the matched step, or 0 when nothing matches.
TEST(KeyChain, OrderRuleAndValueSyntax) {
    const ChainCase cases[] = {
        {"SCALE= before TEXTURE= in a model-info file: the texture line comes too late",
         ChainFile::ModelInfo, {"SCALE=2.5", "TEXTURE=Data/Textures/red.png"},
         [](const ModelInfo& r) {
             // TEXTURE= lies earlier in the chain than SCALE=, so once SCALE= has matched the
             // texture line is passed over and the default texture stays.
             EXPECT_FLOAT_EQ(r.scale, 2.5f);
             EXPECT_EQ(r.textureFile, kDefaultTextureFile);
         },
         8},
        {"model-info files have no ISPLAYER or POSITION= step", ChainFile::ModelInfo,
         {"TEXTURE=t.png", "ISPLAYER", "POSITION=1,2,3", "SCALE=3"},
         [](const ModelInfo& r) {
             // ISPLAYER and POSITION= do not match in a model-info file, yet SCALE= after them
             // still applies.
             EXPECT_FALSE(r.isPlayer);
             EXPECT_FLOAT_EQ(r.position.x, 0.0f);
             EXPECT_FLOAT_EQ(r.scale, 3.0f);
         },
         8},
        {"ISPLAYER takes the camera position; POSITION= with one item replaces x only",
         ChainFile::Block, {"ISPLAYER", "POSITION=1.5"},
         [](const ModelInfo& r) {
             // The camera's (7, 8, 9) becomes the position, then a one-item POSITION= overwrites x
             // alone, giving (1.5, 8, 9). The step ends at 7, POSITION='s step.
             EXPECT_TRUE(r.isPlayer);
             EXPECT_FLOAT_EQ(r.position.x, 1.5f);
             EXPECT_FLOAT_EQ(r.position.y, 8.0f);
             EXPECT_FLOAT_EQ(r.position.z, 9.0f);
         },
         7},
        {"POSITION= ignores items past the third", ChainFile::Block, {"POSITION=1, 2,3,4"},
         [](const ModelInfo& r) {
             // In "1, 2,3,4" the space before 2 does not stop the number, and the fourth item is
             // dropped.
             EXPECT_FLOAT_EQ(r.position.x, 1.0f);
             EXPECT_FLOAT_EQ(r.position.y, 2.0f);
             EXPECT_FLOAT_EQ(r.position.z, 3.0f);
         },
         7},
        {"LOOPANIM followed by FPS= keeps the loop flag", ChainFile::ModelInfo,
         {"ANIM=2", "LOOPANIM", "FPS=2,10"},
         [](const ModelInfo& r) {
             // The flag set by a matched LOOPANIM line survives the move on to FPS=. The next test
             // shows that passing over LOOPANIM without matching it clears the flag.
             EXPECT_TRUE(r.animationGiven);
             EXPECT_EQ(r.animation, 2);
             EXPECT_TRUE(r.loopAnimation);
         },
         17},
        {"NEXTANIM= then a later key walks past LOOPNEXTANIM and clears it", ChainFile::ModelInfo,
         {"NEXTANIM=1", "L_SHI=4"},
         [](const ModelInfo& r) {
             // NEXTANIM= is applied, then L_SHI= lies beyond LOOPNEXTANIM, so the walk past
             // LOOPNEXTANIM leaves its flag false.
             EXPECT_EQ(r.nextAnimation, 1);
             EXPECT_FALSE(r.loopNextAnimation);
             EXPECT_FLOAT_EQ(r.shininess, 4.0f);
         },
         35},
        {"two FPS= lines give two pairs, two SOUND= lines two sounds", ChainFile::ModelInfo,
         {"FPS=0,12", "FPS=3,8", "SOUND=Data/Sounds/buzz.wav,buzz", "SOUND=a.wav,b"},
         [](const ModelInfo& r) {
             // Each FPS= line appends one animation/value pair, and each SOUND= line appends one
             // file/name pair, in line order.
             EXPECT_EQ(r.fpsAnimations, (std::vector<int>{0, 3}));
             EXPECT_EQ(r.fpsValues, (std::vector<int>{12, 8}));
             EXPECT_EQ(r.soundFiles, (std::vector<std::string>{"Data/Sounds/buzz.wav", "a.wav"}));
             EXPECT_EQ(r.soundNames, (std::vector<std::string>{"buzz", "b"}));
             EXPECT_TRUE(r.soundGiven);
         },
         35},
        {"FPS= and SOUND= with one item are matched but add nothing", ChainFile::ModelInfo,
         {"FPS=3", "SOUND=only.wav"},
         [](const ModelInfo& r) {
             // A single item makes no pair, so the lists stay empty and soundGiven stays false.
             // The step still reaches 35.
             EXPECT_TRUE(r.fpsAnimations.empty());
             EXPECT_TRUE(r.soundFiles.empty());
             EXPECT_FALSE(r.soundGiven);
         },
         35},
        {"box edits: operator and number; one item sets only the operator", ChainFile::ModelInfo,
         {"FBMINX==,2.5", "FBMAXY=*"},
         [](const ModelInfo& r) {
             // The first item is the operator and the second is the number. "FBMINX==,2.5" reads
             // as operator "=" with 2.5. "FBMAXY=*" sets "*" and leaves the value at 0.
             // Unmentioned sides stay unset.
             EXPECT_TRUE(r.boxEdits[MinX].given);
             EXPECT_EQ(r.boxEdits[MinX].op, "=");
             EXPECT_FLOAT_EQ(r.boxEdits[MinX].value, 2.5f);
             EXPECT_TRUE(r.boxEdits[MaxY].given);
             EXPECT_EQ(r.boxEdits[MaxY].op, "*");
             EXPECT_FLOAT_EQ(r.boxEdits[MaxY].value, 0.0f);
             EXPECT_FALSE(r.boxEdits[MaxX].given);
         },
         26},
        {"FX_REFLECTION alone keeps the default strength", ChainFile::Block, {"FX_REFLECTION"},
         [](const ModelInfo& r) {
             // With no value, the flag is set and the 0.6 from ApplyDefaults remains. The next
             // rows show that "=0.25" and ",0.3" are both read, and that a second FX_REFLECTION
             // line is not matched, so 0.3 stays.
             EXPECT_TRUE(r.reflectionGiven);
             EXPECT_FLOAT_EQ(r.reflection, 0.6f);
         },
         37},
        {"FX_REFLECTION reads its number after any one separator", ChainFile::Block,
         {"FX_REFLECTION=0.25"},
         [](const ModelInfo& r) { EXPECT_FLOAT_EQ(r.reflection, 0.25f); }, 37},
        {"after FX_REFLECTION nothing is recognised", ChainFile::Block,
         {"FX_REFLECTION,0.3", "FX_REFLECTION,0.9"},
         [](const ModelInfo& r) { EXPECT_FLOAT_EQ(r.reflection, 0.3f); }, 37},
        {"TYPE= sets the kind only for exactly SO or PSO", ChainFile::ModelInfo, {"TYPE=PSO"},
         [](const ModelInfo& r) {
             // "PSO" sets kind 2. The following row shows "PSO " with a trailing space keeps the
             // default kind 1, so the comparison is exact.
             EXPECT_EQ(r.kind, 2);
             EXPECT_EQ(r.typeName, "PSO");
         },
         3},
        {"TYPE= with other text keeps the kind", ChainFile::ModelInfo, {"TYPE=PSO "},
         [](const ModelInfo& r) { EXPECT_EQ(r.kind, 1); }, 3},
        {"text values are verbatim, spaces included", ChainFile::ModelInfo,
         {"NAME= big bird ", "MAT=x=1,2"},
         [](const ModelInfo& r) {
             // Everything after the key is kept whole, including leading and trailing spaces and
             // any further '=' or ','.
             EXPECT_EQ(r.name, " big bird ");
             EXPECT_EQ(r.materialName, "x=1,2");
         },
         12},
        {"USEGL=0 still sets the flag: keys are prefixes", ChainFile::ModelInfo, {"USEGL=0"},
         [](const ModelInfo& r) { EXPECT_TRUE(r.useGlCommands); }, 10},
        {"a key placed too late is not applied", ChainFile::ModelInfo,
         {"ROT=0,90,0", "ANIM=3", "NAME=late"},
         [](const ModelInfo& r) {
             // ROT= matches at step 29, beyond both ANIM= and NAME=, so those later lines are
             // skipped and their defaults stay.
             EXPECT_TRUE(r.rotationGiven);
             EXPECT_FLOAT_EQ(r.rotation.y, 90.0f);
             EXPECT_FALSE(r.animationGiven);
             EXPECT_EQ(r.name, "UNDEFINED");
         },
         29},
        {"numbers stop at the first character that cannot continue them", ChainFile::ModelInfo,
         {"SCALE= 12abc", "MROT=-4.5e1x", "ANIM=7.9"},
         [](const ModelInfo& r) {
             // Reading stops at the first invalid character: "12abc" gives 12 and "-4.5e1x" gives
             // −45. ANIM= reads an integer, so "7.9" gives 7. The step ends at 14, ANIM='s step.
             EXPECT_FLOAT_EQ(r.scale, 12.0f);
             EXPECT_FLOAT_EQ(r.modelRotation, -45.0f);
             EXPECT_EQ(r.animation, 7);
         },
         14},
        {"a value that does not start with a number reads as 0", ChainFile::ModelInfo,
         {"SCALE=abc", "PFORCE=", "PFDIR=x,,2"},
         [](const ModelInfo& r) {
             // "abc" reads as 0. An empty PFORCE= still sets its flag with 0. In "x,,2", x and the
             // empty y read as 0 and z reads as 2.
             EXPECT_FLOAT_EQ(r.scale, 0.0f);
             EXPECT_TRUE(r.pushForceGiven);
             EXPECT_EQ(r.pushForce, 0);
             EXPECT_FLOAT_EQ(r.pushDirection.x, 0.0f);
             EXPECT_FLOAT_EQ(r.pushDirection.z, 2.0f);
             EXPECT_TRUE(r.pushDirectionGiven);
         },
         22},
        {"colours take four numbers; fewer leave the colour unset", ChainFile::ModelInfo,
         {"L_AMB=0.1,0.2,0.3", "L_DIF=0.4,0.5,0.6,0.7,9"},
         [](const ModelInfo& r) {
             // Three numbers leave ambientGiven false. L_DIF= takes the first four numbers and
             // ignores the fifth.
             EXPECT_FALSE(r.ambientGiven);
             EXPECT_TRUE(r.diffuseGiven);
             EXPECT_EQ(r.diffuse, (Colour{0.4f, 0.5f, 0.6f, 0.7f}));
         },
         32},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        int step = 0;
        const ModelInfo record = ReadLines(c.file, c.lines, step);
        c.check(record);
        EXPECT_EQ(step, c.finalStep);
    }
}

TEST(KeyChain, WalkingPastLoopAnimationClearsAFlagSetEarlier) {
    ModelInfo record = ApplyDefaults(ModelInfo());
    record.loopAnimation = true;  // as a model-info copy may bring it
    record.loopNextAnimation = true;
    int step = kChainStart;
    ApplyChainLine(record, "ANIM=1", step, ChainFile::ModelInfo, kCamera);
    // FPS= is step 17. Both loop flags lie between ANIM= and FPS=, so both are cleared even though
    // no line here set them.
    EXPECT_EQ(ApplyChainLine(record, "FPS=1,9", step, ChainFile::ModelInfo, kCamera), 17);
    EXPECT_FALSE(record.loopAnimation);
    EXPECT_FALSE(record.loopNextAnimation);

    // A line that matches nothing still walks the chain and clears the flags it passes.
    ModelInfo unmatched = ApplyDefaults(ModelInfo());
    unmatched.loopAnimation = true;
    // 14 is ANIM='s step, as the number-reading row shows. BOGUS returns 0 and leaves the step at
    // 14, yet it still clears loopAnimation.
    step = 14;
    EXPECT_EQ(ApplyChainLine(unmatched, "BOGUS", step, ChainFile::Block, kCamera), 0);
    EXPECT_EQ(step, 14);
    EXPECT_FALSE(unmatched.loopAnimation);
}

// From step 7, START and TEXTURE= match nothing, so the step and the default texture are
// unchanged. MODEL= fails from 7 but matches from kChainStart, so it lies earlier in the chain
// than step 7.
TEST(KeyChain, UnmatchedLineLeavesRecordAndStep) {
    ModelInfo record = ApplyDefaults(ModelInfo());
    int step = 7;
    EXPECT_EQ(ApplyChainLine(record, "START", step, ChainFile::Block, kCamera), 0);
    EXPECT_EQ(ApplyChainLine(record, "TEXTURE=x.png", step, ChainFile::Block, kCamera), 0);
    EXPECT_EQ(step, 7);
    EXPECT_EQ(record.textureFile, kDefaultTextureFile);
    EXPECT_EQ(ApplyChainLine(record, "MODEL=m.md2", step, ChainFile::Block, kCamera), 0);
    step = kChainStart;
    EXPECT_EQ(ApplyChainLine(record, "MODEL=m.md2", step, ChainFile::Block, kCamera), kModelStep);
    EXPECT_EQ(record.modelFile, "m.md2");
}

// Feeds every key in chain order to one block record, so each line must match. ApplyDefaults is
// then expected to reset names, texture, material, scale, positions and every flag, while keeping
// the values that are only read behind a flag.
TEST(ModelInfoDefaults, NewEntryValuesAndWhatIsKept) {
    ModelInfo used;
    int step = kChainStart;
    const std::vector<std::string> everyKey = {
        "NAME=EGG", "TYPE=PSO", "MODEL=Data/Models/egg.md2", "TEXTURE=egg.png", "ISPLAYER",
        "POSITION=1,2,3", "SCALE=4", "MROT=30", "USEGL", "ISWORLD", "MAT=gold", "NOBFC",
        "ANIM=2", "LOOPANIM", "NEXTANIM=3", "LOOPNEXTANIM", "FPS=1,2", "PFORCE=5",
        "PFSTRENGTH=6", "PFGRAVRAD=7", "PFDIR=1,0,0", "FBMINX=+,1", "FBMAXX=*,2", "FBMINY==,3",
        "FBMAXY=+,4", "FBMINZ=*,5", "FBMAXZ==,6", "ROT=1,2,3", "ROTONCEY=45", "L_AMB=1,1,1,1",
        "L_DIF=1,1,1,1", "L_SPE=1,1,1,1", "L_EMI=1,1,1,1", "L_SHI=9", "SOUND=a.wav,a",
        "FX_REFLECTION,0.9"};
    for (const std::string& line : everyKey) {
        ASSERT_NE(ApplyChainLine(used, line, step, ChainFile::Block, kCamera), 0) << line;
    }
    // Not chain keys, so they are set directly to show that ApplyDefaults resets them too.
    used.transparent = true;
    used.instanceName = "egg_1";

    const ModelInfo fresh = ApplyDefaults(used);
    EXPECT_EQ(fresh.typeName, "SO");
    EXPECT_EQ(fresh.kind, 1);
    EXPECT_EQ(fresh.instanceName, "unnamed");
    EXPECT_EQ(fresh.name, "UNDEFINED");
    EXPECT_EQ(fresh.textureFile, "Data/Textures/grey.png");
    EXPECT_EQ(fresh.materialName, "UNKNOWN");
    EXPECT_FLOAT_EQ(fresh.scale, 1.0f);
    EXPECT_FLOAT_EQ(fresh.position.x + fresh.position.y + fresh.position.z, 0.0f);
    EXPECT_FLOAT_EQ(fresh.pushDirection.x, 0.0f);
    EXPECT_FLOAT_EQ(fresh.modelRotation, 0.0f);
    EXPECT_FLOAT_EQ(fresh.yawOnce, 0.0f);
    EXPECT_FLOAT_EQ(fresh.reflection, 0.6f);
    const bool flags[] = {fresh.rotationGiven, fresh.modelRotationGiven, fresh.useGlCommands,
                          fresh.isPlayer, fresh.isWorld, fresh.noBackfaceCulling,
                          fresh.transparent, fresh.pushForceGiven, fresh.pushStrengthGiven,
                          fresh.gravityRadiusGiven, fresh.pushDirectionGiven,
                          fresh.animationGiven, fresh.loopAnimation, fresh.nextAnimationGiven,
                          fresh.loopNextAnimation, fresh.ambientGiven, fresh.diffuseGiven,
                          fresh.specularGiven, fresh.emissionGiven, fresh.shininessGiven,
                          fresh.soundGiven, fresh.reflectionGiven, fresh.yawOnceGiven};
    for (bool flag : flags) EXPECT_FALSE(flag);
    for (const BoxEdit& edit : fresh.boxEdits) EXPECT_FALSE(edit.given);
    EXPECT_TRUE(fresh.fpsAnimations.empty() && fresh.fpsValues.empty());
    EXPECT_TRUE(fresh.soundFiles.empty() && fresh.soundNames.empty());

    // Kept: the model file (a block without MODEL= reuses the one before) and the values
    // that are only read behind their flags.
    EXPECT_EQ(fresh.modelFile, "Data/Models/egg.md2");
    EXPECT_EQ(fresh.animation, 2);
    EXPECT_EQ(fresh.nextAnimation, 3);
    EXPECT_EQ(fresh.pushForce, 5);
    EXPECT_EQ(fresh.pushStrength, 6);
    EXPECT_FLOAT_EQ(fresh.gravityRadius, 7.0f);
    EXPECT_FLOAT_EQ(fresh.rotation.z, 3.0f);
    EXPECT_EQ(fresh.boxEdits[MaxZ].op, "=");
    EXPECT_FLOAT_EQ(fresh.boxEdits[MaxZ].value, 6.0f);
    EXPECT_FLOAT_EQ(fresh.shininess, 9.0f);
}

// "\r\n" and "\n" both end a line, and a final "\r" at the end of input is dropped. A lone "\r"
// inside a line is kept, and an empty line comes back as "".
TEST(ContentText, LinesListsAndNumbers) {
    std::istringstream in("a\r\nb\rc\n\nlast\r");
    std::string line;
    std::vector<std::string> lines;
    while (ReadContentLine(in, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b\rc", "", "last"}));

    // A 5000-character line comes back cut to at most kMaxLineLength + 1 characters and counts as
    // overlong. The rest of it is skipped, so the next read returns "next".
    std::istringstream longLine(std::string(5000, 'x') + "\nnext\n");
    ASSERT_TRUE(ReadContentLine(longLine, line));
    EXPECT_TRUE(IsOverlong(line));
    EXPECT_LE(line.size(), kMaxLineLength + 1);
    ASSERT_TRUE(ReadContentLine(longLine, line));
    EXPECT_EQ(line, "next");

    // Exactly kMaxLineLength characters before "\r\n" is not overlong, while one more is.
    std::istringstream limits(std::string(kMaxLineLength, 'y') + "\r\n" +
                              std::string(kMaxLineLength + 1, 'z') + "\r\n");
    ASSERT_TRUE(ReadContentLine(limits, line));
    EXPECT_FALSE(IsOverlong(line));
    EXPECT_EQ(line.size(), kMaxLineLength);
    ASSERT_TRUE(ReadContentLine(limits, line));
    EXPECT_TRUE(IsOverlong(line));

    // Empty items are kept: a trailing comma adds "", and the empty string gives one empty item.
    EXPECT_EQ(SplitList("1,2,"), (std::vector<std::string>{"1", "2", ""}));
    EXPECT_EQ(SplitList("solo"), (std::vector<std::string>{"solo"}));
    EXPECT_EQ(SplitList(""), (std::vector<std::string>{""}));

    // ReadInteger clamps at 2147483647 and stops at the second '-'. ReadNumber skips leading
    // whitespace, reads ".5e1" as 5 and reads "nan" as 0.
    EXPECT_EQ(ReadInteger("99999999999"), 2147483647);
    EXPECT_EQ(ReadInteger("-12-3"), -12);
    EXPECT_FLOAT_EQ(ReadNumber("\t.5e1,"), 5.0f);
    EXPECT_FLOAT_EQ(ReadNumber("nan"), 0.0f);
}
