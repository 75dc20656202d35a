// Replacing a file without ever leaving it half written.
#pragma once

#include <string>

// Writes `contents` to a temporary file beside `path`, forces it to disk, then renames it over
// `path`. Returns false when any step fails; `path` is then exactly as it was before and the
// temporary file is removed.
bool WriteFileSafely(const std::string& path, const std::string& contents);
