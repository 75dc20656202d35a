// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary file, sync, rename: the previous file survives any failed or interrupted save.
#include "base/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The last line of a whole commit list.
constexpr const char* kCommitEnd = "END";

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

namespace {

// Writes `contents` to `temporary` and forces it to disk; on failure removes it and leaves the
// reason of the first failing step in errno.
bool WriteTemporary(const std::string& temporary, const std::string& contents) {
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
    if (failure == 0) return true;
    std::remove(temporary.c_str());
    errno = failure;
    return false;
}

bool RenameOver(const std::string& path) {
    const std::string temporary = path + kSavingSuffix;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return false;
    SyncFolderOf(path);
    return true;
}

// The paths a commit list names, or none when it cannot be read or is not whole.
std::vector<std::string> ReadCommitList(const std::filesystem::path& list) {
    std::ifstream in(list, std::ios::binary);
    std::vector<std::string> paths;
    std::string line;
    while (std::getline(in, line)) {
        if (line == kCommitEnd) return paths;
        paths.push_back(line);
    }
    return {};
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::string& contents) {
    const std::string temporary = path + kSavingSuffix;
    if (!WriteTemporary(temporary, contents)) return false;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        std::remove(temporary.c_str());
        errno = failure;
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool WriteFilesSafely(const FileSet& files) {
    if (files.empty()) return true;
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (WriteTemporary(files[i].first + kSavingSuffix, files[i].second)) {
            list += files[i].first + "\n";
            continue;
        }
        const int failure = errno;
        for (std::size_t k = 0; k < i; ++k) std::remove((files[k].first + kSavingSuffix).c_str());
        errno = failure;
        return false;
    }
    // From the moment the list is whole on disk the save counts as made.
    const std::string commit = files.front().first + kCommitSuffix;
    if (!WriteFileSafely(commit, list + kCommitEnd + "\n")) {
        const int failure = errno;
        for (const auto& file : files) std::remove((file.first + kSavingSuffix).c_str());
        errno = failure;
        return false;
    }
    for (const auto& file : files) {
        if (!RenameOver(file.first)) return false;
    }
    std::remove(commit.c_str());
    SyncFolderOf(commit);
    return true;
}

int RemoveUnfinishedSaves(const std::filesystem::path& folder, std::ostream& messages) {
    namespace fs = std::filesystem;
    std::vector<fs::path> leftovers, commits;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (EndsWith(name, kSavingSuffix)) leftovers.push_back(it->path());
        if (EndsWith(name, kCommitSuffix)) commits.push_back(it->path());
    }
    // A save of several files whose list was written had already been made: it is finished,
    // so that its files never stay part old, part new.
    for (const fs::path& commit : commits) {
        for (const std::string& path : ReadCommitList(commit)) {
            // Files renamed before the interruption have no temporary file any more; those
            // renamed now are gone from the leftovers below too.
            std::error_code existsError;
            if (!fs::exists(path + kSavingSuffix, existsError)) continue;
            if (RenameOver(path)) messages << "zumbrel: finished saving " << path << "\n";
        }
        std::error_code removeError;
        fs::remove(commit, removeError);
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
