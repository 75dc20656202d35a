// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ComponentLog.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "support/ScratchDirectory.h"

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

TEST(ComponentLog, ErrorsAreNumberedFromOneAndEchoed) {
    ScratchDirectory scratch;
    // errorNumber is static and shared by all logs; resetting it makes numbering start at 1
    // whatever ran before.
    ComponentLog::errorNumber = 1;
    ComponentLog levelLog("LevelLoader", 1.0f);
    testing::internal::CaptureStdout();
    levelLog.buffer << "LevelLoader" << ": Couldn't open " << "Data/Level/x.txt" << "\n";
    levelLog.ReportError();
    levelLog.buffer << "second";
    // ReportError empties the buffer, so the second entry holds only its own text, and it adds a
    // line end to each entry, which gives the blank line after the first.
    levelLog.ReportError();
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_EQ(scratch.ReadFile("error.txt"),
              "ERROR1(LevelLoader): LevelLoader: Couldn't open Data/Level/x.txt\n\n"
              "ERROR2(LevelLoader): second\n");
    // The console copy has no number and puts a space before the component name.
    EXPECT_EQ(console,
              "ERROR (LevelLoader): LevelLoader: Couldn't open Data/Level/x.txt\n\n"
              "ERROR (LevelLoader): second\n");
}

TEST(ComponentLog, BannerAndFlushes) {
    ScratchDirectory scratch;
    scratch.WriteFile("Comp.txt", "old run\n");
    ComponentLog log;
    // Opening with true replaces the old file and writes a banner: 43 '#', the name with its
    // version, a date line, then 43 '#' again.
    log.Open("Comp.txt", "Comp", 1.0f, true);
    log.Flush(false);  // an empty buffer still adds one line end
    log.buffer << "a" << 2;
    testing::internal::CaptureStdout();
    // Flush(true) also echoes the text to stdout, prefixed by the file name.
    log.Flush(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Comp.txt: a2\n");

    const std::string text = scratch.ReadFile("Comp.txt");
    EXPECT_THAT(text, MatchesRegex("\n#{43}\n#   Comp\\(v1\\)\n#   [A-Z][a-z]{2} [A-Z][a-z]{2} "
                                   "[ 0-9]{2} [0-9:]{8} [0-9]{4}\n#{43}\n\n\na2\n"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("old run")));
}

TEST(ComponentLog, ClosedLogAndUnwritableFileAreSkipped) {
    ScratchDirectory scratch;
    ComponentLog closed("Quiet", 1.0f);
    closed.buffer << "nothing";
    closed.Flush(false);
    ComponentLog blocked;
    blocked.Open("no/such/dir/log.txt", "Blocked", 1.0f, true);
    blocked.Flush(false);
    // Neither log creates any file, not even error.txt.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}
