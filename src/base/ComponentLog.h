// SPDX-License-Identifier: GPL-3.0-or-later
// The log every manager carries: a text buffer, the component's own log file, and the shared
// error log "error.txt".
//
// A component writes into `buffer` and then calls Flush (one entry in its own file) or
// ReportError (one numbered line in "error.txt", echoed on standard output). Files are opened
// for each write and closed again; a file that cannot be opened is skipped silently.
#pragma once

#include <sstream>
#include <string>

class ComponentLog {
public:
    ComponentLog() = default;
    ComponentLog(std::string componentName, float version)
        : componentName(std::move(componentName)), version(version) {}

    // Remembers the file and names, empties the file when `truncate` is set, then writes the
    // banner (component name, version, local date and time) without echo.
    void Open(const std::string& fileName, const std::string& componentName, float version,
              bool truncate);

    // Appends the buffer's text and one line end to the log file, then empties the buffer.
    void Flush(bool echo);
    // Appends `text` and a line end to the log file; with `echo`, also "<file>: <text>" on
    // standard output.
    void WriteLine(const std::string& text, bool echo);
    // Appends "ERROR<n>(<component>): <buffer>" to "error.txt" and echoes it on standard
    // output; n counts the errors of the whole run from 1.
    void ReportError();

    std::ostringstream buffer;

    static constexpr const char* kErrorFileName = "error.txt";
    // Number the next error line gets; tests rewind it.
    static int errorNumber;

private:
    std::string TakeBuffer();

    std::string componentName;
    float version = 1.0f;
    std::string fileName;
};
