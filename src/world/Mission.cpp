// SPDX-License-Identifier: GPL-3.0-or-later
// Mission list and mission files: the block reader, the writers, unlocking and the lists the
// selection screens show.
#include "world/Mission.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

#include "base/SafeFileWrite.h"
#include "world/ContentText.h"

namespace {

struct ChainKey {
    const char* key;
    // Steps are 1-based indices into kChain; a key whose next step equals its own step (OBJ=,
    // BRIEFING=) can repeat.
    int next;  // step that follows once this key was applied
};

// Step n of the chain is kChain[n - 1].
constexpr ChainKey kChain[] = {
    {"NAME=", 2},   {"MAP=", 3},      {"LIGHTSET=", 4}, {"OBJ=", 4},       {"NEXTLEVEL=", 6},
    {"CAMPAIGN=", 7}, {"UNLOCKED", 8}, {"SAVED", 9},     {"BRIEFING=", 9},
};
// ProcessMissionLine searches kChain only up to this length.
constexpr int kChainLength = static_cast<int>(sizeof(kChain) / sizeof(kChain[0]));

// These constants name kChain positions, and ApplyKey switches on them, so reordering kChain means
// changing them and every next field together.
constexpr int kNameStep = 1;
constexpr int kMapStep = 2;
constexpr int kLightSetStep = 3;
constexpr int kObjectiveStep = 4;
constexpr int kNextLevelStep = 5;
constexpr int kCampaignStep = 6;
constexpr int kUnlockedStep = 7;
constexpr int kSavedStep = 8;
constexpr int kBriefingStep = 9;

// Reads an integer from the start of `text` the way a text stream does ("12abc" gives 12);
// false when the text does not start with one, so that the caller can tell 0 from nothing.
bool ReadInt(const std::string& text, int& value) {
    std::istringstream stream(text);
    // The classic locale makes digits read the same whatever the program's global locale is.
    stream.imbue(std::locale::classic());
    int read = 0;
    // The stream skips leading whitespace; on failure, `value` keeps what it held.
    if (!(stream >> read)) return false;
    value = read;
    return true;
}

// "OBJ=<kind>" followed by ",<id>" for each id. Ids gathered from several lines can outgrow
// the line limit, so they are spread over as many lines as needed: reading appends them again.
void WriteIdLines(std::ostringstream& text, const std::string& key, const std::vector<int>& ids) {
    // Example: with ids {1, 2}, the output is one line "OBJ=BITE,1,2". With no ids, the bare key
    // is written, which the reader reads as an active objective with no ids.
    std::string line = key;
    bool lineHasIds = false;
    for (int id : ids) {
        const std::string item = "," + std::to_string(id);
        // A line is broken only once it holds at least one id, so an id too long for any line
        // still goes out with its key instead of leaving an id-less line behind.
        if (lineHasIds && line.size() + item.size() > kMaxLineLength) {
            text << line << "\n";
            line = key;
        }
        line += item;
        lineHasIds = true;
    }
    text << line << "\n";
}

}  // namespace

// Keys are written in chain order so that ProcessMissionLine reads the block back. NEXTLEVEL=,
// UNLOCKED, SAVED and the objectives appear only when set.
std::string MissionBlock(const MissionRecord& record) {
    const Objectives& goals = record.objectives;
    std::ostringstream text;
    text << "START\n";
    text << "NAME=" << record.name << "\n";
    text << "MAP=" << record.levelFile << "\n";
    text << "LIGHTSET=" << record.lightSet << "\n";
    if (goals.reachActive) WriteIdLines(text, "OBJ=REACHLOCATION", goals.reachIds);
    if (goals.findActive) text << "OBJ=FINDITEM," << goals.findCount << "\n";
    if (goals.biteActive) WriteIdLines(text, "OBJ=BITE", goals.biteIds);
    if (goals.bloodActive) text << "OBJ=BLOOD," << goals.bloodAmount << "\n";
    if (record.nextLevelGiven) text << "NEXTLEVEL=" << record.nextLevel << "\n";
    text << "CAMPAIGN=" << record.campaign << "\n";
    if (record.unlocked) text << "UNLOCKED\n";
    if (record.saved) text << "SAVED\n";
    for (const std::string& line : record.briefing) text << "BRIEFING=" << line << "\n";
    text << "END\n";
    return text.str();
}

