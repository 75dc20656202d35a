// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: options, the game folder, one GLUT window, then GLUT's main loop, which never
// returns. A session runs the frames (app/InputSession.h): a replay with --replay, else a
// recording, which keeps the mission runs for best runs and, with --record, the first one in
// its file. The program always leaves through exit, where the recording is closed and, with
// --record or --replay, the closing line printed.
#include "base/GL.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/GameDirectory.h"
#include "app/InputSession.h"
#include "app/MissionRuns.h"
#include "app/ReplayFile.h"
#include "base/SafeFileWrite.h"
#include "input/OptionsFile.h"
#include "world/Mission.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

StartFacts ReadStartFacts(const char* argv0) {
    namespace fs = std::filesystem;
    StartFacts facts;
    std::error_code error;
    facts.workingDirectory = fs::current_path(error);
    facts.executable = fs::read_symlink("/proc/self/exe", error);
    if (error) facts.executable = fs::absolute(argv0, error);
    facts.xdgDataHome = Environment("XDG_DATA_HOME");
    facts.home = Environment("HOME");
    facts.installedDataFromProgram = ZUMBREL_INSTALLED_DATA;
    return facts;
}

// Refreshes the per-user game directory when the game runs there, then makes the chosen
// folder the working directory. False (after a message) when the game cannot run.
bool EnterGameFolder(const GameFolderChoice& choice) {
    if (choice.folder.empty()) {
        std::cerr << "zumbrel: " << choice.problem << "\n";
        return false;
    }
    if (!choice.shippedContent.empty() &&
        !GameDirectory(choice.folder).UpdateFrom(choice.shippedContent, std::cerr))
        return false;
    std::error_code error;
    std::filesystem::current_path(choice.folder, error);
    if (error) {
        std::cerr << "zumbrel: cannot enter " << choice.folder.string() << ": " << error.message() << "\n";
        return false;
    }
    // A Data/ the player may not read would open a window with nothing in it: stop here.
    if (access("Data", R_OK | X_OK) != 0) {
        std::cerr << "zumbrel: cannot read " << (choice.folder / "Data").string() << ": "
                  << std::strerror(errno) << "\n";
        return false;
    }
    // A save cut short by a kill or a crash leaves only its temporary file; the file it was
    // replacing is whole, so the leftover is garbage.
    RemoveUnfinishedSaves("Data", std::cerr);
    return true;
}

// Destroyed only after the exit handler below has used it.
std::unique_ptr<InputSession> session;
std::string recordFile;
std::string replayFile;

void EndSession() {
    if (session == nullptr) return;
    if (session->GetMode() == InputSession::Mode::Replay && !session->Watching()) {
        std::cout << SessionOutcomeLine("replay", *session) << std::endl;
        return;
    }
    std::string error;
    if (!session->Finish(error))
        std::cerr << "zumbrel: the recording " << recordFile << " is incomplete: " << error << "\n";
    if (recordFile.empty()) return;
    if (!RecordedARun())
        std::cerr << "zumbrel: nothing was recorded into " << recordFile
                  << ": no mission was played\n";
    std::cout << SessionOutcomeLine("record", *session) << std::endl;
}

void ReplayEnded() { std::exit(0); }

// The recording file is written once a mission starts; whether it can be is known now.
bool CanRecordInto(const std::string& file) {
    const std::string part = file + ".part";
    if (!std::ofstream(part, std::ios::binary | std::ios::app)) {
        std::cerr << "zumbrel: cannot record: cannot create " << part << "\n";
        return false;
    }
    std::remove(part.c_str());
    return true;
}

// Reads the replay whole and starts it, or says why not. Nothing is played of a file that is
// not sound throughout.
bool StartReplay(Replay& replay) {
    std::string error;
    ReplayReadResult read = ReadReplayFile(replayFile);
    if (read.ok) {
        replay = read.replay;
        session = InputSession::StartReplay(std::move(read.replay), SessionHooks(),
                                            kInitialWindowWidth, kInitialWindowHeight, error);
    } else {
        error = read.error;
    }
    if (session == nullptr) std::cerr << "zumbrel: cannot replay " << replayFile << ": " << error << "\n";
    return session != nullptr;
}

// The replay's mission in the game folder, or -1 (after a message) when it is missing or
// differs from the one recorded.
int FindReplayedMission(const Replay& replay) {
    Mission missions;
    missions.LoadMissions();
    std::string error;
    const int index =
        FindRecordedMission(missions, replay.missionFile, replay.missionDigest, error);
    if (index < 0) std::cerr << "zumbrel: cannot replay " << replayFile << ": " << error << "\n";
    return index;
}

// The game folder becomes the working directory: a file named on the command line is meant
// from where the program was started.
std::string FromStartFolder(const std::string& file) {
    if (file.empty()) return file;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return error ? file : absolute.string();
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine = ParseCommandLine(argc, argv);
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "zumbrel";
    const GameFolderChoice gameFolder = ChooseGameFolder(ReadStartFacts(argc > 0 ? argv[0] : ""));
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::cout << HelpText(program, gameFolder.folder.empty() ? "none (" + gameFolder.problem + ")"
                                                                 : gameFolder.folder.string(),
                              OptionsFilePath(Environment("XDG_CONFIG_HOME"), Environment("HOME")));
        return 0;
    case CommandLine::Action::Version:
        std::cout << VersionText(ZUMBREL_VERSION);
        return 0;
    case CommandLine::Action::UsageError:
        std::cerr << program << ": " << commandLine.error << "\n"
                  << UsageText(program) << "Try '" << program << " --help' for more.\n";
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    recordFile = FromStartFolder(commandLine.recordFile);
    replayFile = FromStartFolder(commandLine.replayFile);
    Replay replay;
    if (!replayFile.empty() && !StartReplay(replay)) return 1;
    if (!recordFile.empty() && !CanRecordInto(recordFile)) return 1;
    if (!EnterGameFolder(gameFolder)) return 1;
    const int replayedMission = replayFile.empty() ? -1 : FindReplayedMission(replay);
    if (!replayFile.empty() && replayedMission < 0) return 1;
    if (session == nullptr)
        session = InputSession::StartRecording(SessionHooks(), kInitialWindowWidth,
                                               kInitialWindowHeight);

    const std::string playerOptionsFile =
        OptionsFilePath(Environment("XDG_CONFIG_HOME"), Environment("HOME"));
    GameOptions options =
        playerOptionsFile.empty() ? GameOptions{} : ReadOptionsFile(playerOptionsFile, std::cerr);
    // A replay plays with the options it was recorded with (checked when it was read) and
    // saves none: only the viewer's window and volume are the player's.
    if (!replayFile.empty()) {
        std::ostringstream unread;
        options = ReplayedOptions(ParseOptions(replay.options, unread), options);
    }
    const std::string optionsFile = replayFile.empty() ? playerOptionsFile : "";
    replay = Replay();

    int glutArgc = static_cast<int>(commandLine.glutArguments.size()) - 1;
    glutInit(&glutArgc, commandLine.glutArguments.data());
    // Each run's error log starts empty; a missing file is fine.
    std::remove(ComponentLog::kErrorFileName);
    OpenGameWindow(options);
    gameMenu.SetOptionsFile(optionsFile);
    RegisterSessionCallbacks(session.get(), ReplayEnded, recordFile);
    std::atexit(EndSession);
    if (replayedMission >= 0) {
        // As on a scratch copy: the replay unlocks nothing the player has not.
        gameMenu.SetScratchMissions(true);
        gameMenu.PlayMission(replayedMission);
    } else {
        RegisterFocusCallbacks();
    }
    glutMainLoop();
    return 0;
}
