// SPDX-License-Identifier: GPL-3.0-or-later
// Mission runs: recording, best runs, watching and the ghost's path.
#include "app/MissionRuns.h"

#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/MissionDigest.h"
#include "game/GameMenu.h"
#include "game/RunTime.h"
#include "platform/HighResCounter.h"
#include "world/Mission.h"

namespace {

std::vector<GhostPoint> GhostPointsOf(const BestRunPath& path) {
    std::vector<GhostPoint> points;
    points.reserve(path.points.size());
    for (const PathPoint& point : path.points)
        points.push_back({point.seconds, Vector3(point.x, point.y, point.z)});
    return points;
}

}  // namespace

// Each call reads the mission's level file again to hash it, and any of the three failures returns
// -1 with its own message.
int FindRecordedMission(const Mission& missions, const std::string& missionFile,
                        const std::string& missionDigest, std::string& error) {
    const int index = missions.FindMission(missionFile);
    if (index < 0) {
        error = "the mission " + missionFile + " is missing";
        return -1;
    }
    const MissionRecord& record = missions.Missions()[static_cast<std::size_t>(index)];
    std::string unread;
    // The digest's own error goes into unread so it can be quoted inside the mission's message.
    const std::string digest = MissionContentDigest(record, unread);
    if (digest.empty()) {
        error = "the mission " + missionFile + " cannot be checked: " + unread;
        return -1;
    }
    if (digest != missionDigest) {
        error = "the mission " + missionFile + " or its level " + record.levelFile +
                " differs from the one it was recorded on";
        return -1;
    }
    return index;
}

void MissionRuns::LoadBestTimes() {
    for (const MissionRecord& record : game.Missions().Missions()) {
        std::string error;
        const std::string digest = MissionContentDigest(record, error);
        // A mission whose level cannot be read gets no best time, silently.
        if (digest.empty()) continue;
        Replay run;
        std::string problem;
        // Load is asked for the run matching the current content; a failure with an empty problem
        // is passed over without a message.
        if (!bestRuns.Load(record.missionFile, digest, run, problem)) {
            if (!problem.empty()) std::cerr << "zumbrel: best run skipped: " << problem << "\n";
            continue;
        }
        game.SetBestTime(record.missionFile, run.path.seconds);
        bests[record.missionFile] = {digest, std::move(run.path)};
    }
}

void MissionRuns::AfterFrame() {
    if (session.GetMode() != InputSession::Mode::Record) return;
    // A watch request wins: the frame returns before any run is ended or begun.
    const int watch = game.TakeWatchRequest();
    if (watch >= 0) {
        StartWatching(watch);
        return;
    }
    if (session.RecordingRun()) {
        // Copied each frame so that RecordedFrames still has the file run's count once
        // recordingFile is cleared.
        if (recordingFile) recordedFrames = session.Run().frames.size();
        // A changed run number or a different state ends the run before this frame adds a path
        // point.
        if (game.RunNumber() != runSeen || game.State() != 6) {
            EndRun();
        } else {
            KeepPathPoint();
            KeepIfBest();
        }
    }
    // Runs after the ending above, so a new run number ends the old run and begins the next in the
    // same frame; runSeen moves on even when nothing begins, so a run in the editor or in another
    // state is never recorded later.
    if (!session.RecordingRun() && game.RunNumber() != runSeen) {
        runSeen = game.RunNumber();
        if (game.State() == GameMenu::kRunningLevelState && !game.EditorMode()) BeginRun();
    }
}

void MissionRuns::BeginRun() {
    const MissionRecord* record = game.CurrentMissionRecord();
    if (record == nullptr) return;
    std::string error;
    const std::string digest = MissionContentDigest(*record, error);
    if (digest.empty()) {
        std::cerr << "zumbrel: the run of " << record->missionFile << " is not recorded: " << error
                  << "\n";
        return;
    }
    // Only the first run that gets this far goes to the --record file; fileRunBegun is set even
    // when opening fails, so later runs do not try the file again.
    const bool toFile = !recordFile.empty() && !fileRunBegun;
    if (!session.BeginRun(record->missionFile, digest, OptionsText(game.CurrentOptions()),
                          toFile ? recordFile : "", error))
        std::cerr << "zumbrel: cannot record: " << error << "\n";
    else if (toFile)
        recordingFile = true;
    if (toFile) fileRunBegun = true;
    path = BestRunPath();
    winHandled = false;
    const auto best = bests.find(record->missionFile);
    // The ghost follows a best run only if it was won on the content this run plays.
    if (best != bests.end() && best->second.digest == digest)
        game.SetGhostPath(GhostPointsOf(best->second.path));
}

