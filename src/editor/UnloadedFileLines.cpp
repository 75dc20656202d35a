// SPDX-License-Identifier: GPL-3.0-or-later
// Packing the names of unloadable files into message lines.
#include "editor/UnloadedFileLines.h"

namespace {
constexpr const char* kFirstPrefix = "Not loaded: ";
constexpr const char* kLaterPrefix = "Not loaded (cont.): ";
}  // namespace

std::vector<std::string> UnloadedFileLines(const std::vector<std::string>& files, float maxWidth,
                                           const std::function<float(const std::string&)>& widthOf,
                                           std::size_t maxLines) {
    std::vector<std::string> lines;
    if (files.empty() || maxLines == 0) return lines;
    std::string line = kFirstPrefix;
    bool lineHasName = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string candidate = line + (lineHasName ? ", " : "") + files[i];
        if (!lineHasName || widthOf(candidate) <= maxWidth) {
            line = candidate;
            lineHasName = true;
            continue;
        }
        if (lines.size() + 1 == maxLines) {
            // No room for another line: the last one counts what it cannot name.
            line += " and " + std::to_string(files.size() - i) + " more";
            lines.push_back(line);
            return lines;
        }
        lines.push_back(line);
        line = std::string(kLaterPrefix) + files[i];
    }
    lines.push_back(line);
    return lines;
}
