// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/Mission.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "support/ScratchDirectory.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Writes mission files and a list naming them, in order, under Data/Mission/.
void WriteMissions(const ScratchDirectory& scratch,
                   const std::vector<std::pair<std::string, std::string>>& files,
                   const std::string& listEnd = "") {
    // Paths are joined with single line breaks, so the list ends without one unless listEnd adds
    // it. For a.txt and b.txt it reads "Data/Mission/a.txt\nData/Mission/b.txt".
    std::string list;
    for (const auto& [name, text] : files) {
        if (!list.empty()) list += "\n";
        list += "Data/Mission/" + name;
        scratch.WriteFile("Data/Mission/" + name, text);
    }
    scratch.WriteFile(Mission::kMissionListFile, list + listEnd);
}

// Wraps the body in START and END lines. The body must end with its own line break.
std::string Block(const std::string& body) { return "START\n" + body + "END\n"; }

// Compares only the fields stored in a mission file. Progress fields (reached, bitten, the done
// flags and failed) are reset on reading, and the tests check them on their own.
void ExpectSameMission(const MissionRecord& read, const MissionRecord& written) {
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.missionFile, written.missionFile);
    EXPECT_EQ(read.levelFile, written.levelFile);
    EXPECT_EQ(read.lightSet, written.lightSet);
    EXPECT_EQ(read.nextLevelGiven, written.nextLevelGiven);
    EXPECT_EQ(read.nextLevel, written.nextLevel);
    EXPECT_EQ(read.campaign, written.campaign);
    EXPECT_EQ(read.unlocked, written.unlocked);
    EXPECT_EQ(read.saved, written.saved);
    EXPECT_EQ(read.briefing, written.briefing);
    const Objectives& a = read.objectives;
    const Objectives& b = written.objectives;
    EXPECT_EQ(a.reachActive, b.reachActive);
    EXPECT_EQ(a.reachIds, b.reachIds);
    EXPECT_EQ(a.findActive, b.findActive);
    EXPECT_EQ(a.findCount, b.findCount);
    EXPECT_EQ(a.biteActive, b.biteActive);
    EXPECT_EQ(a.biteIds, b.biteIds);
    EXPECT_EQ(a.bloodActive, b.bloodActive);
    EXPECT_EQ(a.bloodAmount, b.bloodAmount);
    EXPECT_EQ(a.hasObjectives, b.hasObjectives);
}

}  // namespace

TEST(Mission, WrittenRecordReadsBackWithPendingObjectivesReset) {
    ScratchDirectory scratch;
    std::filesystem::create_directories("Data/Mission");
    MissionRecord record;
    record.name = "THE KITCHEN, AT NIGHT";
    record.missionFile = "Data/Mission/kitchen.txt";
    record.levelFile = "Data/Level/newmap_3.txt";
    record.lightSet = 2;
    record.nextLevelGiven = true;
    record.nextLevel = "Data/Mission/garden.txt";
    record.campaign = kMainCampaign;
    record.unlocked = true;
    record.saved = true;
    record.briefing = {"Find the eggs.", " Leading space, trailing space "};
    // Every goal and every progress flag is set, so the read-back shows which fields survive a
    // write and which are reset.
    Objectives& goals = record.objectives;
    goals.reachActive = true;
    goals.reachIds = {3, 7};
    goals.reached = {true, false};  // progress of a running level: not part of the file
    goals.reachDone = true;
    goals.findActive = true;
    goals.findCount = 4;
    goals.biteActive = true;
    goals.biteIds = {12};
    goals.bitten = {true};
    goals.bloodActive = true;
    goals.bloodAmount = 40;
    goals.bloodDone = true;
    goals.failed = true;
    goals.hasObjectives = true;

    Mission writer;
    ASSERT_TRUE(writer.WriteMission(record.missionFile, record));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Data/Mission"),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left beside it
    // The list names only the written file, so LoadMissions reads back exactly this record.
    scratch.WriteFile(Mission::kMissionListFile, record.missionFile);
    Mission reader;
    ASSERT_TRUE(reader.LoadMissions());
    ASSERT_EQ(reader.Missions().size(), 1u);
    const MissionRecord& read = reader.Missions()[0];
    ExpectSameMission(read, record);
    // reached and bitten come back as one false per id, sized from the ids and not from the
    // progress held when writing.
    EXPECT_THAT(read.objectives.reached, ElementsAre(false, false));
    EXPECT_THAT(read.objectives.bitten, ElementsAre(false));
    EXPECT_FALSE(read.objectives.reachDone);
    EXPECT_FALSE(read.objectives.findDone);
    EXPECT_FALSE(read.objectives.biteDone);
    EXPECT_FALSE(read.objectives.bloodDone);
    EXPECT_FALSE(read.objectives.failed);
}