void MissionRuns::EndRun() {
    std::string error;
    if (!session.EndRun(error))
        std::cerr << "zumbrel: the recording " << recordFile << " is incomplete: " << error << "\n";
    recordingFile = false;
}

void MissionRuns::KeepPathPoint() {
    // No points after the win, nor before the level is loaded with a player.
    if (winHandled || !game.LevelLoaded() || game.Level().playerObjects.empty()) return;
    const Vector3 position = game.Level().playerObjects.front()->position;
    path.points.push_back({static_cast<float>(game.MissionSeconds()), position.x, position.y,
                           position.z});
}

void MissionRuns::KeepIfBest() {
    // Until the level has started, the verdict is still the one of the level before.
    if (winHandled || !game.LevelLoaded() || game.MissionResult() != 1) return;
    // Set before saving, so a failed save is not retried on later frames of this run.
    winHandled = true;
    const Replay& run = session.Run();
    const double seconds = game.MissionSeconds();
    const auto old = bests.find(run.missionFile);
    // An equal or better kept time on the same content stays: old 42.5 s against a new 42.5 s
    // keeps the old run, against 41.9 s the new one is saved. A best won on other content is
    // always replaced.
    if (old != bests.end() && old->second.digest == run.missionDigest &&
        old->second.path.seconds <= seconds)
        return;
    Replay kept = run;
    kept.hasPath = true;
    kept.path = path;
    kept.path.seconds = seconds;
    std::string error;
    if (!bestRuns.Save(kept, error)) {
        std::cerr << "zumbrel: the best run of " << run.missionFile << " is not kept: " << error
                  << "\n";
        return;
    }
    std::cout << "best run: mission=" << run.missionFile << " time=" << FormatRunTime(seconds)
              << std::endl;
    game.SetBestTime(run.missionFile, seconds);
    game.ShowNewBest(seconds);
    // The in-memory best changes only after a successful save.
    bests[run.missionFile] = {run.missionDigest, std::move(kept.path)};
}

void MissionRuns::StartWatching(int missionIndex) {
    const MissionRecord& record = game.Missions().Missions()[static_cast<std::size_t>(missionIndex)];
    std::string problem;
    const std::string digest = MissionContentDigest(record, problem);
    Replay run;
    // problem collects the first failure: the digest's read error, then a missing run, then a
    // clock other than this build's.
    if (!digest.empty() && !bestRuns.Load(record.missionFile, digest, run, problem) &&
        problem.empty())
        problem = "there is none";
    if (problem.empty() && run.ticksPerSecond != platform::QueryFrequency())
        problem = "it was recorded on another clock";
    if (!problem.empty()) {
        std::cerr << "zumbrel: cannot watch the best run of " << record.missionFile << ": "
                  << problem << "\n";
        return;
    }
    // The run plays with the keys and mouse it was recorded with; nothing watched is saved.
    ownOptions = game.CurrentOptions();
    ownOptionsFile = game.OptionsFile();
    // The file's options were checked when it was read.
    std::ostringstream unread;
    game.SetOptionsFile("");
    // The parse messages go to unread and are dropped.
    game.ApplyOptions(ReplayedOptions(ParseOptions(run.options, unread), ownOptions));
    session.StartWatching(std::move(run));
    game.SetScratchMissions(true);
    game.PlayMission(missionIndex);
    runSeen = game.RunNumber();
}

void MissionRuns::StopWatching() {
    session.StopWatching();
    game.SetScratchMissions(false);
    game.SetState(GameMenu::kMainMenuState);
    game.SetState(GameMenu::kCampaignListState);
    game.ApplyOptions(ownOptions);
    game.SetOptionsFile(ownOptionsFile);
    // Taken after the state changes, so AfterFrame begins no recording for the run number that
    // watching left behind.
    runSeen = game.RunNumber();
}
