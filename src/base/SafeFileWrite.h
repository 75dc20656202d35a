// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file without ever leaving it half written.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Writes `contents` to a temporary file beside `path`, forces it to disk, then renames it over
// `path`. Returns false when any step fails; `path` is then exactly as it was before, the
// temporary file is removed and errno tells why (ENOSPC on a full disk, EACCES in a folder the
// player may not write to).
bool WriteFileSafely(const std::string& path, const std::string& contents);

// What a write in progress is called beside the file it replaces.
constexpr const char* kSavingSuffix = ".saving";
// The list of files a save of several files is replacing, beside the first of them, while it
// replaces them.
constexpr const char* kCommitSuffix = ".commit";

// (path, contents) of each file one save replaces.
using FileSet = std::vector<std::pair<std::string, std::string>>;

// Replaces every file of `files` as one save, all or none: each new version is written to its
// temporary file and forced to disk; only when all are whole is the list of them written
// (`<first path>.commit`), then each is renamed over its file and the list removed. A failure
// before the list exists leaves every file as it was, removes the temporary files and returns
// false with errno telling why; a crash after it is finished by the next start
// (RemoveUnfinishedSaves). A rename that fails after the list was written also returns false;
// the list stays, so the next start finishes the save.
bool WriteFilesSafely(const FileSet& files);

// A process killed in the middle of a save leaves its temporary file behind; the file it was
// replacing is still whole. First finishes every save of several files under `folder` that had
// written its list (its remaining temporary files are renamed over their files, one line each
// on `messages`); then removes every other leftover under `folder` (one line each) and returns
// how many were removed. Nothing else is touched.
int RemoveUnfinishedSaves(const std::filesystem::path& folder, std::ostream& messages);
