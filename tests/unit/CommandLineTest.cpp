// SPDX-License-Identifier: GPL-3.0-or-later
// The options: what each command line asks for and what reaches glutInit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// Keeps the words and the argv pointers in statics because the returned glutArguments point into
// these strings; they stay valid only until the next Parse call, which overwrites both. argv gets
// no trailing null, since the count is passed instead.
CommandLine Parse(std::vector<std::string> words) {
    static std::vector<std::string> storage;
    storage = std::move(words);
    static std::vector<char*> argv;
    argv.clear();
    for (std::string& word : storage) argv.push_back(word.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Copies the glut arguments back into strings, skipping null entries, so the argv-style null
// terminator checked in the pass-through test stays out of the comparison.
std::vector<std::string> GlutWords(const CommandLine& line) {
    std::vector<std::string> words;
    for (char* word : line.glutArguments)
        if (word != nullptr) words.push_back(word);
    return words;
}

TEST(CommandLine, EachLineGetsItsAction) {
    using Action = CommandLine::Action;
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::string error;
    };
    // Parsing stops at the first bad word: --bogus reports its error even though --help follows,
    // while -display takes :3 as its value so --version is still seen. An empty file name counts
    // as a missing one.
    const Case cases[] = {
        {{"zumbrel"}, Action::Run, ""},
        {{"zumbrel", "--help"}, Action::Help, ""},
        {{"zumbrel", "-h"}, Action::Help, ""},
        {{"zumbrel", "--version"}, Action::Version, ""},
        {{"zumbrel", "-display", ":3", "--version"}, Action::Version, ""},
        {{"zumbrel", "--fullscreen"}, Action::UsageError, "unknown option --fullscreen"},
        {{"zumbrel", "level.txt"}, Action::UsageError, "unexpected argument level.txt"},
        {{"zumbrel", "-display"}, Action::UsageError, "option -display needs a value"},
        {{"zumbrel", "--bogus", "--help"}, Action::UsageError, "unknown option --bogus"},
        {{"zumbrel", "--record", "a.zrp"}, Action::Run, ""},
        {{"zumbrel", "--replay", "a.zrp", "-sync"}, Action::Run, ""},
        {{"zumbrel", "--record"}, Action::UsageError, "option --record needs a file"},
        {{"zumbrel", "--replay", ""}, Action::UsageError, "option --replay needs a file"},
        {{"zumbrel", "--replay", "a", "--replay", "b"}, Action::UsageError,
         "option --replay given twice"},
        {{"zumbrel", "--record", "a", "--replay", "b"}, Action::UsageError,
         "--record and --replay cannot be combined"},
    };
    for (const Case& c : cases) {
        CommandLine line = Parse(c.words);
        // The last word labels a failing case in the output.
        EXPECT_EQ(line.action, c.action) << c.words.back();
        EXPECT_EQ(line.error, c.error) << c.words.back();
    }
}

TEST(CommandLine, GlutOptionsAndTheirValuesPassThrough) {
    CommandLine line = Parse({"zumbrel", "-display", ":7", "-sync", "-geometry", "800x600+0+0"});
    ASSERT_EQ(line.action, CommandLine::Action::Run);
    // The program name and every glut option keep their order and their values.
    EXPECT_EQ(GlutWords(line), (std::vector<std::string>{"zumbrel", "-display", ":7", "-sync", "-geometry", "800x600+0+0"}));
    ASSERT_FALSE(line.glutArguments.empty());
    // The list ends with a null pointer, as an argv array does.
    EXPECT_EQ(line.glutArguments.back(), nullptr);
}

TEST(CommandLine, RecordAndReplayTakeTheirFilesOutOfGlutsWay) {
    CommandLine line = Parse({"zumbrel", "-display", ":7", "--replay", "-sync"});
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.error;
    // Because --replay takes -sync as its file, -sync is left out of the glut words below.
    EXPECT_EQ(line.replayFile, "-sync") << "the word after --replay is its file, whatever it looks like";
    EXPECT_TRUE(line.recordFile.empty());
    EXPECT_EQ(GlutWords(line), (std::vector<std::string>{"zumbrel", "-display", ":7"}));

    // Reassigning line parses again, so the pointers from the earlier result are no longer used.
    line = Parse({"zumbrel", "--record", "play.zrp"});
    EXPECT_EQ(line.recordFile, "play.zrp");
    EXPECT_TRUE(line.replayFile.empty());
}

TEST(CommandLine, HelpNamesTheGameDirectoryTheOptionsFileAndTheKeyHelp) {
    std::string help = HelpText("zumbrel", "/home/p/.local/share/zumbrel",
                                "/home/p/.config/zumbrel/options.txt");
    EXPECT_NE(help.find("Options file: /home/p/.config/zumbrel/options.txt\n"), std::string::npos);
    // rfind with start position 0 can only match at the very beginning, so this checks that help
    // starts with the usage text.
    EXPECT_EQ(help.rfind(UsageText("zumbrel"), 0), 0u) << "help starts with the usage line";
    EXPECT_NE(help.find("Game directory: /home/p/.local/share/zumbrel\n"), std::string::npos);
    EXPECT_NE(help.find("F1"), std::string::npos);
    EXPECT_NE(UsageText("zumbrel").find("[--record FILE | --replay FILE]"), std::string::npos);
    EXPECT_NE(help.find("replay: mission=<mission file> verdict=<accomplished|lost|running>"),
              std::string::npos);
    EXPECT_EQ(VersionText("1.2.3"), "zumbrel 1.2.3\n");
}

}  // namespace