Mission::Mission() : missionLogic(std::make_unique<MissionLogic>()) {}

Mission::~Mission() = default;

bool Mission::LoadMissions() {
    std::ifstream list;
    if (!OpenContentFile(list, missionListFile)) {
        log.buffer << "Mission: Couldn't open " << missionListFile;
        log.ReportError();
        return false;
    }
    bool everyFileRead = true;
    std::string missionFile;
    while (ReadContentLine(list, missionFile)) {
        // Empty and overlong entries are skipped before the duplicate check, so they never enter
        // listedFiles.
        if (missionFile.empty()) continue;
        if (IsOverlong(missionFile)) {
            ReportMalformed(missionListFile, "overlong line skipped");
            continue;
        }
        // A path listed twice would load its missions twice.
        if (std::find(listedFiles.begin(), listedFiles.end(), missionFile) != listedFiles.end())
            continue;
        // listedFiles outlives this call, so a second LoadMissions skips every path already
        // listed. The path is recorded before opening, so an unopenable file stays in the list.
        listedFiles.push_back(missionFile);
        std::ifstream file;
        if (!OpenContentFile(file, missionFile)) {
            log.buffer << "Mission: Couldn't open " << missionFile;
            log.ReportError();
            everyFileRead = false;
            continue;
        }
        // Each file starts the reader afresh, so one cut-off file cannot swallow the next.
        insideBlock = false;
        chainStep = 1;
        std::string line;
        while (ReadContentLine(file, line)) {
            if (IsOverlong(line)) ReportMalformed(missionFile, "overlong line skipped");
            else ProcessMissionLine(line, missionFile);
        }
        // The unfinished record in currentMission is never appended to missions.
        if (insideBlock) {
            ReportMalformed(missionFile, "START without END, mission skipped");
            insideBlock = false;
            chainStep = 1;
        }
    }
    // False when any named file failed to open; missions already read stay loaded.
    return everyFileRead;
}

void Mission::ProcessMissionLine(const std::string& line, const std::string& missionFile) {
    // Outside a block, only an exact "START" counts; "START " with a trailing space, or any key
    // line, is ignored.
    if (!insideBlock) {
        if (line == "START") {
            insideBlock = true;
            NewMissionRecord(currentMission);
            // NewMissionRecord numbers the default file name after the missions read so far, and
            // this replaces it with the real file.
            currentMission.missionFile = missionFile;
        }
        return;
    }
    // Checked before the keys, and by prefix, so any line starting with "END" closes the block.
    if (StartsWith(line, "END")) {
        insideBlock = false;
        missions.push_back(currentMission);
        // Resetting the step lets the next block start again at NAME=.
        chainStep = 1;
        return;
    }
    // Example: at step 4 (after OBJ=), an "UNLOCKED" line matches step 7 and moves the chain to 8,
    // so a CAMPAIGN= line after it matches nothing. A line that matches no key leaves chainStep
    // unchanged.
    for (int step = chainStep; step <= kChainLength; ++step) {
        const ChainKey& key = kChain[step - 1];
        if (!StartsWith(line, key.key)) continue;
        // The value is everything after the key. For UNLOCKED and SAVED it is ignored, so
        // "UNLOCKEDxyz" still counts.
        ApplyKey(step, line.substr(std::char_traits<char>::length(key.key)), missionFile);
        chainStep = key.next;
        return;
    }
}

void Mission::ApplyKey(int step, const std::string& value, const std::string& missionFile) {
    switch (step) {
        case kNameStep: currentMission.name = value; break;
        case kMapStep: currentMission.levelFile = value; break;
        case kLightSetStep:
            // An unreadable number leaves lightSet at its default from NewMissionRecord.
            if (!ReadInt(value, currentMission.lightSet))
                ReportMalformed(missionFile, "LIGHTSET=" + value + " is not a number");
            break;
        case kObjectiveStep: ApplyObjective(value, missionFile); break;
        case kNextLevelStep:
            currentMission.nextLevel = value;
            currentMission.nextLevelGiven = true;
            break;
        case kCampaignStep: currentMission.campaign = value; break;
        case kUnlockedStep: currentMission.unlocked = true; break;
        case kSavedStep: currentMission.saved = true; break;
        // BRIEFING= lines accumulate in file order.
        case kBriefingStep: currentMission.briefing.push_back(value); break;
        default: break;
    }
}