TEST(Mission, MinimalRecordsRoundTripExactly) {
    ScratchDirectory scratch;
    std::filesystem::create_directories("Data/Mission");
    MissionRecord bare;
    bare.name = "";
    bare.missionFile = "Data/Mission/bare.txt";
    bare.objectives.reachActive = true;  // a reach objective without ids
    bare.objectives.reachDone = false;
    bare.objectives.hasObjectives = true;
    Mission writer;
    ASSERT_TRUE(writer.WriteMission(bare.missionFile, bare));
    // The exact text shows a default record as written: an empty NAME, MAP Data/Levels/new.txt,
    // LIGHTSET -1 and CAMPAIGN none. OBJ=REACHLOCATION with no ids still marks the goal active.
    // NEXTLEVEL, UNLOCKED, SAVED and BRIEFING are left out when unset.
    EXPECT_EQ(scratch.ReadFile(bare.missionFile),
              "START\nNAME=\nMAP=Data/Levels/new.txt\nLIGHTSET=-1\nOBJ=REACHLOCATION\n"
              "CAMPAIGN=none\nEND\n");

    scratch.WriteFile(Mission::kMissionListFile, bare.missionFile);
    Mission reader;
    ASSERT_TRUE(reader.LoadMissions());
    ASSERT_EQ(reader.Missions().size(), 1u);
    // The round trip is exact, so a default record already holds the map, light set and campaign
    // seen in the file.
    ExpectSameMission(reader.Missions()[0], bare);
}

TEST(Mission, ManyIdsAreSpreadOverLinesThatReadBack) {
    ScratchDirectory scratch;
    std::filesystem::create_directories("Data/Mission");
    MissionRecord record;
    record.missionFile = "Data/Mission/many.txt";
    record.objectives.biteActive = true;
    for (int id = 1000000; id < 1000600; ++id) {  // 600 ids of 8 characters: 5400 characters
        record.objectives.biteIds.push_back(id);
        record.objectives.bitten.push_back(false);
    }
    Mission writer;
    ASSERT_TRUE(writer.WriteMission(record.missionFile, record));
    std::istringstream written(scratch.ReadFile(record.missionFile));
    std::string line;
    while (std::getline(written, line)) EXPECT_LE(line.size(), 1999u);

    scratch.WriteFile(Mission::kMissionListFile, record.missionFile);
    Mission reader;
    ASSERT_TRUE(reader.LoadMissions());
    EXPECT_EQ(reader.Missions().at(0).objectives.biteIds, record.objectives.biteIds);
}

