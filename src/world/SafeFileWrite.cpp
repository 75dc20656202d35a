// Temporary file, sync, rename: the previous file survives any failed or interrupted save.
#include "world/SafeFileWrite.h"

#include <cstdio>

#include <unistd.h>

bool WriteFileSafely(const std::string& path, const std::string& contents) {
    const std::string temporary = path + ".saving";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // Each call sits before `&& written`, so flush, sync and close still run after an earlier
    // failure and the file is always closed.
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    // The rename comes only after the sync, so `path` is never replaced by a partly written file.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
