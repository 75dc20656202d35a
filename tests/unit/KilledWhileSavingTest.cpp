// SPDX-License-Identifier: GPL-3.0-or-later
// Saves killed at random moments: every file the game writes is afterwards either its whole old
// or its whole new version, and the leftovers of the cut-short save are cleared at the next
// start. A full disk and a folder the game may not write to fail the save, say so, and leave
// the old files.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "base/SafeFileWrite.h"
#include "support/ScratchDirectory.h"
#include "world/LevelLoader.h"
#include "world/Mission.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

const char* const kLevelFile = "Data/Level/room.txt";
const char* const kSecondMission = "Data/Mission/map_2";
const std::vector<std::string> kWatchedFiles = {kLevelFile, Mission::kMissionListFile,
                                                 kSecondMission};

// Two missions; finishing the first unlocks the second.
void WriteStartingMissions(const ScratchDirectory& scratch) {
    fs::create_directories("Data/Level");
    scratch.WriteFile(Mission::kMissionListFile, "Data/Mission/map_1\nData/Mission/map_2");
    scratch.WriteFile("Data/Mission/map_1",
                      "START\nNAME=ONE\nMAP=Data/Level/room.txt\nNEXTLEVEL=Data/Mission/map_2\n"
                      "CAMPAIGN=ZUMBREL\nUNLOCKED\nEND\n");
    scratch.WriteFile(kSecondMission, "START\nNAME=TWO\nMAP=Data/Level/room.txt\nCAMPAIGN=ZUMBREL\nEND\n");
}

// A level of `count` objects; big enough that writing it takes a while.
void FillLevel(LevelLoader& loader, int count, float offset) {
    loader.SetLevelFileName(kLevelFile);
    for (int i = 0; i < count; ++i) {
        auto* object = new SceneObject;
        object->position = Vector3(i * 0.5f + offset, 1.0f, -i * 0.25f);
        object->scale = 1.0f + (i % 7) * 0.1f;
        object->isPlayer = i == 0;
        loader.allObjects.push_back(object);
    }
}

// Everything the kill loop writes, in its two versions, held in memory by the parent and
// inherited by every child.
struct Saves {
    LevelLoader oldLevel, newLevel;
    Mission oldMissions, newMissions;

    Saves() {
        FillLevel(oldLevel, 3000, 0.0f);
        FillLevel(newLevel, 4000, 100.0f);
        oldMissions.LoadMissions();
        newMissions.LoadMissions();
        MissionRecord added;
        newMissions.NewMissionRecord(added);
        added.levelFile = "Data/Level/newmap_3.txt";
        newMissions.AddMission(added);
    }

    bool Write(bool newVersion) {
        LevelLoader& level = newVersion ? newLevel : oldLevel;
        Mission& missions = newVersion ? newMissions : oldMissions;
        return level.SaveLevel() && missions.WriteMissionList() &&
               missions.WriteMissionFile(kSecondMission);
    }
};

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const std::string& name : kWatchedFiles) files[name] = Contents(name);
    return files;
}

std::vector<fs::path> Leftovers() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator("Data"))
        if (entry.path().string().find(kSavingSuffix) != std::string::npos) found.push_back(entry.path());
    return found;
}

void Quiet() {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
}

void SleepMicroseconds(long microseconds) {
    timespec pause{microseconds / 1000000, (microseconds % 1000000) * 1000};
    nanosleep(&pause, nullptr);
}

}  // namespace