// Each case loads one mission file and checks its records. The keys are read in the order the
// writer uses (NAME, MAP, LIGHTSET, OBJ, NEXTLEVEL, CAMPAIGN, UNLOCKED, and so on). A key met
// after a later one is skipped, and no error is written.
TEST(Mission, KeyChainCases) {
    struct Case {
        const char* what;
        std::string file;
        std::function<void(const std::vector<MissionRecord>&)> check;
    };
    const Case cases[] = {
        {"name after map is lost", Block("MAP=Data/Level/a.txt\nNAME=LATE\n"),
         [](const auto& m) {
             ASSERT_EQ(m.size(), 1u);
             // The late NAME is dropped, so the record takes its default name, which counts the
             // missions read: the first is MAP 1.
             EXPECT_EQ(m[0].name, "MAP 1");
             EXPECT_EQ(m[0].levelFile, "Data/Level/a.txt");
         }},
        {"reach ids accumulate over lines",
         Block("OBJ=REACHLOCATION,3,7\nOBJ=REACHLOCATION,9\n"),
         [](const auto& m) {
             const Objectives& o = m[0].objectives;
             EXPECT_THAT(o.reachIds, ElementsAre(3, 7, 9));
             // reached grows with the ids across lines, one false per id.
             EXPECT_THAT(o.reached, ElementsAre(false, false, false));
             EXPECT_TRUE(o.reachActive);
             EXPECT_FALSE(o.reachDone);
         }},
        {"blood then find: both active, later count replaces",
         Block("OBJ=BLOOD,40\nOBJ=FINDITEM,2\nOBJ=FINDITEM,5\n"),
         [](const auto& m) {
             const Objectives& o = m[0].objectives;
             EXPECT_TRUE(o.bloodActive);
             EXPECT_EQ(o.bloodAmount, 40);
             EXPECT_TRUE(o.findActive);
             // A later FINDITEM replaces the count instead of adding to it.
             EXPECT_EQ(o.findCount, 5);
             EXPECT_FALSE(o.findDone);
             EXPECT_TRUE(o.hasObjectives);
         }},
        {"no objective line: nothing to win",
         Block("NAME=EMPTY\nCAMPAIGN=ZUMBREL\n"),
         [](const auto& m) {
             const Objectives& o = m[0].objectives;
             EXPECT_FALSE(o.hasObjectives);
             // With no OBJ line, every done flag is true and hasObjectives is false, so such a
             // mission is never won.
             EXPECT_TRUE(o.reachDone && o.findDone && o.biteDone && o.bloodDone);
             EXPECT_EQ(m[0].campaign, "ZUMBREL");
         }},
        {"unknown objective sets nothing, the chain stays open",
         Block("OBJ=SWIM,3\nOBJ=BITE,4,5\n"),
         [](const auto& m) {
             // The unknown SWIM goal is passed over, and the BITE line after it is still read.
             EXPECT_THAT(m[0].objectives.biteIds, ElementsAre(4, 5));
             EXPECT_FALSE(m[0].objectives.reachActive);
         }},
        {"a key placed too late is skipped",
         Block("NAME=A\nCAMPAIGN=ZUMBREL\nNEXTLEVEL=Data/Mission/b.txt\nLIGHTSET=3\nUNLOCKED\n"),
         [](const auto& m) {
             // NEXTLEVEL and LIGHTSET come after CAMPAIGN, but both belong before it in the chain,
             // so both are skipped. UNLOCKED belongs later still and is read.
             EXPECT_FALSE(m[0].nextLevelGiven);
             EXPECT_EQ(m[0].lightSet, -1);
             EXPECT_TRUE(m[0].unlocked);
         }},
        {"numbers read like a stream, keys are prefixes, briefing in order",
         Block("LIGHTSET= 12abc\nUNLOCKEDNOW\nSAVED\nBRIEFING=one\nBRIEFING=\nBRIEFING=three\n"),
         [](const auto& m) {
             // The value after LIGHTSET= is read like a number from a stream: the leading space is
             // skipped and the trailing letters are ignored, giving 12. UNLOCKEDNOW matches
             // UNLOCKED as a prefix.
             EXPECT_EQ(m[0].lightSet, 12);
             EXPECT_TRUE(m[0].unlocked);
             EXPECT_TRUE(m[0].saved);
             // BRIEFING lines keep their order, the empty one included.
             EXPECT_THAT(m[0].briefing, ElementsAre("one", "", "three"));
         }},
        {"only an exact START opens a block",
         "NAME=OUTSIDE\nSTART \nNAME=X\nEND\nnoise\n" + Block("NAME=Y\n") + "NAME=AFTER\n",
         [](const auto& m) {
             ASSERT_EQ(m.size(), 1u);
             // "START " with a trailing space opens nothing. NAME=X, the noise and the lines after
             // the proper block are all ignored.
             EXPECT_EQ(m[0].name, "Y");
         }},
        {"two blocks in one file, second numbered after the first",
         Block("NAME=ONE\n") + Block("MAP=x\nENDING\n"),
         [](const auto& m) {
             ASSERT_EQ(m.size(), 2u);
             // The second block gets the default name MAP 2 and shares the file path of the first.
             EXPECT_EQ(m[1].name, "MAP 2");
             EXPECT_EQ(m[1].missionFile, "Data/Mission/m.txt");
         }},
        {"carriage returns are not part of a line",
         "START\r\nNAME=DOS\r\nUNLOCKED\r\nEND\r\n",
         [](const auto& m) {
             ASSERT_EQ(m.size(), 1u);
             // The \r before each line break is dropped, so NAME reads DOS and UNLOCKED still
             // matches.
             EXPECT_EQ(m[0].name, "DOS");
             EXPECT_TRUE(m[0].unlocked);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory scratch;
        WriteMissions(scratch, {{"m.txt", c.file}});
        Mission mission;
        EXPECT_TRUE(mission.LoadMissions());
        ASSERT_FALSE(mission.Missions().empty());
        c.check(mission.Missions());
        // None of these cases writes error.txt. Skipped keys and stray lines pass silently.
        EXPECT_FALSE(std::filesystem::exists("error.txt"));
    }
}

TEST(Mission, ObjectivesWithoutTheirNumbersAreReportedAndLeftOut) {
    ScratchDirectory scratch;
    // errorNumber is reset, so the numbers in error.txt start at 1 in this test.
    ComponentLog::errorNumber = 1;
    // FINDITEM has no number, BLOOD has a word and BITE has an empty and a non-numeric id. Each
    // fault is one numbered error, four in all. Only the valid ids 4 and 6 are kept.
    WriteMissions(scratch, {{"m.txt", Block("OBJ=FINDITEM\nOBJ=BLOOD,lots\nOBJ=BITE,4,,x,6\n")}});
    Mission mission;
    testing::internal::CaptureStdout();
    mission.LoadMissions();
    testing::internal::GetCapturedStdout();
    const Objectives& o = mission.Missions().at(0).objectives;
    EXPECT_FALSE(o.findActive);
    // A find goal that could not be read is inactive and counted as done.
    EXPECT_TRUE(o.findDone);
    EXPECT_FALSE(o.bloodActive);
    EXPECT_THAT(o.biteIds, ElementsAre(4, 6));
    const std::string errors = scratch.ReadFile("error.txt");
    EXPECT_THAT(errors, HasSubstr("ERROR1(Mission): Mission: Data/Mission/m.txt: OBJ=FINDITEM"));
    EXPECT_THAT(errors, HasSubstr("ERROR4(Mission)"));  // BLOOD, and the two bad bite ids
}

TEST(Mission, MissingListedFileIsReportedAndTheRestRead) {
    ScratchDirectory scratch;
    ComponentLog::errorNumber = 1;
    scratch.WriteFile("Data/Mission/a.txt", Block("NAME=A\n"));
    scratch.WriteFile("Data/Mission/c.txt", Block("NAME=C\n"));
    std::filesystem::create_directories("Data/Mission/folder");
    // The list holds a blank line, a missing file and a folder between two readable files.
    scratch.WriteFile(Mission::kMissionListFile,
                      "Data/Mission/a.txt\n\nData/Mission/gone.txt\nData/Mission/folder\n"
                      "Data/Mission/c.txt\n");
    Mission mission;
    testing::internal::CaptureStdout();
    // Any listed path that cannot be opened makes LoadMissions return false, but the other files
    // are still read. The blank line is skipped without an error.
    EXPECT_FALSE(mission.LoadMissions());
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(mission.Missions().size(), 2u);
    EXPECT_EQ(mission.Missions()[0].name, "A");
    EXPECT_EQ(mission.Missions()[1].name, "C");
    // Each record keeps the path of the file it came from.
    EXPECT_EQ(mission.Missions()[1].missionFile, "Data/Mission/c.txt");
    EXPECT_EQ(scratch.ReadFile("error.txt"),
              "ERROR1(Mission): Mission: Couldn't open Data/Mission/gone.txt\n"
              "ERROR2(Mission): Mission: Couldn't open Data/Mission/folder\n");
    // Errors are also echoed to the console with the component's name.
    EXPECT_THAT(console, HasSubstr("ERROR (Mission)"));
}

TEST(Mission, ListEndingWithALineBreakReadsCompletely) {
    ScratchDirectory scratch;
    // listEnd adds a final line break, which must not be read as an empty path.
    WriteMissions(scratch, {{"a.txt", Block("NAME=A\n")}, {"b.txt", Block("NAME=B\n")}}, "\n");
    Mission mission;
    EXPECT_TRUE(mission.LoadMissions());
    EXPECT_EQ(mission.Missions().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists("error.txt"));
}

TEST(Mission, CutOffFileDoesNotSwallowTheNext) {
    ScratchDirectory scratch;
    WriteMissions(scratch, {{"a.txt", "START\nNAME=CUT OFF\n"}, {"b.txt", Block("NAME=B\n")}});
    Mission mission;
    testing::internal::CaptureStdout();
    mission.LoadMissions();
    testing::internal::GetCapturedStdout();
    // The block in a.txt is never closed, so it is dropped and reported. b.txt is still read as a
    // file of its own.
    ASSERT_EQ(mission.Missions().size(), 1u);
    EXPECT_EQ(mission.Missions()[0].name, "B");
    EXPECT_THAT(scratch.ReadFile("error.txt"), HasSubstr("a.txt: START without END"));
}

TEST(Mission, OverlongLinesAreReportedAndSkipped) {
    ScratchDirectory scratch;
    // NAME= with 2000 characters makes a line of 2005. That line is skipped and reported, and the
    // next NAME line is read as normal.
    WriteMissions(scratch, {{"a.txt", Block("NAME=" + std::string(2000, 'N') + "\nNAME=SHORT\n")}});
    Mission mission;
    testing::internal::CaptureStdout();
    mission.LoadMissions();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(mission.Missions().size(), 1u);
    EXPECT_EQ(mission.Missions()[0].name, "SHORT");
    EXPECT_THAT(scratch.ReadFile("error.txt"), HasSubstr("a.txt: overlong line skipped"));
}

TEST(Mission, MissingListIsReported) {
    ScratchDirectory scratch;
    ComponentLog::errorNumber = 1;
    Mission mission;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mission.LoadMissions());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(mission.Missions().empty());
    // The missing list is reported by its path.
    EXPECT_EQ(scratch.ReadFile("error.txt"),
              "ERROR1(Mission): Mission: Couldn't open Data/Mission/mislist.txt\n");
}

TEST(Mission, UnlockingRewritesOnlyALockedSuccessor) {
    ScratchDirectory scratch;
    WriteMissions(scratch,
                  {{"a.txt", Block("NAME=A\nNEXTLEVEL=Data/Mission/b.txt\nUNLOCKED\n")},
                   {"b.txt", Block("NAME=B\nOBJ=BLOOD,50\nNEXTLEVEL=Data/Mission/nowhere.txt\n")},
                   {"c.txt", Block("NAME=C\n")}});
    Mission mission;
    ASSERT_TRUE(mission.LoadMissions());

    testing::internal::CaptureStdout();
    // Mission 0 names b.txt as its next level. b is locked, so it is unlocked, its file is
    // rewritten in the writer's key order with UNLOCKED added, "unlocked map" is printed and its
    // index 1 is returned.
    EXPECT_EQ(mission.UnlockNextMission(0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "unlocked map\n");
    EXPECT_TRUE(mission.Missions()[1].unlocked);
    EXPECT_EQ(scratch.ReadFile("Data/Mission/b.txt"),
              "START\nNAME=B\nMAP=Data/Levels/new.txt\nLIGHTSET=-1\nOBJ=BLOOD,50\n"
              "NEXTLEVEL=Data/Mission/nowhere.txt\nCAMPAIGN=none\nUNLOCKED\nEND\n");

    // Already unlocked: it is still the next mission, but nothing is written or printed.
    scratch.WriteFile("Data/Mission/b.txt", "sentinel");
    testing::internal::CaptureStdout();
    EXPECT_EQ(mission.UnlockNextMission(0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(scratch.ReadFile("Data/Mission/b.txt"), "sentinel");

    EXPECT_EQ(mission.UnlockNextMission(1), -1);  // names a mission that is not listed
    EXPECT_EQ(mission.UnlockNextMission(2), -1);  // names none
    EXPECT_EQ(mission.UnlockNextMission(3), -1);  // no such mission
}

// A file holding two missions is listed once, and unlocking one of them rewrites the file with
// both blocks.
TEST(Mission, TwoBlocksInOneFileStayTogether) {
    ScratchDirectory scratch;
    const std::string second = Block("NAME=X2\nMAP=Data/Level/x2.txt\nOBJ=BITE,3\nUNLOCKED\n"
                                     "BRIEFING=Second.\n");
    WriteMissions(scratch,
                  {{"x.txt", Block("NAME=X1\nMAP=Data/Level/x1.txt\n") + second},
                   {"y.txt", Block("NAME=Y\nNEXTLEVEL=Data/Mission/x.txt\nUNLOCKED\n")}});
    Mission mission;
    ASSERT_TRUE(mission.LoadMissions());
    // x.txt gives two missions and y.txt one, in list order.
    ASSERT_EQ(mission.Missions().size(), 3u);
    ASSERT_TRUE(mission.WriteMissionList());
    // The list names x.txt once, not once per block, and ends without a line break.
    EXPECT_EQ(scratch.ReadFile(Mission::kMissionListFile), "Data/Mission/x.txt\nData/Mission/y.txt");

    testing::internal::CaptureStdout();
    // y's next level is x.txt, which resolves to the first block in that file, at index 0.
    EXPECT_EQ(mission.UnlockNextMission(2), 0);
    testing::internal::GetCapturedStdout();
    // The whole file is rewritten with both blocks. The second keeps its keys and gains only the
    // default LIGHTSET and CAMPAIGN lines.
    EXPECT_EQ(scratch.ReadFile("Data/Mission/x.txt"),
              "START\nNAME=X1\nMAP=Data/Level/x1.txt\nLIGHTSET=-1\nCAMPAIGN=none\nUNLOCKED\nEND\n"
              "START\nNAME=X2\nMAP=Data/Level/x2.txt\nLIGHTSET=-1\nOBJ=BITE,3\nCAMPAIGN=none\n"
              "UNLOCKED\nBRIEFING=Second.\nEND\n");
    Mission reread;
    ASSERT_TRUE(reread.LoadMissions());
    // Rereading the rewritten file gives back the same records.
    ASSERT_EQ(reread.Missions().size(), 3u);
    ExpectSameMission(reread.Missions()[0], mission.Missions()[0]);
    ExpectSameMission(reread.Missions()[1], mission.Missions()[1]);
}

// The list is written back as it was read: a mission that failed to load keeps its line (it may
// be restored), a path listed twice is read and written once, a path added joins at the end.
TEST(Mission, ListKeepsItsLinesOnceEach) {
    ScratchDirectory scratch;
    scratch.WriteFile("Data/Mission/a.txt", Block("NAME=A\n"));
    scratch.WriteFile("Data/Mission/c.txt", Block("NAME=C\n"));
    scratch.WriteFile(Mission::kMissionListFile,
                      "Data/Mission/a.txt\nData/Mission/gone.txt\n\nData/Mission/c.txt\n"
                      "Data/Mission/a.txt");
    Mission mission;
    testing::internal::CaptureStdout();
    // gone.txt cannot be opened, so loading reports failure.
    EXPECT_FALSE(mission.LoadMissions());
    testing::internal::GetCapturedStdout();
    // a.txt, listed twice, is read only once.
    ASSERT_EQ(mission.Missions().size(), 2u);
    MissionRecord added;
    added.missionFile = "Data/Mission/d.txt";
    mission.AddMission(added);
    // The same record is added twice, yet d.txt is listed once, after the lines that were read.
    mission.AddMission(added);
    ASSERT_TRUE(mission.WriteMissionList());
    // gone.txt keeps its line, the blank line is dropped, and no final line break is written.
    EXPECT_EQ(scratch.ReadFile(Mission::kMissionListFile),
              "Data/Mission/a.txt\nData/Mission/gone.txt\nData/Mission/c.txt\nData/Mission/d.txt");
}

TEST(Mission, WriteMissionListHasNoTrailingLineBreak) {
    ScratchDirectory scratch;
    // The list read here ends with a line break, but the list written back does not.
    WriteMissions(scratch, {{"a.txt", Block("NAME=A\n")}, {"b.txt", Block("NAME=B\n")}}, "\n");
    Mission mission;
    ASSERT_TRUE(mission.LoadMissions());
    ASSERT_TRUE(mission.WriteMissionList());
    EXPECT_EQ(scratch.ReadFile(Mission::kMissionListFile),
              "Data/Mission/a.txt\nData/Mission/b.txt");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Data/Mission"),
                            std::filesystem::directory_iterator()),
              3);  // the list and the two missions, nothing half-written
}

TEST(Mission, FailedWriteLeavesTheOldFileAndReports) {
    ScratchDirectory scratch;
    ComponentLog::errorNumber = 1;
    scratch.WriteFile("Data/Mission/a.txt", "old contents");
    // A folder in the way of the temporary file (the name the safe writer uses) makes the
    // write fail before anything is replaced.
    std::filesystem::create_directories("Data/Mission/a.txt.saving");
    Mission mission;
    MissionRecord record;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mission.WriteMission("Data/Mission/a.txt", record));
    // A missing folder also makes the write fail.
    EXPECT_FALSE(mission.WriteMission("Data/NoSuchFolder/b.txt", record));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scratch.ReadFile("Data/Mission/a.txt"), "old contents");
    // Each error carries the system's reason for the failure, and the error numbers continue
    // across calls.
    EXPECT_EQ(scratch.ReadFile("error.txt"),
              "ERROR1(Mission): Mission: Couldn't write Data/Mission/a.txt: Is a directory\n"
              "ERROR2(Mission): Mission: Couldn't write Data/NoSuchFolder/b.txt: "
              "No such file or directory\n");
}

