// SPDX-License-Identifier: GPL-3.0-or-later
// The mission list: reads "Data/Mission/mislist.txt" and the mission files it names, writes
// them back, unlocks successors, fills the selection screens' lists and owns the mission logic.
//
// Mission file: outside a block only a line that is exactly "START" counts; inside, a line
// beginning with "END" closes the block. Between them the keys form a chain, each tried only
// from the current step on (a key placed too late is skipped without a word):
//   NAME=  MAP=  LIGHTSET=  OBJ=(repeats)  NEXTLEVEL=  CAMPAIGN=  UNLOCKED  SAVED  BRIEFING=(repeats)
// OBJ= values: "REACHLOCATION,<id>,...", "FINDITEM,<count>", "BITE,<id>,...", "BLOOD,<amount>".
//
// Bad input never stops the reader: a list entry whose file cannot be opened, a block left
// open at the end of its file and an objective with a missing or unreadable number are
// reported in "error.txt" and skipped; the rest is read. Writers replace a file only once its
// new contents are complete on disk (temporary file beside it, then rename).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ComponentLog.h"
#include "world/MissionLogic.h"
#include "world/MissionRecord.h"

// One record as its block of a mission file, START to END, as the writers write it.
std::string MissionBlock(const MissionRecord& record);

class Mission {
public:
    Mission();
    ~Mission();
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    // Reads the list and every mission file it names, appending to `missions` in list order.
    // Empty list lines and repeats of a path already listed are skipped. Returns false if the
    // list or any named file could not be opened (each is reported); everything readable is
    // loaded either way. The list's paths are kept as read, whether their files loaded or not.
    bool LoadMissions();
    // Feeds one line of `missionFile` (without its line end) to the block reader.
    void ProcessMissionLine(const std::string& line, const std::string& missionFile);
    // Gives `record` the defaults of a fresh mission numbered after those already listed,
    // with the objectives of a freshly reset mission logic.
    void NewMissionRecord(MissionRecord& record);

    // The writers replace the target file only when the new contents were written completely.
    // False (and reported) if that failed; the old file is then untouched.
    //
    // The list file: every path the list held when read (a mission missing today may be
    // restored tomorrow) plus those added since, each once, in order.
    bool WriteMissionList();
    // Appends a mission in memory; its file joins the list's paths unless already listed.
    void AddMission(const MissionRecord& record);
    // One record alone as the whole of `fileName`.
    bool WriteMission(const std::string& fileName, const MissionRecord& record);
    // Every listed mission read from (or added with) `fileName`, in list order: rewriting one
    // block of a file keeps the others.
    bool WriteMissionFile(const std::string& fileName);
    // The list's paths as WriteMissionList writes them.
    const std::vector<std::string>& ListedFiles() const { return listedFiles; }
    // What the writers write, for a save that replaces several files at once: the list with
    // `addedFile` appended unless it is empty or listed already, and the blocks of `records`
    // read from (or added with) `fileName`, in their order.
    std::string MissionListText(const std::string& addedFile = "") const;
    static std::string MissionFileText(const std::vector<MissionRecord>& records,
                                       const std::string& fileName);
    // Replaces mission `index` in memory (a bad index does nothing); its file is not written.
    void SetMission(int index, const MissionRecord& record);

    // Index of the first mission read from `missionFile`, or -1.
    int FindMission(const std::string& missionFile) const;
    // The mission that follows mission `index` (its NEXTLEVEL=), or -1 when it names none or
    // the named one is not listed. A locked successor is unlocked, its file rewritten and
    // "unlocked map" printed on standard output; in scratch mode it stays as it was.
    int UnlockNextMission(int index);
    // While on (a replay plays), finishing a mission changes no record and writes no file.
    void SetScratch(bool on) { scratch = on; }

    // Selection screens. Campaign: missions of the main campaign not saved from the editor, in
    // file order. Load: unlocked missions with a level of their own, last listed first. Each
    // list holds copies of the records and, alongside, their indices in `Missions()`.
    void FillCampaignList();
    void FillLoadList();
    // The level unload empties all four lists.
    void ClearSelectionLists();
    const std::vector<MissionRecord>& CampaignList() const { return campaignList; }
    const std::vector<int>& CampaignListIndices() const { return campaignListIndices; }
    const std::vector<MissionRecord>& LoadList() const { return loadList; }
    const std::vector<int>& LoadListIndices() const { return loadListIndices; }
    // How many entries of the campaign list are unlocked: the campaign screen's cursor range.
    int UnlockedCampaignCount() const;
    // Position in CampaignList() of its k-th unlocked entry (k from 1), or -1: the cursor
    // reaches exactly the unlocked missions, wherever the locked ones stand.
    int UnlockedCampaignEntry(int k) const;

    const std::vector<MissionRecord>& Missions() const { return missions; }
    MissionLogic& Logic() { return *missionLogic; }

    static constexpr const char* kMissionListFile = "Data/Mission/mislist.txt";
    // Level file of a map saved from the editor but never given a level of its own.
    static constexpr const char* kUnsavedLevelFile = "Data/Level/newmap.txt";

private:
    void ApplyKey(int step, const std::string& value, const std::string& missionFile);
    void ApplyObjective(const std::string& value, const std::string& missionFile);
    void ReportMalformed(const std::string& missionFile, const std::string& what);
    bool ReplaceFile(const std::string& fileName, const std::string& contents);

    ComponentLog log{"Mission", 1.0f};
    std::string missionListFile = kMissionListFile;
    std::unique_ptr<MissionLogic> missionLogic;
    bool scratch = false;
    bool insideBlock = false;
    int chainStep = 1;
    MissionRecord currentMission;
    std::vector<MissionRecord> missions;
    std::vector<std::string> listedFiles;
    std::vector<MissionRecord> campaignList;
    std::vector<int> campaignListIndices;
    std::vector<MissionRecord> loadList;
    std::vector<int> loadListIndices;
};
