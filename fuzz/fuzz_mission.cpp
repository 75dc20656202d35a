// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the mission reader as a mission file, then checks that every record
// it read is written and read back unchanged, alone and with the file's other blocks (the
// property unlocking relies on). A mismatch aborts, so the fuzzer reports it like a crash.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzScratchDirectory.h"
#include "world/Mission.h"

namespace {

constexpr const char* kInput = "Data/Mission/input.txt";
constexpr const char* kCopy = "Data/Mission/copy.txt";

void WriteList(const char* missionFile) {
    std::ofstream(Mission::kMissionListFile, std::ios::binary | std::ios::trunc) << missionFile;
}

// A value ending in a carriage return loses it on the way back: the reader takes a carriage
// return before the line feed as part of the line end. The format cannot hold one.
bool EndsInCarriageReturn(const std::string& text) { return !text.empty() && text.back() == '\r'; }

bool Representable(const MissionRecord& r) {
    if (EndsInCarriageReturn(r.name) || EndsInCarriageReturn(r.levelFile) ||
        EndsInCarriageReturn(r.nextLevel) || EndsInCarriageReturn(r.campaign))
        return false;
    for (const std::string& line : r.briefing)
        if (EndsInCarriageReturn(line)) return false;
    return true;
}

bool Same(const MissionRecord& a, const MissionRecord& b) {
    const Objectives& x = a.objectives;
    const Objectives& y = b.objectives;
    return a.name == b.name && a.levelFile == b.levelFile && a.lightSet == b.lightSet &&
           a.nextLevelGiven == b.nextLevelGiven && a.nextLevel == b.nextLevel &&
           a.campaign == b.campaign && a.unlocked == b.unlocked && a.saved == b.saved &&
           a.briefing == b.briefing && x.reachActive == y.reachActive &&
           x.reachIds == y.reachIds && x.findActive == y.findActive &&
           x.findCount == y.findCount && x.biteActive == y.biteActive &&
           x.biteIds == y.biteIds && x.bloodActive == y.bloodActive &&
           x.bloodAmount == y.bloodAmount && x.hasObjectives == y.hasObjectives;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterFuzzScratchDirectory("mission", "Data/Mission");
    {
        std::ofstream input(kInput, std::ios::binary | std::ios::trunc);
        input.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    WriteList(kInput);
    Mission mission;
    mission.LoadMissions();

    WriteList(kCopy);
    for (const MissionRecord& record : mission.Missions()) {
        if (!Representable(record)) continue;
        Mission writer;
        if (!writer.WriteMission(kCopy, record)) std::abort();
        Mission reader;
        reader.LoadMissions();
        if (reader.Missions().size() != 1 || !Same(reader.Missions()[0], record)) std::abort();
    }

    // Rewriting the whole file keeps every block it held, in order.
    for (const MissionRecord& record : mission.Missions())
        if (!Representable(record)) return 0;
    if (!mission.WriteMissionFile(kInput)) std::abort();
    WriteList(kInput);
    Mission again;
    again.LoadMissions();
    if (again.Missions().size() != mission.Missions().size()) std::abort();
    for (std::size_t i = 0; i < again.Missions().size(); ++i)
        if (!Same(again.Missions()[i], mission.Missions()[i])) std::abort();
    return 0;
}
