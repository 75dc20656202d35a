// Temporary file, sync, rename: the previous file survives any failed or interrupted save.
#include "base/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The rename itself lives in the directory: sync it so a crash of the machine after a
// successful save cannot bring the old file back. Failing to is not a failed save.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::string& contents) {
    const std::string temporary = path + kSavingSuffix;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    // The first step that fails names the reason; the cleanup after it must not replace it.
    int failure = 0;
    const auto step = [&failure](bool done) {
        if (!done && failure == 0) failure = errno != 0 ? errno : EIO;
    };
    errno = 0;
    step(std::fwrite(contents.data(), 1, contents.size(), file) == contents.size());
    step(std::fflush(file) == 0);
    step(fsync(fileno(file)) == 0);
    step(std::fclose(file) == 0);
    if (failure == 0) step(std::rename(temporary.c_str(), path.c_str()) == 0);
    if (failure != 0) {
        std::remove(temporary.c_str());
        errno = failure;
        return false;
    }
    SyncFolderOf(path);
    return true;
}

int RemoveUnfinishedSaves(const std::filesystem::path& folder, std::ostream& messages) {
    namespace fs = std::filesystem;
    std::vector<fs::path> leftovers;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && EndsWith(it->path().filename().string(), kSavingSuffix))
            leftovers.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& leftover : leftovers) {
        std::error_code removeError;
        if (fs::remove(leftover, removeError)) {
            messages << "zumbrel: removed " << leftover.string() << ", left by a save that did not finish\n";
            ++removed;
        } else if (removeError) {
            messages << "zumbrel: cannot remove " << leftover.string() << ": " << removeError.message() << "\n";
        }
    }
    return removed;
}