TEST(Mission, SelectionLists) {
    ScratchDirectory scratch;
    WriteMissions(
        scratch,
        {{"1.txt", Block("NAME=ONE\nMAP=Data/Level/1.txt\nCAMPAIGN=ZUMBREL\nUNLOCKED\n")},
         {"2.txt", Block("NAME=TWO\nMAP=Data/Level/2.txt\nCAMPAIGN=ZUMBREL\n")},
         {"3.txt", Block("NAME=SIDE\nMAP=Data/Level/3.txt\nCAMPAIGN=OTHER\nUNLOCKED\n")},
         {"4.txt", Block("NAME=SAVED\nMAP=Data/Level/4.txt\nCAMPAIGN=ZUMBREL\nUNLOCKED\nSAVED\n")},
         {"5.txt", Block("NAME=DRAFT\nMAP=Data/Level/newmap.txt\nUNLOCKED\n")},
         {"6.txt", Block("NAME=THREE\nMAP=Data/Level/6.txt\nCAMPAIGN=ZUMBREL\nUNLOCKED\n")}});
    Mission mission;
    ASSERT_TRUE(mission.LoadMissions());

    // The campaign list holds the missions whose campaign is ZUMBREL, in list order. The locked
    // TWO is included and the saved SAVED is left out. Filling again gives the same list, not a
    // doubled one.
    mission.FillCampaignList();
    mission.FillCampaignList();  // filling again replaces
    std::vector<std::string> names;
    for (const MissionRecord& r : mission.CampaignList()) names.push_back(r.name);
    EXPECT_THAT(names, ElementsAre("ONE", "TWO", "THREE"));
    // The indices give each entry's position in Missions().
    EXPECT_THAT(mission.CampaignListIndices(), ElementsAre(0, 1, 5));
    // Of those three, ONE and THREE are unlocked.
    EXPECT_EQ(mission.UnlockedCampaignCount(), 2);

    mission.FillLoadList();
    names.clear();
    for (const MissionRecord& r : mission.LoadList()) names.push_back(r.name);
    // The load list holds unlocked missions in reverse list order. The locked TWO is left out, and
    // so is DRAFT, which has no campaign line and a newmap map.
    EXPECT_THAT(names, ElementsAre("THREE", "SAVED", "SIDE", "ONE"));
    EXPECT_THAT(mission.LoadListIndices(), ElementsAre(5, 3, 2, 0));

    // ClearSelectionLists empties all four lists together.
    mission.ClearSelectionLists();
    EXPECT_TRUE(mission.CampaignList().empty());
    EXPECT_TRUE(mission.CampaignListIndices().empty());
    EXPECT_TRUE(mission.LoadList().empty());
    EXPECT_TRUE(mission.LoadListIndices().empty());
}

TEST(Mission, NewRecordsTakeTheResetLogicsObjectives) {
    Mission mission;
    Objectives running;
    running.reachActive = true;
    running.reachDone = false;
    running.failed = true;
    // The logic holds a running reach goal with failed set.
    mission.Logic().SetObjectives(running);
    MissionRecord record;
    record.briefing = {"stale"};
    // No missions are loaded, so the new record is MAP 1, with file Data/Mission/map_1 and no
    // extension. Its briefing is cleared, and it takes the logic's objectives after they are
    // reset: no reach goal, reachDone true and failed cleared.
    mission.NewMissionRecord(record);
    EXPECT_EQ(record.name, "MAP 1");
    EXPECT_EQ(record.missionFile, "Data/Mission/map_1");
    EXPECT_TRUE(record.briefing.empty());
    EXPECT_FALSE(record.objectives.reachActive);
    EXPECT_TRUE(record.objectives.reachDone);
    EXPECT_FALSE(mission.Logic().GetObjectives().failed);
}