void Mission::ApplyObjective(const std::string& value, const std::string& missionFile) {
    // The first item names the objective; an unknown name changes nothing, though the chain still
    // moves on to OBJ= as the caller sets it.
    const std::vector<std::string> items = SplitList(value);
    const std::string& kind = items[0];
    Objectives& goals = currentMission.objectives;

    // Ids follow the objective's name; an id that is no number would make the objective
    // impossible, so it is reported and left out.
    auto readIds = [&](std::vector<int>& ids, std::vector<bool>& flags) {
        // Ids start after the objective's name. Each id gets a false flag alongside, so ids and
        // flags stay the same length, and repeated OBJ= lines of one kind append, which rejoins
        // the lines WriteIdLines split.
        for (std::size_t i = 1; i < items.size(); ++i) {
            int id = 0;
            if (!ReadInt(items[i], id)) {
                ReportMalformed(missionFile, "OBJ=" + value + ": id '" + items[i] +
                                                 "' is not a number");
                continue;
            }
            ids.push_back(id);
            flags.push_back(false);
        }
    };
    // A count or amount without its number is left unset rather than guessed.
    auto readNumber = [&](int& number) {
        // ReadInt leaves the number untouched on failure, so "FINDITEM,abc" keeps the earlier
        // count, and the objective is not switched on.
        if (items.size() >= 2 && ReadInt(items[1], number)) return true;
        ReportMalformed(missionFile, "OBJ=" + value + " lacks its number");
        return false;
    };

    if (kind == "REACHLOCATION") {
        goals.reachActive = true;
        readIds(goals.reachIds, goals.reached);
        // Marks the objective not done, even if an earlier line of this block had it done.
        goals.reachDone = false;
        goals.hasObjectives = true;
    } else if (kind == "FINDITEM") {
        if (!readNumber(goals.findCount)) return;
        goals.findActive = true;
        goals.findDone = false;
        goals.hasObjectives = true;
    } else if (kind == "BITE") {
        goals.biteActive = true;
        readIds(goals.biteIds, goals.bitten);
        goals.biteDone = false;
        goals.hasObjectives = true;
    } else if (kind == "BLOOD") {
        if (!readNumber(goals.bloodAmount)) return;
        goals.bloodActive = true;
        goals.bloodDone = false;
        goals.hasObjectives = true;
    }
}

void Mission::NewMissionRecord(MissionRecord& record) {
    // The record starts from the objectives of the freshly reset mission logic. Example: with 4
    // missions loaded, the defaults are "MAP 5" and "Data/Mission/map_5".
    missionLogic->ResetObjectives();
    const std::string number = std::to_string(missions.size() + 1);
    record = MissionRecord();
    record.name = "MAP " + number;
    record.missionFile = "Data/Mission/map_" + number;
    record.objectives = missionLogic->GetObjectives();
}

void Mission::ReportMalformed(const std::string& missionFile, const std::string& what) {
    log.buffer << "Mission: " << missionFile << ": " << what;
    log.ReportError();
}

bool Mission::ReplaceFile(const std::string& fileName, const std::string& contents) {
    // errno is read straight after the failing write.
    if (WriteFileSafely(fileName, contents)) return true;
    log.buffer << "Mission: Couldn't write " << fileName << ": " << std::strerror(errno);
    log.ReportError();
    return false;
}

std::string Mission::MissionListText(const std::string& addedFile) const {
    // Works on a copy so the const list is unchanged. Example: listed {a, b} with addedFile c
    // gives "a\nb\nc"; with addedFile b it gives "a\nb".
    std::vector<std::string> files = listedFiles;
    if (!addedFile.empty() && std::find(files.begin(), files.end(), addedFile) == files.end())
        files.push_back(addedFile);
    std::string contents;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // No line break after the last entry.
        if (i > 0) contents += "\n";
        contents += files[i];
    }
    return contents;
}

