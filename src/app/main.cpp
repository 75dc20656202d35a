// Program entry: options, the game folder, one GLUT window, then GLUT's main loop, which never
// returns. With --record or --replay a session runs the frames (app/InputSession.h); the
// program then always leaves through exit, where the recording is closed and the closing
// line printed.
#include "base/GL.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/GameDirectory.h"
#include "app/InputSession.h"
#include "app/ReplayFile.h"
#include "base/SafeFileWrite.h"
#include "input/OptionsFile.h"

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
std::string sessionFile;

void EndSession() {
    if (session == nullptr) return;
    if (session->GetMode() == InputSession::Mode::Record) {
        std::string error;
        if (!session->Finish(error))
            std::cerr << "zumbrel: the recording " << sessionFile << " is incomplete: " << error
                      << "\n";
        std::cout << SessionOutcomeLine("record", *session) << std::endl;
    } else {
        std::cout << SessionOutcomeLine("replay", *session) << std::endl;
    }
}

void ReplayEnded() { std::exit(0); }

// Reads the replay whole and starts it, or says why not. Nothing is played of a file that is
// not sound throughout.
bool StartSession(const CommandLine& commandLine) {
    std::string error;
    const GameHooks hooks = SessionHooks();
    if (!commandLine.replayFile.empty()) {
        sessionFile = commandLine.replayFile;
        ReplayReadResult read = ReadReplayFile(sessionFile);
        if (read.ok)
            session = InputSession::StartReplay(std::move(read.replay), hooks, kInitialWindowWidth,
                                                kInitialWindowHeight, error);
        else
            error = read.error;
        if (session == nullptr) std::cerr << "zumbrel: cannot replay " << sessionFile << ": " << error << "\n";
    } else {
        sessionFile = commandLine.recordFile;
        session = InputSession::StartRecording(sessionFile, hooks, kInitialWindowWidth,
                                               kInitialWindowHeight, error);
        if (session == nullptr) std::cerr << "zumbrel: cannot record: " << error << "\n";
    }
    return session != nullptr;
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
    commandLine.recordFile = FromStartFolder(commandLine.recordFile);
    commandLine.replayFile = FromStartFolder(commandLine.replayFile);
    const bool sessionWanted = !commandLine.recordFile.empty() || !commandLine.replayFile.empty();
    if (sessionWanted && !StartSession(commandLine)) return 1;
    if (!EnterGameFolder(gameFolder)) return 1;

    // A replay plays on the shipped options and changes none: what it replays must not depend
    // on the player's file, nor rewrite it.
    const std::string optionsFile =
        commandLine.replayFile.empty()
            ? OptionsFilePath(Environment("XDG_CONFIG_HOME"), Environment("HOME"))
            : "";
    const GameOptions options =
        optionsFile.empty() ? GameOptions{} : ReadOptionsFile(optionsFile, std::cerr);

    int glutArgc = static_cast<int>(commandLine.glutArguments.size()) - 1;
    glutInit(&glutArgc, commandLine.glutArguments.data());
    // Each run's error log starts empty; a missing file is fine.
    std::remove(ComponentLog::kErrorFileName);
    OpenGameWindow(options);
    gameMenu.SetOptionsFile(optionsFile);
    if (session != nullptr) {
        RegisterSessionCallbacks(session.get(), ReplayEnded);
        std::atexit(EndSession);
    } else {
        RegisterCallbacks();
        RegisterFocusCallbacks();
    }
    glutMainLoop();
    return 0;
}
