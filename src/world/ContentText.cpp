// SPDX-License-Identifier: GPL-3.0-or-later
// Line reading and value parsing for the content files.
#include "world/ContentText.h"

#include <cstring>
#include <filesystem>
#include <locale>
#include <sstream>

bool OpenContentFile(std::ifstream& file, const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    file.open(path);
    return file.is_open();
}

namespace {
// Never a character nor the end of the stream.
constexpr int kReadFailed = std::char_traits<char>::eof() - 1;

// The stream buffer is read directly, outside the stream's own error handling, so a failing
// read (a folder, an I/O error) would otherwise escape as an exception.
int NextCharacter(std::streambuf& source) {
    try {
        return source.sbumpc();
    } catch (...) {
        return kReadFailed;
    }
}
}  // namespace

bool ReadContentLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* source = in.rdbuf();
    if (source == nullptr || !in.good()) return false;
    // One character past the limit plus a possible carriage return is all that needs keeping.
    constexpr std::size_t kKept = kMaxLineLength + 2;
    bool readAnything = false;
    for (;;) {
        const int c = NextCharacter(*source);
        if (c == kReadFailed) {
            in.setstate(std::ios::badbit);
            break;
        }
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            break;
        }
        readAnything = true;
        if (c == '\n') break;
        if (line.size() < kKept) line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineLength + 1) line.resize(kMaxLineLength + 1);
    return readAnything;
}

bool StartsWith(const std::string& line, const char* key) {
    return line.compare(0, std::strlen(key), key) == 0;
}

namespace {
template <typename T>
T ReadStreamValue(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;  // stores 0 when nothing could be read, the limit when out of range
    return value;
}
}  // namespace

int ReadInteger(const std::string& text) { return ReadStreamValue<int>(text); }

float ReadNumber(const std::string& text) { return ReadStreamValue<float>(text); }

std::vector<std::string> SplitList(const std::string& value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) {
            items.push_back(value.substr(start));
            return items;
        }
        items.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
}