TEST(KilledWhileSaving, EveryFileIsWholeOldOrWholeNewAndLeftoversAreCleared) {
    ScratchDirectory scratch;
    WriteStartingMissions(scratch);
    Saves saves;
    // The unlock is the game's own path to rewriting the second mission file.
    ASSERT_GE(saves.newMissions.UnlockNextMission(0), 0);
    // The added mission's own file is written before any list names it, as the editor does.
    ASSERT_TRUE(saves.newMissions.WriteMissionFile(saves.newMissions.Missions().back().missionFile));

    ASSERT_TRUE(saves.Write(false));
    const auto oldFiles = Snapshot();
    ASSERT_TRUE(saves.Write(true));
    const auto newFiles = Snapshot();
    for (const std::string& name : kWatchedFiles) ASSERT_NE(oldFiles.at(name), newFiles.at(name)) << name;
    ASSERT_THAT(newFiles.at(kSecondMission), HasSubstr("UNLOCKED"));

    // How long one round of saves takes here: kills are spread over a few of them.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(saves.Write(i % 2 == 1));
    const long roundMicroseconds = std::max<long>(
        200, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 4);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int kKills = 300;
    int leftoversSeen = 0, mixedStates = 0;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Quiet();
            for (bool newVersion = round % 2 == 0;; newVersion = !newVersion) saves.Write(newVersion);
        }
        SleepMicroseconds(std::uniform_int_distribution<long>(0, 3 * roundMicroseconds)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << round;

        const auto now = Snapshot();
        bool allOld = true;
        for (const std::string& name : kWatchedFiles) {
            const std::string& text = now.at(name);
            ASSERT_TRUE(text == oldFiles.at(name) || text == newFiles.at(name))
                << name << " is neither version after kill " << round << " (" << text.size() << " bytes)";
            allOld = allOld && text == oldFiles.at(name);
        }
        if (!allOld && now != newFiles) ++mixedStates;

        // The next start clears what the kill left, and only that.
        const auto leftovers = Leftovers();
        leftoversSeen += !leftovers.empty();
        std::ostringstream messages;
        EXPECT_EQ(RemoveUnfinishedSaves("Data", messages), static_cast<int>(leftovers.size()));
        EXPECT_TRUE(Leftovers().empty());
        EXPECT_EQ(Snapshot(), now);
        for (const fs::path& leftover : leftovers) EXPECT_THAT(messages.str(), HasSubstr(leftover.string()));
    }
    // The kills did land inside saves, not only between them.
    EXPECT_GT(leftoversSeen, kKills / 10);
    EXPECT_GT(mixedStates, 0);
    std::fprintf(stderr, "%d kills, %d inside a write, %d with old and new files mixed\n", kKills,
                 leftoversSeen, mixedStates);
    RecordProperty("kills", kKills);
    RecordProperty("kills_inside_a_write", leftoversSeen);

    // What is on disk still loads.
    Mission reread;
    EXPECT_TRUE(reread.LoadMissions());
    EXPECT_GE(reread.Missions().size(), 2u);
}

// One save of several files (a level and the missions that name its objects) killed at random:
// once the next start has run, the files are all old or all new, never a mix.
TEST(KilledWhileSaving, ASaveOfSeveralFilesIsAllOldOrAllNewAfterTheNextStart) {
    ScratchDirectory scratch;
    WriteStartingMissions(scratch);
    FileSet oldSet, newSet;
    for (const std::string& name : kWatchedFiles) {
        oldSet.push_back({name, std::string(300000, 'o') + name});
        newSet.push_back({name, std::string(400000, 'n') + name});
    }
    const auto contents = [](const FileSet& set) {
        std::map<std::string, std::string> files(set.begin(), set.end());
        return files;
    };
    ASSERT_TRUE(WriteFilesSafely(oldSet));
    ASSERT_EQ(Snapshot(), contents(oldSet));
    ASSERT_TRUE(WriteFilesSafely(newSet));
    ASSERT_EQ(Snapshot(), contents(newSet));
    ASSERT_TRUE(Leftovers().empty());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(WriteFilesSafely(i % 2 == 0 ? oldSet : newSet));
    const long roundMicroseconds = std::max<long>(
        200, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 4);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int kKills = 120;
    int finished = 0, rolledBack = 0;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Quiet();
            for (bool newVersion = round % 2 == 0;; newVersion = !newVersion)
                WriteFilesSafely(newVersion ? newSet : oldSet);
        }
        SleepMicroseconds(std::uniform_int_distribution<long>(0, 3 * roundMicroseconds)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const bool interrupted = !Leftovers().empty();
        std::ostringstream messages;
        RemoveUnfinishedSaves("Data", messages);
        const auto now = Snapshot();
        ASSERT_TRUE(now == contents(oldSet) || now == contents(newSet))
            << "old and new files mixed after kill " << round << ": " << messages.str();
        EXPECT_TRUE(Leftovers().empty());
        for (const auto& entry : fs::recursive_directory_iterator("Data"))
            ASSERT_NE(entry.path().extension(), kCommitSuffix) << entry.path();
        if (messages.str().find("finished saving") != std::string::npos) ++finished;
        else if (interrupted) ++rolledBack;
    }
    EXPECT_GT(finished + rolledBack, kKills / 10);
    std::fprintf(stderr, "%d kills: %d saves finished at the next start, %d left undone\n", kKills,
                 finished, rolledBack);
}

