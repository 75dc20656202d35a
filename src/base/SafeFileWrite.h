// Replacing a file without ever leaving it half written.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

// Writes `contents` to a temporary file beside `path`, forces it to disk, then renames it over
// `path`. Returns false when any step fails; `path` is then exactly as it was before, the
// temporary file is removed and errno tells why (ENOSPC on a full disk, EACCES in a folder the
// player may not write to).
bool WriteFileSafely(const std::string& path, const std::string& contents);

// What a write in progress is called beside the file it replaces.
constexpr const char* kSavingSuffix = ".saving";

// A process killed in the middle of a save leaves its temporary file behind; the file it was
// replacing is still whole. Removes every such leftover under `folder` (one line each on
// `messages`) and returns how many were removed. Nothing else is touched.
int RemoveUnfinishedSaves(const std::filesystem::path& folder, std::ostream& messages);
