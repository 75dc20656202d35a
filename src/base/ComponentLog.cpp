// SPDX-License-Identifier: GPL-3.0-or-later
// Component log files and the shared error log.
#include "base/ComponentLog.h"

#include <ctime>
#include <fstream>
#include <iostream>

// Static, so the count is shared by every component log and runs across the whole process.
int ComponentLog::errorNumber = 1;

namespace {
const char* const kBannerRule = "###########################################";
}

void ComponentLog::Open(const std::string& newFileName, const std::string& newComponentName,
                        float newVersion, bool truncate) {
    fileName = newFileName;
    componentName = newComponentName;
    version = newVersion;
    // The unnamed stream opened with trunc empties the file and closes at the end of the
    // statement; every later write reopens it for appending.
    if (truncate) std::ofstream(fileName, std::ios::trunc);

    const std::time_t now = std::time(nullptr);
    // When localtime returns null, the banner gets a bare line end in place of asctime's text,
    // which carries its own line end.
    const std::tm* local = std::localtime(&now);
    buffer << "\n" << kBannerRule << "\n#   " << componentName << "(v" << version << ")\n#   "
           << (local != nullptr ? std::asctime(local) : "\n") << kBannerRule << "\n";
    Flush(false);
}

std::string ComponentLog::TakeBuffer() {
    std::string text = buffer.str();
    // str("") empties the text, and clear() resets any error flags so the next insertion still
    // works.
    buffer.str(std::string());
    buffer.clear();
    return text;
}

void ComponentLog::Flush(bool echo) { WriteLine(TakeBuffer(), echo); }

void ComponentLog::WriteLine(const std::string& text, bool echo) {
    std::ofstream file(fileName, std::ios::app);
    file << text << "\n";
    file.flush();
    if (echo) std::cout << fileName << ": " << text << "\n";
}

void ComponentLog::ReportError() {
    const std::string text = TakeBuffer();
    {
        // The block closes the error file before the echo on standard output.
        std::ofstream file(kErrorFileName, std::ios::app);
        file << "ERROR" << errorNumber << "(" << componentName << "): " << text << "\n";
    }
    std::cout << "ERROR (" << componentName << "): " << text << "\n";
    std::cout.flush();
    // The number advances only after both lines are written.
    ++errorNumber;
}
