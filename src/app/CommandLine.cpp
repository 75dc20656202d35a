// SPDX-License-Identifier: GPL-3.0-or-later
// Option parsing and the texts of --help, --version and a usage error.
#include "app/CommandLine.h"

#include <cstring>

namespace {

// An option with takesValue consumes the argument after it, verbatim, as its value.
struct GlutOption {
    const char* name;
    bool takesValue;
};

// The X options freeglut's glutInit understands.
const GlutOption kGlutOptions[] = {{"-display", true}, {"-geometry", true}, {"-direct", false},
                                   {"-indirect", false}, {"-iconic", false}, {"-gldebug", false},
                                   {"-sync", false}};

// Exact, case-sensitive match against the table; null for anything else, including these options
// written with two dashes.
const GlutOption* FindGlutOption(const char* argument) {
    for (const GlutOption& option : kGlutOptions)
        if (std::strcmp(argument, option.name) == 0) return &option;
    return nullptr;
}

}  // namespace

// Arguments are read left to right and the first decisive one wins: "--help --bogus" shows help,
// while "--bogus --help" is a usage error. argv[0] leads glutArguments so glutInit sees the
// program name.
CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    if (argc > 0) line.glutArguments.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (std::strcmp(argument, "--version") == 0) {
            line.action = CommandLine::Action::Version;
            return line;
        }
        const bool record = std::strcmp(argument, "--record") == 0;
        if (record || std::strcmp(argument, "--replay") == 0) {
            // One branch serves both options: it fills one field and checks the other for the
            // combination.
            std::string& file = record ? line.recordFile : line.replayFile;
            const std::string& other = record ? line.replayFile : line.recordFile;
            std::string error;
            // Only a missing or empty next argument is refused, so "--record --replay" records
            // into a file named "--replay".
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                error = std::string("option ") + argument + " needs a file";
            else if (!file.empty())
                error = std::string("option ") + argument + " given twice";
            else if (!other.empty())
                error = "--record and --replay cannot be combined";
            if (!error.empty()) {
                line.action = CommandLine::Action::UsageError;
                line.error = error;
                return line;
            }
            // Steps past the file name so it is not parsed as an option.
            file = argv[++i];
            continue;
        }
        const GlutOption* glut = FindGlutOption(argument);
        // A known option missing its value is told apart from the rest; for those, a leading '-'
        // decides between unknown option and stray argument.
        if (glut == nullptr || (glut->takesValue && i + 1 >= argc)) {
            line.action = CommandLine::Action::UsageError;
            if (glut != nullptr)
                line.error = std::string("option ") + argument + " needs a value";
            else if (argument[0] == '-')
                line.error = std::string("unknown option ") + argument;
            else
                line.error = std::string("unexpected argument ") + argument;
            return line;
        }
        line.glutArguments.push_back(argv[i]);
        // The value is taken even when it starts with '-': "-display -sync" gives the display name
        // "-sync".
        if (glut->takesValue) line.glutArguments.push_back(argv[++i]);
    }
    // Only a Run result gets this terminator; the early returns leave glutArguments without it.
    line.glutArguments.push_back(nullptr);  // glutInit's argv ends like main's
    return line;
}

std::string UsageText(const std::string& program) {
    return "Usage: " + program +
           " [--help] [--version] [--record FILE | --replay FILE] [-display NAME]"
           " [-geometry WxH+X+Y]\n";
}

// An empty optionsFile prints why there is none instead of a path.
std::string HelpText(const std::string& program, const std::string& gameFolder,
                     const std::string& optionsFile) {
    return UsageText(program) +
           "Zumbrel: steer a mosquito through a house, bite your targets and suck enough blood.\n"
           "\n"
           "  --help      show this help and leave\n"
           "  --version   show the version and leave\n"
           "  --record FILE\n"
           "              play as usual and write the first mission played, every input with\n"
           "              the frame it came in and each frame's duration, to FILE (complete\n"
           "              once that mission is left or the game ends)\n"
           "  --replay FILE\n"
           "              play FILE's mission back at full speed, whatever is unlocked,\n"
           "              ignoring live input and writing nothing (a best run in best/ is\n"
           "              such a file too), then print\n"
           "              \"replay: mission=<mission file> verdict=<accomplished|lost|running>\n"
           "              blood=<blood> position=<x>,<y>,<z> frames=<n>\" and leave\n"
           "  GLUT's X options (-display, -geometry, -sync, -iconic, -direct, -indirect,\n"
           "  -gldebug) are passed on to GLUT.\n"
           "\n"
           "Game directory: " + gameFolder + "\n"
           "  The game reads its content from Data/ there and writes its saved levels, unlocked\n"
           "  missions, error.txt and Performance.txt beside it. Started in a folder that holds\n"
           "  Data/, the game runs in that folder instead.\n"
           "\n"
           "Options file: " + (optionsFile.empty() ? std::string("none (neither XDG_CONFIG_HOME nor HOME is set)") : optionsFile) + "\n"
           "  The main menu's OPTIONS (keys, mouse, volume, window, graphics) are kept there as\n"
           "  KEY=VALUE lines, saved whenever one changes ($XDG_CONFIG_HOME/zumbrel/options.txt,\n"
           "  by default ~/.config/zumbrel/options.txt). A replay plays with the keys and mouse\n"
           "  it recorded and takes only the volume and window from there; it saves nothing.\n"
           "\n"
           "Keys: the main menu is steered with the arrow keys and Enter; in a level, F1 shows\n"
           "the help overlay with every key. Esc leaves the game.\n";
}

std::string VersionText(const std::string& version) { return "zumbrel " + version + "\n"; }