// A file of the set that cannot be written fails the whole save before any file is replaced.
TEST(KilledWhileSaving, ASetWithAnUnwritableFileReplacesNothing) {
    ScratchDirectory scratch;
    WriteStartingMissions(scratch);
    scratch.WriteFile(kLevelFile, "level");
    const auto before = Snapshot();
    errno = 0;
    EXPECT_FALSE(WriteFilesSafely({{kLevelFile, "new level"},
                                   {Mission::kMissionListFile, "new list"},
                                   {"Data/NoSuchFolder/map_3", "new mission"}}));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Leftovers().empty());
}

TEST(KilledWhileSaving, StartUpRemovesOnlyUnfinishedSaves) {
    ScratchDirectory scratch;
    scratch.WriteFile("Data/Level/room.txt", "whole");
    scratch.WriteFile("Data/Level/room.txt.saving", "half");
    scratch.WriteFile("Data/Mission/deep/map_9.saving", "");
    scratch.WriteFile("Data/Mission/saving.txt", "kept");  // the word alone is not the mark
    std::ostringstream messages;
    EXPECT_EQ(RemoveUnfinishedSaves("Data", messages), 2);
    EXPECT_TRUE(fs::exists("Data/Level/room.txt"));
    EXPECT_TRUE(fs::exists("Data/Mission/saving.txt"));
    EXPECT_FALSE(fs::exists("Data/Level/room.txt.saving"));
    EXPECT_FALSE(fs::exists("Data/Mission/deep/map_9.saving"));
    EXPECT_THAT(messages.str(), HasSubstr("Data/Level/room.txt.saving"));
    EXPECT_EQ(RemoveUnfinishedSaves("Missing", messages), 0);
}

namespace {

// Runs the saves in a child that first calls `restrict`, and returns what it printed, whether
// every save reported failure and, as the child saw them afterwards, whether the watched files
// were still `oldFiles` and no temporary file was left. (A child in a mount namespace of its
// own sees files the parent does not.)
struct ChildSave {
    std::string output;
    bool restricted = false;
    bool allFailed = false;
    bool filesKept = false;
};

template <typename Restrict>
ChildSave SaveInChild(Saves& saves, const std::map<std::string, std::string>& oldFiles,
                      Restrict restrict) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        if (!restrict()) _exit(3);
        const bool level = saves.newLevel.SaveLevel();
        const bool list = saves.newMissions.WriteMissionList();
        const bool file = saves.newMissions.WriteMissionFile(kSecondMission);
        std::fflush(stdout);
        const bool kept = Snapshot() == oldFiles && Leftovers().empty();
        _exit(!level && !list && !file ? (kept ? 0 : 2) : 1);
    }
    close(pipeEnds[1]);
    ChildSave result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << result.output;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.restricted = code != 3;
    result.allFailed = code == 0 || code == 2;
    result.filesKept = code == 0;
    return result;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// A mount namespace of this process's own, as root or else as root of a new user namespace;