std::string Mission::MissionFileText(const std::vector<MissionRecord>& records,
                                     const std::string& fileName) {
    std::string contents;
    for (const MissionRecord& record : records)
        if (record.missionFile == fileName) contents += MissionBlock(record);
    return contents;
}

void Mission::SetMission(int index, const MissionRecord& record) {
    if (index >= 0 && index < static_cast<int>(missions.size())) missions[index] = record;
}

bool Mission::WriteMissionList() { return ReplaceFile(missionListFile, MissionListText()); }

void Mission::AddMission(const MissionRecord& record) {
    // Only memory changes; WriteMissionList and a file writer must follow to save it.
    missions.push_back(record);
    if (std::find(listedFiles.begin(), listedFiles.end(), record.missionFile) == listedFiles.end())
        listedFiles.push_back(record.missionFile);
}

bool Mission::WriteMission(const std::string& fileName, const MissionRecord& record) {
    return ReplaceFile(fileName, MissionBlock(record));
}

bool Mission::WriteMissionFile(const std::string& fileName) {
    // Writes the current in-memory records, so SetMission changes reach disk here.
    return ReplaceFile(fileName, MissionFileText(missions, fileName));
}

int Mission::FindMission(const std::string& missionFile) const {
    for (std::size_t i = 0; i < missions.size(); ++i)
        if (missions[i].missionFile == missionFile) return static_cast<int>(i);
    return -1;
}

int Mission::UnlockNextMission(int index) {
    if (index < 0 || index >= static_cast<int>(missions.size())) return -1;
    const MissionRecord& finished = missions[index];
    if (!finished.nextLevelGiven) return -1;
    // NEXTLEVEL= names a mission file, not a level file or a mission name.
    const int next = FindMission(finished.nextLevel);
    if (next < 0) return -1;
    MissionRecord& successor = missions[next];
    // An already unlocked successor, or scratch mode, still returns the index but writes nothing.
    // Otherwise the flag is set before writing, so the rewritten file carries it together with the
    // other blocks from that file. A write failure is reported but does not change the result.
    if (!successor.unlocked && !scratch) {
        successor.unlocked = true;
        WriteMissionFile(successor.missionFile);
        std::cout << "unlocked map" << std::endl;
    }
    return next;
}

void Mission::FillCampaignList() {
    campaignList.clear();
    campaignListIndices.clear();
    // The indices are kept in step with campaignList, so entry i of one belongs to entry i of the
    // other.
    for (std::size_t i = 0; i < missions.size(); ++i) {
        if (missions[i].campaign != kMainCampaign || missions[i].saved) continue;
        campaignList.push_back(missions[i]);
        campaignListIndices.push_back(static_cast<int>(i));
    }
}

void Mission::FillLoadList() {
    loadList.clear();
    loadListIndices.clear();
    // Counts down from size-1 to 0 without unsigned underflow. Size 3 visits 2, 1, 0; size 0
    // visits none.
    for (std::size_t i = missions.size(); i-- > 0;) {
        if (!missions[i].unlocked || missions[i].levelFile == kUnsavedLevelFile) continue;
        loadList.push_back(missions[i]);
        loadListIndices.push_back(static_cast<int>(i));
    }
}

void Mission::ClearSelectionLists() {
    campaignList.clear();
    campaignListIndices.clear();
    loadList.clear();
    loadListIndices.clear();
}

int Mission::UnlockedCampaignCount() const {
    int count = 0;
    for (const MissionRecord& record : campaignList)
        if (record.unlocked) ++count;
    return count;
}

int Mission::UnlockedCampaignEntry(int k) const {
    // Example: with unlocked flags {T, F, T}, k=2 reaches 0 at entry 2 and returns 2. k below 1,
    // or above the unlocked count, gives -1.
    if (k < 1) return -1;
    for (std::size_t i = 0; i < campaignList.size(); ++i)
        if (campaignList[i].unlocked && --k == 0) return static_cast<int>(i);
    return -1;
}
