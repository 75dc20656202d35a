// SPDX-License-Identifier: GPL-3.0-or-later
// What happens to mission runs around the frames of a recording session: each mission run in
// play is recorded from the frame after it was chosen; the first goes into the --record file;
// a win with a better (or first) time on the mission clock becomes the mission's best run;
// the campaign list's watch request plays a best run as a replay, with the options it was
// recorded with; and each run in play gets its mission's best run as the ghost's path.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/BestRuns.h"
#include "app/InputSession.h"
#include "input/OptionsFile.h"

class GameMenu;
class Mission;

// Index into `missions` of `missionFile` when its content still has `missionDigest`; else -1,
// with `error` naming the mission and saying what is wrong.
int FindRecordedMission(const Mission& missions, const std::string& missionFile,
                        const std::string& missionDigest, std::string& error);

class MissionRuns {
public:
    MissionRuns(InputSession& session, GameMenu& game, std::string recordFile)
        : session(session), game(game), recordFile(std::move(recordFile)) {}

    // Once the missions are loaded: gives the game every mission's best time.
    void LoadBestTimes();
    // After every frame of a recording session: begins and ends runs, keeps a best run when
    // the frame won the mission, and starts watching when the campaign list asked for it.
    void AfterFrame();
    // While watching: the game back on the campaign list, with the player's own options, and
    // the session on live input.
    void StopWatching();

    // Whether the run going into the --record file is being recorded.
    bool RecordingFile() const { return recordingFile; }
    // Frames of that run (a frame that ended the program counts), and whether it was begun.
    std::uint64_t RecordedFrames() const {
        return recordingFile ? session.Run().frames.size() : recordedFrames;
    }
    bool FileRunBegun() const { return fileRunBegun; }

private:
    void BeginRun();
    void EndRun();
    void KeepPathPoint();
    void KeepIfBest();
    void StartWatching(int missionIndex);

    InputSession& session;
    GameMenu& game;
    std::string recordFile;
    BestRuns bestRuns;
    struct KeptBest {
        std::string digest;  // of the content it was won on
        BestRunPath path;
    };
    std::map<std::string, KeptBest> bests;  // by mission file
    int runSeen = 0;
    BestRunPath path;  // of the run being recorded
    bool winHandled = false;
    bool fileRunBegun = false;
    bool recordingFile = false;
    std::uint64_t recordedFrames = 0;
    // The player's options and their file while a best run is watched with its own.
    GameOptions ownOptions;
    std::string ownOptionsFile;
};
