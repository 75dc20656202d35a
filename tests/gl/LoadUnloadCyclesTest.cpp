// SPDX-License-Identifier: GPL-3.0-or-later
// Every shipped level loaded from the menu, played for a moment and left again, many times:
// nothing the level made in the GL or in OpenAL outlives it, and memory does not grow.
// ZUMBREL_LOAD_CYCLES sets the number of rounds (default 6); each prints its figures.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <malloc.h>
#include <unistd.h>

#include "support/LevelSoundBed.h"

namespace {

// Names the GL and OpenAL hand out are small numbers counting up: probing a range well past
// what one level uses finds every live one, whoever made it.
constexpr unsigned kProbedNames = 20000;

struct LiveNames {
    int textures = 0, lists = 0, buffers = 0, queries = 0, alSources = 0, alBuffers = 0;
    int sourceRegistry = 0, bufferCache = 0;

    static LiveNames Count() {
        LiveNames live;
        for (GLuint name = 1; name <= kProbedNames; ++name) {
            live.textures += glIsTexture(name) ? 1 : 0;
            live.lists += glIsList(name) ? 1 : 0;
            live.buffers += glIsBuffer(name) ? 1 : 0;
            live.queries += glIsQuery(name) ? 1 : 0;
        }
        for (ALuint name = 1; name <= kProbedNames; ++name) {
            live.alSources += alIsSource(name) ? 1 : 0;
            live.alBuffers += alIsBuffer(name) ? 1 : 0;
        }
        live.sourceRegistry = SoundEmitter::SourceCount();
        live.bufferCache = SoundEmitter::CachedBufferCount();
        return live;
    }
    int Gl() const { return textures + lists + buffers + queries; }
    std::string Text() const {
        char text[200];
        std::snprintf(text, sizeof text,
                      "textures %d, lists %d, buffers %d, queries %d, AL sources %d (registry %d), "
                      "AL buffers %d (cache %d)",
                      textures, lists, buffers, queries, alSources, sourceRegistry, alBuffers, bufferCache);
        return text;
    }
    bool operator==(const LiveNames& o) const {
        return textures == o.textures && lists == o.lists && buffers == o.buffers &&
               queries == o.queries && alSources == o.alSources && alBuffers == o.alBuffers &&
               sourceRegistry == o.sourceRegistry && bufferCache == o.bufferCache;
    }
};

// Resident memory once the allocator has handed back what it merely keeps for reuse: what is
// left is memory still in use, which is what a leak would grow.
long ResidentBytes() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : -1;
}

class LoadUnloadCycles : public LevelSoundBed {};

TEST_F(LoadUnloadCycles, NothingOutlivesItsLevelAndMemoryStaysFlat) {
    std::vector<std::string> levels;
    for (const auto& entry : std::filesystem::directory_iterator(BuildDirectory() / "Data/Level"))
        if (entry.path().extension() == ".txt") levels.push_back("Data/Level/" + entry.path().filename().string());
    std::sort(levels.begin(), levels.end());
    ASSERT_GE(levels.size(), 3u);
    std::filesystem::create_directories("Data/Level");
    for (const std::string& level : levels) std::filesystem::copy_file(BuildDirectory() / level, level);

    const char* wanted = std::getenv("ZUMBREL_LOAD_CYCLES");
    const int cycles = wanted != nullptr ? std::max(2, std::atoi(wanted)) : 6;

    testing::internal::CaptureStdout();
    StartWithLevels(levels);
    Frame();
    const LiveNames atMenu = LiveNames::Count();
    LiveNames afterFirst;
    std::vector<long> resident;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        for (std::size_t entry = 1; entry <= levels.size(); ++entry) {
            ChooseMission(static_cast<int>(entry));
            ASSERT_TRUE(RunUntilLoaded(5000)) << levels[entry - 1];
            for (int i = 0; i < 10; ++i) Step();
            if (cycle == 1) {
                // The probe does see what a level makes.
                const LiveNames loaded = LiveNames::Count();
                EXPECT_GT(loaded.Gl(), atMenu.Gl()) << levels[entry - 1];
                EXPECT_GT(loaded.alSources, atMenu.alSources) << levels[entry - 1];
            }
            game.SetState(GameMenu::kMainMenuState);
            Frame();
            ASSERT_EQ(game.State(), GameMenu::kMainMenuState);
        }
        const LiveNames now = LiveNames::Count();
        resident.push_back(ResidentBytes());
        std::fprintf(stderr, "cycle %d: resident %.2f MB, heap in use %.2f MB; %s\n", cycle,
                     resident.back() / 1048576.0, mallinfo2().uordblks / 1048576.0, now.Text().c_str());
        if (cycle == 1) {
            afterFirst = now;
            // Sounds and their buffers belong to the level and go with it.
            EXPECT_EQ(now.alSources, 0);
            EXPECT_EQ(now.sourceRegistry, 0);
            EXPECT_EQ(now.alBuffers, 0);
            EXPECT_EQ(now.bufferCache, 0);
            EXPECT_EQ(now.Gl(), atMenu.Gl()) << "at the menu before: " << atMenu.Text() << "\nafter: " << now.Text();
        } else {
            EXPECT_TRUE(now == afterFirst) << "cycle " << cycle << ": " << now.Text()
                                           << "\nafter the first: " << afterFirst.Text();
        }
    }
    testing::internal::GetCapturedStdout();
    // Memory in use swings by some megabytes from round to round (the GL driver's caches among
    // others); a leak lifts every later round. So the least of the later half is held against
    // the least of the first half.
    const auto half = resident.begin() + static_cast<long>(resident.size() / 2);
    const long firstHalf = *std::min_element(resident.begin(), half);
    const long lastHalf = *std::min_element(half, resident.end());
    const double growthMB = (lastHalf - firstHalf) / 1048576.0;
    std::fprintf(stderr,
                 "%d cycles of %zu levels: resident after the first %.2f MB, after the last %.2f MB; "
                 "least of the first half %.2f MB, of the last half %.2f MB (%+.2f MB); "
                 "range %.2f..%.2f MB\n",
                 cycles, levels.size(), resident.front() / 1048576.0, resident.back() / 1048576.0,
                 firstHalf / 1048576.0, lastHalf / 1048576.0, growthMB,
                 *std::min_element(resident.begin(), resident.end()) / 1048576.0,
                 *std::max_element(resident.begin(), resident.end()) / 1048576.0);
    RecordProperty("resident_growth_kb", static_cast<int>((lastHalf - firstHalf) / 1024));
    EXPECT_LT(growthMB, 2.0);
}

}  // namespace
