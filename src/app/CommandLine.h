// SPDX-License-Identifier: GPL-3.0-or-later
// The program's few options. --help and --version are answered before any window opens, so
// they work without a display; --record FILE and --replay FILE (one of them at most) run the
// game recording its inputs or replaying them; GLUT's own X options (-display NAME,
// -geometry WxH+X+Y, -sync, ...) pass through to GLUT; anything else is a usage error (exit
// status 2).
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string error;                 // with UsageError: what was not understood
    std::string recordFile;            // --record FILE, with Run
    std::string replayFile;            // --replay FILE, with Run
    std::vector<char*> glutArguments;  // argv[0] and GLUT's options, for glutInit
};

CommandLine ParseCommandLine(int argc, char** argv);

// `program` is the name the program was started by.
std::string UsageText(const std::string& program);
// `optionsFile` is where the player's options are kept ("" when there is no such place).
std::string HelpText(const std::string& program, const std::string& gameFolder,
                     const std::string& optionsFile);
std::string VersionText(const std::string& version);