// false where the system allows neither.
bool OwnMountNamespace() {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        if (!WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Mounts made from here on stay in this namespace.
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Puts a small tmpfs over Data/ holding the watched files as they are, then fills what is left
// of it: the next write of any size fails with ENOSPC.
bool FullDiskUnderData() {
    const auto files = Snapshot();
    if (!OwnMountNamespace()) return false;
    if (mount("tmpfs", "Data", "tmpfs", 0, "size=2m") != 0) return false;
    fs::create_directories("Data/Level");
    fs::create_directories("Data/Mission");
    for (const auto& [name, text] : files)
        if (!WriteText(name, text)) return false;
    const int filler = open("Data/filler", O_WRONLY | O_CREAT, 0644);
    if (filler < 0) return false;
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    while (write(filler, block.data(), 1) > 0) {
    }
    close(filler);
    return full;
}

}  // namespace

TEST(KilledWhileSaving, FullDiskAndReadOnlyFolderLeaveTheOldFiles) {
    ScratchDirectory scratch;
    WriteStartingMissions(scratch);
    Saves saves;
    // The second mission file is the unlocked mission's: finishing the first rewrites it.
    ASSERT_GE(saves.newMissions.UnlockNextMission(0), 0);
    ASSERT_TRUE(saves.Write(false));
    const auto oldFiles = Snapshot();
    const char* const kLines[] = {"Couldn't write Data/Level/room.txt: ",
                                  "Couldn't write Data/Mission/mislist.txt: ",
                                  "Couldn't write Data/Mission/map_2: "};

    // A full disk, really: the temporary files can be made but not filled.
    const ChildSave full = SaveInChild(saves, oldFiles, FullDiskUnderData);
    if (full.restricted) {
        EXPECT_TRUE(full.allFailed) << full.output;
        EXPECT_TRUE(full.filesKept) << full.output;
        for (const char* line : kLines)
            EXPECT_THAT(full.output, HasSubstr(std::string(line) + std::strerror(ENOSPC)));
    } else {
        std::fprintf(stderr, "no mount namespace here: the tmpfs full disk was not tried\n");
    }

    // Writes refused part way through, as a file size limit refuses them (EFBIG): wherever
    // the tmpfs cannot be had, this still cuts each save short after its first bytes.
    const ChildSave limited = SaveInChild(saves, oldFiles, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
    ASSERT_TRUE(limited.restricted);
    EXPECT_TRUE(limited.allFailed) << limited.output;
    EXPECT_TRUE(limited.filesKept) << limited.output;
    for (const char* line : kLines)
        EXPECT_THAT(limited.output, HasSubstr(std::string(line) + std::strerror(EFBIG)));
    EXPECT_EQ(Snapshot(), oldFiles);

    // A game directory the player may not write to. Root writes anywhere, so a root test
    // run does the saving as an ordinary user.
    for (const char* folder : {"Data", "Data/Level", "Data/Mission"}) fs::permissions(folder, fs::perms(0555));
    const ChildSave readOnly = SaveInChild(saves, oldFiles, [] { return getuid() != 0 || setuid(65534) == 0; });
    for (const char* folder : {"Data", "Data/Level", "Data/Mission"}) fs::permissions(folder, fs::perms(0755));
    ASSERT_TRUE(readOnly.restricted);
    EXPECT_TRUE(readOnly.allFailed) << readOnly.output;
    EXPECT_TRUE(readOnly.filesKept) << readOnly.output;
    for (const char* line : kLines)
        EXPECT_THAT(readOnly.output, HasSubstr(std::string(line) + std::strerror(EACCES)));
    EXPECT_EQ(Snapshot(), oldFiles);
    EXPECT_TRUE(Leftovers().empty());
}
