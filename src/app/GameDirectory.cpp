// SPDX-License-Identifier: GPL-3.0-or-later
// The start folder decision and the never-overwrite refresh of the per-user game directory.
#include "app/GameDirectory.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/Sha256.h"
#include "base/SafeFileWrite.h"

namespace fs = std::filesystem;

namespace {

// The error_code overload turns any failure to look into "not a directory" instead of an
// exception.
bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// False when either path is missing or cannot be compared, so a per-user folder not yet created
// never matches the working directory.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// Each line splits at its first space into checksum and path, so paths may hold spaces; lines with
// no space or nothing after it are skipped, a repeated path keeps its last checksum, and a missing
// file gives an empty map.
std::map<std::string, std::string> ReadManifest(const fs::path& file) {
    std::map<std::string, std::string> sums;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t space = line.find(' ');
        if (space == std::string::npos || space + 1 == line.size()) continue;
        sums[line.substr(space + 1)] = line.substr(0, space);
    }
    return sums;
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching end of file is not a failure; only a stream error is.
    return !in.bad();
}

bool CopyInto(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // A failure to create the folders is not reported here; the write then fails and CopyInto
    // returns false.
    fs::create_directories(to.parent_path(), error);
    std::string bytes;
    return ReadWholeFile(from, bytes) && WriteFileSafely(to.string(), bytes);
}

// Every regular file under `folder`, relative and with '/' separators, in a fixed order.
std::vector<std::string> ShippedFiles(const fs::path& folder, std::ostream& messages) {
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error), end;
    // Listing stops at the first error; the files found until then are still returned.
    for (; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    if (error) messages << "zumbrel: cannot list " << folder.string() << ": " << error.message() << "\n";
    // Sorting fixes the order of the manifest lines and messages whatever order the directory
    // lists them in.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// An XDG_DATA_HOME of "/data" gives "/data/zumbrel"; a relative "data" with HOME "/home/u" gives
// "/home/u/.local/share/zumbrel".
fs::path PerUserGameDirectory(const std::string& xdgDataHome, const std::string& home) {
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "zumbrel";
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "zumbrel";
    return {};
}

fs::path FindShippedContent(const fs::path& executable, const std::string& installedDataFromProgram) {
    const fs::path programFolder = executable.parent_path();
    // The installed location is tried before the build tree's Data/; normalising removes the ".."
    // of the installed path.
    for (const fs::path& candidate : {programFolder / installedDataFromProgram, programFolder / "Data"})
        if (IsDirectory(candidate)) return candidate.lexically_normal();
    return {};
}

// A working directory with Data/ wins unless it is the per-user directory itself; otherwise
// shipped content decides, and with none an existing Data/ there is played unrefreshed.
GameFolderChoice ChooseGameFolder(const StartFacts& facts) {
    GameFolderChoice choice;
    const fs::path perUser = PerUserGameDirectory(facts.xdgDataHome, facts.home);
    const bool inPerUser = !perUser.empty() && SameFolder(facts.workingDirectory, perUser);
    const bool hasData = IsDirectory(facts.workingDirectory / "Data");
    if (!inPerUser && hasData) {
        choice.folder = facts.workingDirectory;
        return choice;
    }
    choice.shippedContent = FindShippedContent(facts.executable, facts.installedDataFromProgram);
    if (choice.shippedContent.empty() && hasData) {
        choice.folder = facts.workingDirectory;  // nothing to refresh from: play what is there
        return choice;
    }
    if (choice.shippedContent.empty()) {
        choice.problem = "no game content: " + facts.workingDirectory.string() +
                         " has no Data/ and none is installed at " +
                         (facts.executable.parent_path() / facts.installedDataFromProgram).lexically_normal().string();
        return choice;
    }
    if (perUser.empty()) {
        choice.problem = "no per-user game directory: neither XDG_DATA_HOME nor HOME is set";
        // With a problem, folder and shippedContent are both empty.
        choice.shippedContent.clear();
        return choice;
    }
    choice.folder = perUser;
    return choice;
}

bool GameDirectory::UpdateFrom(const fs::path& shippedData, std::ostream& messages) {
    const fs::path data = root / "Data";
    std::error_code error;
    fs::create_directories(data, error);
    if (!IsDirectory(data)) {
        messages << "zumbrel: cannot create " << data.string() << "\n";
        return false;
    }
    const fs::path manifestFile = root / kManifestName;
    // What was shipped last time, per file: the baseline that tells untouched copies from ones the
    // game has changed.
    const std::map<std::string, std::string> shippedBefore = ReadManifest(manifestFile);
    std::ostringstream manifest;
    int copied = 0;
    for (const std::string& file : ShippedFiles(shippedData, messages)) {
        auto before = shippedBefore.find(file);
        const std::string lastShipped = before == shippedBefore.end() ? "" : before->second;
        const std::string sum = Sha256::OfFile((shippedData / file).string());
        const fs::path target = data / file;
        // Starting from the old checksum means a file that could not be read or written keeps its
        // previous manifest line, or none if it had none.
        std::string kept = lastShipped;  // what the manifest says about this file afterwards
        if (sum.empty()) {
            messages << "zumbrel: cannot read " << (shippedData / file).string() << "\n";
        } else if (!fs::exists(target, error)) {
            if (CopyInto(shippedData / file, target)) {
                kept = sum;
                ++copied;
            } else {
                messages << "zumbrel: cannot write " << target.string() << "\n";
            }
        } else {
            // Example: last shipped A, shipped now B. A copy holding A is untouched, so B is
            // copied and recorded; one holding C is the player's, so A stays recorded and later
            // shipments are still measured against A.
            const std::string present = Sha256::OfFile(target.string());
            if (present.empty()) {
                messages << "zumbrel: cannot read " << target.string() << "; left as it is\n";
            } else if (present == sum) {
                kept = sum;
            } else if (present == lastShipped) {
                if (CopyInto(shippedData / file, target)) {
                    kept = sum;
                    ++copied;
                } else {
                    messages << "zumbrel: cannot write " << target.string() << "\n";
                }
            }
            // Otherwise the game has changed the file since it was shipped: it stays the
            // player's, and its shipped checksum stays the old one.
        }
        // Files no longer shipped get no line, so the manifest forgets them while their copies
        // stay in Data/.
        if (!kept.empty()) manifest << kept << ' ' << file << '\n';
    }
    // Written even when some files failed, so the ones that did update are recorded.
    if (!WriteFileSafely(manifestFile.string(), manifest.str())) {
        messages << "zumbrel: cannot write " << manifestFile.string() << "\n";
        return false;
    }
    if (copied > 0) messages << "zumbrel: " << copied << " content files brought up to date in " << data.string() << "\n";
    return true;
}
