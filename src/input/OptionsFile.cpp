// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the options file, and the names of keys and actions.
#include "input/OptionsFile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/GL.h"
#include "base/SafeFileWrite.h"

namespace {

struct ActionText {
    const char* name;
    const char* label;
};

// The order must follow PlayKey, because ApplyLine, PlayKeyName, PlayKeyLabel, ResolveKeys and
// OptionsText all index this table by the action's number; the name is the word the file uses
// before '=' and the label is what the options screen shows.
const ActionText kActions[kPlayKeyCount] = {
    {"FORWARD", "FORWARD"},
    {"BACK", "BACK"},
    {"LEFT", "LEFT"},
    {"RIGHT", "RIGHT"},
    {"UP", "UP (FREE CAMERA)"},
    {"DOWN", "DOWN (FREE CAMERA)"},
    {"TAKEOFF", "LAND / TAKE OFF"},
    {"ZOZUDEZETIME", "ZOZUDEZETIME"},
    {"ZOOM", "ZOOM"},
    {"FREE_CAMERA", "FREE CAMERA"},
    {"LIGHT", "LIGHT"},
    {"ACTION_CAMERA", "ACTION CAMERA"},
    {"DYNAMIC_CAMERA", "DYNAMIC CAMERA"},
    {"PAUSE", "PAUSE"},
    {"GHOST", "GHOST OF THE BEST RUN"},
    {"ZOZUDEZETIME_FLYING", "ZOZUDEZETIME (FLYING)"},
};

// These are the shipped keys in PlayKey order, read by the KeyBindings constructor. 'r' serves
// both UP and ZOOM, and 'f' serves both DOWN and ZOZUDEZETIME_FLYING; this is allowed only because
// MayShareKey lets free-camera keys share with flight-only keys.
const char kShippedKeys[kPlayKeyCount] = {'w', 's', 'a', 'd', 'r', 'f', ' ', 'b',
                                          'r', '2', '3', '5', '6', 'p', '8', 'f'};

struct NamedKey {
    const char* name;
    KeyBinding key;
};

// These are names for keys that have no printable character of their own. The special flag keeps a
// GLUT special code apart from a keyboard byte with the same number. KeyBindingName searches this
// table first.
const NamedKey kNamedKeys[] = {
    {"SPACE", {false, ' '}},
    {"TAB", {false, 9}},
    {"BACKSPACE", {false, 8}},
    {"F1", {true, GLUT_KEY_F1}},
    {"F2", {true, GLUT_KEY_F2}},
    {"F3", {true, GLUT_KEY_F3}},
    {"F4", {true, GLUT_KEY_F4}},
    {"F5", {true, GLUT_KEY_F5}},
    {"F6", {true, GLUT_KEY_F6}},
    {"F7", {true, GLUT_KEY_F7}},
    {"F8", {true, GLUT_KEY_F8}},
    {"F9", {true, GLUT_KEY_F9}},
    {"F10", {true, GLUT_KEY_F10}},
    {"F11", {true, GLUT_KEY_F11}},
    {"F12", {true, GLUT_KEY_F12}},
    {"LEFT_ARROW", {true, GLUT_KEY_LEFT}},
    {"UP_ARROW", {true, GLUT_KEY_UP}},
    {"RIGHT_ARROW", {true, GLUT_KEY_RIGHT}},
    {"DOWN_ARROW", {true, GLUT_KEY_DOWN}},
    {"PAGE_UP", {true, GLUT_KEY_PAGE_UP}},
    {"PAGE_DOWN", {true, GLUT_KEY_PAGE_DOWN}},
    {"HOME", {true, GLUT_KEY_HOME}},
    {"END", {true, GLUT_KEY_END}},
    {"INSERT", {true, GLUT_KEY_INSERT}},
    {"SHIFT_L", {true, GLUT_KEY_SHIFT_L}},
    {"SHIFT_R", {true, GLUT_KEY_SHIFT_R}},
    {"CTRL_L", {true, GLUT_KEY_CTRL_L}},
    {"CTRL_R", {true, GLUT_KEY_CTRL_R}},
    {"ALT_L", {true, GLUT_KEY_ALT_L}},
    {"ALT_R", {true, GLUT_KEY_ALT_R}},
};

// Each position is the value stored in GameOptions::drawingPath, because ParseWord returns the
// matching index and OptionsText indexes by the option.
const char* const kDrawingPaths[] = {"IMMEDIATE", "VERTEX_ARRAYS", "VERTEX_BUFFER_OBJECTS"};
// Indexed by culling method + 1.
const char* const kCullings[] = {"NONE", "OCCLUSION", "Z"};
// The position is the value of GameOptions::textureFilter, from 0 to 2.
const char* const kTextureFilters[] = {"NEAREST", "LINEAR", "MIPMAP"};

// Anything larger is no options file.
constexpr std::uintmax_t kLargestFile = 64 * 1024;
// A damaged file must not flood the terminal.
constexpr int kReportedProblems = 20;

// Up and Down act only in the free camera, so MayShareKey lets them share a key with the
// flight-only actions below.
bool FreeCameraOnly(PlayKey key) { return key == PlayKey::Up || key == PlayKey::Down; }
bool FlightOnly(PlayKey key) {
    return key == PlayKey::TakeOff || key == PlayKey::Zoom || key == PlayKey::ZozudezeTimeFlying;
}

// A line of nothing but whitespace gives "", because first reaches last before the second loop
// runs.
std::string Trim(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// This works on a copy and maps byte by byte through unsigned char, so bytes above 127 pass to
// toupper without undefined behaviour.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The match ignores case. On an unknown word it returns false and leaves `on` untouched, so the
// option keeps its default.
bool ParseSwitch(const std::string& value, bool& on) {
    const std::string word = Upper(value);
    if (word == "ON" || word == "1" || word == "TRUE" || word == "YES") on = true;
    else if (word == "OFF" || word == "0" || word == "FALSE" || word == "NO") on = false;
    else return false;
    return true;
}

// The value may be an optional '-' followed by digits only, with no '+' and no spaces. Nine
// characters at most keeps strtol far from long's limits. For example, "0100" gives 100, while "-"
// alone fails at the next check.
bool ParseInteger(const std::string& value, int low, int high, int& result) {
    if (value.empty() || value.size() > 9) return false;
    std::size_t i = value[0] == '-' ? 1 : 0;
    if (i == value.size()) return false;
    for (std::size_t j = i; j < value.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(value[j]))) return false;
    const long number = std::strtol(value.c_str(), nullptr, 10);
    if (number < low || number > high) return false;
    result = static_cast<int>(number);
    return true;
}

// Only digits and dots are accepted, with no sign or exponent. strtof must consume the whole
// string, so "1.2.3" fails because it stops at the second dot. A value of "0.2" parses but falls
// below the 0.25 minimum and is rejected.
bool ParseSensitivity(const std::string& value, float& result) {
    if (value.empty() || value.size() > 12) return false;
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    if (end != value.c_str() + value.size() || !std::isfinite(number)) return false;
    if (number < kMinMouseSensitivity || number > kMaxMouseSensitivity) return false;
    result = number;
    return true;
}

// The index written is the word's position in `words`; a case-insensitive match is required, and
// `index` is left unchanged on failure.
template <std::size_t N>
bool ParseWord(const std::string& value, const char* const (&words)[N], int& index) {
    const std::string word = Upper(value);
    for (std::size_t i = 0; i < N; ++i) {
        if (word == words[i]) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

const char* Switch(bool on) { return on ? "ON" : "OFF"; }

// A key line, kept until every line is read: the file may hold swapped keys in any order.
struct GivenKey {
    // Zero also counts as the earliest line in ResolveKeys, so a shipped or already reverted key
    // outranks any key from the file.
    int line = 0;  // 0: not in the file
    KeyBinding binding;
};

// Applies one KEY=VALUE of line `number`; "" when it was taken, else what was wrong.
std::string ApplyLine(const std::string& key, const std::string& value, int number,
                      GameOptions& options, GivenKey (&given)[kPlayKeyCount]) {
    // Action lines only record their key in `given`. Nothing is bound until ResolveKeys, so a
    // later line for the same action simply overwrites an earlier one.
    for (int i = 0; i < kPlayKeyCount; ++i) {
        if (key != kActions[i].name) continue;
        KeyBinding binding;
        if (!ParseKeyBinding(value, binding)) return "no key is called \"" + value + "\"";
        if (!BindableKey(binding)) return value + " keeps its own job and cannot be bound";
        given[i] = {number, binding};
        return "";
    }
    // Set by each option's parser; the numeric and word options return their own message on
    // failure, so only switches reach the generic one at the end.
    bool ok = false;
    if (key == "MOUSE_SENSITIVITY") {
        ok = ParseSensitivity(value, options.mouseSensitivity);
        if (!ok) return "MOUSE_SENSITIVITY must be a number from 0.25 to 4";
    } else if (key == "INVERT_MOUSE_Y") {
        ok = ParseSwitch(value, options.invertMouseY);
    } else if (key == "VOLUME") {
        ok = ParseInteger(value, 0, 100, options.volume);
        if (!ok) return "VOLUME must be a whole number from 0 to 100";
    } else if (key == "FULLSCREEN") {
        ok = ParseSwitch(value, options.fullscreen);
    } else if (key == "WINDOW_WIDTH") {
        ok = ParseInteger(value, 320, 7680, options.windowWidth);
        if (!ok) return "WINDOW_WIDTH must be a whole number from 320 to 7680";
    } else if (key == "WINDOW_HEIGHT") {
        ok = ParseInteger(value, 240, 4320, options.windowHeight);
        if (!ok) return "WINDOW_HEIGHT must be a whole number from 240 to 4320";
    } else if (key == "DRAWING_PATH") {
        ok = ParseWord(value, kDrawingPaths, options.drawingPath);
        if (!ok) return "DRAWING_PATH must be IMMEDIATE, VERTEX_ARRAYS or VERTEX_BUFFER_OBJECTS";
    } else if (key == "DISPLAY_LISTS") {
        ok = ParseSwitch(value, options.displayLists);
    } else if (key == "CULLING") {
        int index = 0;
        ok = ParseWord(value, kCullings, index);
        if (!ok) return "CULLING must be NONE, OCCLUSION or Z";
        // kCullings begins at NONE, which stands for culling -1, so the table index is shifted
        // down by one.
        options.culling = index - 1;
    } else if (key == "TEXTURE_FILTER") {
        ok = ParseWord(value, kTextureFilters, options.textureFilter);
        if (!ok) return "TEXTURE_FILTER must be NEAREST, LINEAR or MIPMAP";
    } else if (key == "TRANSPARENCY") {
        ok = ParseSwitch(value, options.transparency);
    } else if (key == "SOFT_FOCUS") {
        ok = ParseSwitch(value, options.softFocus);
    } else if (key == "SHOW_GHOST") {
        ok = ParseSwitch(value, options.showGhost);
    } else {
        return "unknown option " + key;
    }
    // Only the ON/OFF switches fall through here with ok false; every other failure has already
    // returned its own message.
    return ok ? "" : key + " must be ON or OFF";
}

// Binds the keys the file gave; while two actions that may not share a key hold one, the one
// the later line gave goes back to its shipped key. The shipped keys never clash, so this ends.
template <typename Report>
void ResolveKeys(GivenKey (&given)[kPlayKeyCount], KeyBindings& keys, Report report) {
    // A default-constructed KeyBindings holds the shipped keys to revert to.
    const KeyBindings shipped;
    for (int i = 0; i < kPlayKeyCount; ++i)
        if (given[i].line != 0) keys.Set(static_cast<PlayKey>(i), given[i].binding);
    for (bool clash = true; clash;) {
        clash = false;
        for (int i = 0; i < kPlayKeyCount && !clash; ++i) {
            const PlayKey action = static_cast<PlayKey>(i);
            const PlayKey other = keys.Conflict(action, keys.Get(action));
            if (other == PlayKey::Count) continue;
            const int j = static_cast<int>(other);
            // Of the two clashing actions, the one with the later line reverts. Ties only happen
            // when both lines are 0, and then action i reverts.
            const int revert = given[i].line >= given[j].line ? i : j;
            const int keeper = revert == i ? j : i;
            report(given[revert].line, KeyBindingName(given[revert].binding) +
                                           " is already bound to " + kActions[keeper].name);
            keys.Set(static_cast<PlayKey>(revert), shipped.Get(static_cast<PlayKey>(revert)));
            given[revert].line = 0;
            clash = true;
        }
    }
}

}  // namespace

// PlayKey::Count and any value outside the table give "".
const char* PlayKeyName(PlayKey key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kPlayKeyCount ? kActions[i].name : "";
}

const char* PlayKeyLabel(PlayKey key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kPlayKeyCount ? kActions[i].label : "";
}

// Named keys come first. After that, printable bytes from 33 to 126 are named by their lower-case
// character, so 'W' and 'w' are both "w". Space is excluded here because the table already names
// it. Esc and all other unnamed keys give "".
std::string KeyBindingName(const KeyBinding& binding) {
    for (const NamedKey& named : kNamedKeys)
        if (named.key == binding) return named.name;
    if (!binding.special && binding.code > ' ' && binding.code < 127) {
        const char c = static_cast<char>(std::tolower(binding.code));
        return std::string(1, c);
    }
    return "";
}

// "?" stands in for a key that has no name at all.
std::string KeyBindingLabel(const KeyBinding& binding) {
    std::string text = Upper(KeyBindingName(binding));
    for (char& c : text)
        if (c == '_') c = ' ';
    return text.empty() ? "?" : text;
}

// A single printable character is taken as that key, lower-cased, so "F" is the letter f and not a
// function key. Longer names are matched against the table without regard to case, so "page_up"
// works.
bool ParseKeyBinding(const std::string& name, KeyBinding& binding) {
    if (name.size() == 1 && name[0] > ' ' && name[0] < 127) {
        binding = {false, std::tolower(static_cast<unsigned char>(name[0]))};
        return true;
    }
    const std::string upper = Upper(name);
    for (const NamedKey& named : kNamedKeys) {
        if (upper == named.name) {
            binding = named.key;
            return true;
        }
    }
    return false;
}

// Special keys F1 to F9 are refused by their GLUT code range. Among the plain bytes, Esc (27),
// Enter (13) and Delete (127) are refused. Any key that KeyBindingName cannot name is also
// refused, because it could not be written to the file.
bool BindableKey(const KeyBinding& binding) {
    if (binding.special)
        return !(binding.code >= GLUT_KEY_F1 && binding.code <= GLUT_KEY_F9) &&
               !KeyBindingName(binding).empty();
    if (binding.code == 27 || binding.code == 13 || binding.code == 127) return false;
    return !KeyBindingName(binding).empty();
}

KeyBinding NormalisedKey(const KeyBinding& binding) {
    if (binding.special) return binding;
    // The mask keeps the code inside the unsigned char range that tolower requires.
    return {false, std::tolower(binding.code & 0xff)};
}

// The test is symmetric, so the order of the two actions does not matter.
bool MayShareKey(PlayKey a, PlayKey b) {
    return (FreeCameraOnly(a) && FlightOnly(b)) || (FlightOnly(a) && FreeCameraOnly(b));
}

KeyBindings::KeyBindings() {
    for (int i = 0; i < kPlayKeyCount; ++i) keys[i] = {false, kShippedKeys[i]};
}

PlayKey KeyBindings::Conflict(PlayKey key, const KeyBinding& binding) const {
    // The predicate skips `key` itself and any action allowed to share with it, so the first
    // remaining holder is the clash.
    return Find(binding, [key](PlayKey other) { return other != key && !MayShareKey(key, other); });
}

PlayKey KeyBindings::Assign(PlayKey key, const KeyBinding& binding) {
    const KeyBinding old = Get(key);
    // Rebinding an action to its own key changes nothing and reports no swap.
    if (old == binding) return PlayKey::Count;
    // A key may be held by two actions that never act together (free camera and flight);
    // both may stand in the new key's way, and both may share the old one.
    PlayKey first = PlayKey::Count;
    // Each holder takes the old key, so it no longer matches `binding` and the loop ends. For
    // example, binding FORWARD to 'r' moves both UP and ZOOM to 'w' and returns UP. `key` is set
    // only afterwards, so it is never found as a holder.
    for (PlayKey holder = Conflict(key, binding); holder != PlayKey::Count;
         holder = Conflict(key, binding)) {
        Set(holder, old);
        if (first == PlayKey::Count) first = holder;
    }
    Set(key, binding);
    return first;
}

bool GameOptions::operator==(const GameOptions& other) const {
    // Every field is compared, and mouseSensitivity is compared exactly as a float.
    return keys == other.keys && mouseSensitivity == other.mouseSensitivity &&
           invertMouseY == other.invertMouseY && volume == other.volume &&
           fullscreen == other.fullscreen && windowWidth == other.windowWidth &&
           windowHeight == other.windowHeight && drawingPath == other.drawingPath &&
           displayLists == other.displayLists && culling == other.culling &&
           textureFilter == other.textureFilter && transparency == other.transparency &&
           softFocus == other.softFocus && showGhost == other.showGhost;
}

GameOptions ParseOptions(const std::string& text, std::ostream& problems) {
    // A single NUL byte anywhere rejects the whole text, so the line-by-line parse never sees it.
    if (text.find('\0') != std::string::npos) {
        problems << "options: not a text file; using the default options\n";
        return GameOptions{};
    }
    GameOptions options;
    GivenKey given[kPlayKeyCount];
    int reported = 0;
    // Every problem is counted. Only the first kReportedProblems are printed, followed by one
    // notice, and the rest are silent.
    const auto report = [&](int number, const std::string& problem) {
        if (reported < kReportedProblems)
            problems << "options: line " << number << ": " << problem << "; kept the default\n";
        else if (reported == kReportedProblems)
            problems << "options: further problems are not shown\n";
        ++reported;
    };
    std::istringstream lines(text);
    std::string line;
    // Line numbers count every line from 1, including blank and comment lines, so a report matches
    // what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trim(line);
        // Only a '#' at the start of the trimmed line marks a comment; a '#' after a value stays
        // part of that value.
        if (line.empty() || line[0] == '#') continue;
        // The split is at the first '=', so "FORWARD==" binds the '=' key.
        const std::size_t equals = line.find('=');
        std::string problem;
        if (equals == std::string::npos) {
            problem = "expected KEY=VALUE";
        } else {
            const std::string key = Upper(Trim(line.substr(0, equals)));
            problem = ApplyLine(key, Trim(line.substr(equals + 1)), number, options, given);
        }
        if (!problem.empty()) report(number, problem);
    }
    // Key clashes are reported only after every line has been read, each with the line that gave
    // the losing key.
    ResolveKeys(given, options.keys, report);
    return options;
}

std::string OptionsText(const GameOptions& options) {
    std::ostringstream out;
    // The header starts with '#', so ParseOptions skips it when the file is read back.
    out << "# Zumbrel's options, written by the game when they change. One KEY=VALUE a line.\n";
    // A key with no name would be written with an empty value, which ParseOptions reports and then
    // keeps at the shipped key.
    for (int i = 0; i < kPlayKeyCount; ++i)
        out << kActions[i].name << '=' << KeyBindingName(options.keys.Get(static_cast<PlayKey>(i)))
            << '\n';
    // The sensitivity uses the stream's default formatting, so 0.25 is written as "0.25". The
    // three tables are indexed directly, so drawingPath, culling + 1 and textureFilter must each
    // lie from 0 to 2, as ParseOptions ensures.
    out << "MOUSE_SENSITIVITY=" << options.mouseSensitivity << '\n'
        << "INVERT_MOUSE_Y=" << Switch(options.invertMouseY) << '\n'
        << "VOLUME=" << options.volume << '\n'
        << "FULLSCREEN=" << Switch(options.fullscreen) << '\n'
        << "WINDOW_WIDTH=" << options.windowWidth << '\n'
        << "WINDOW_HEIGHT=" << options.windowHeight << '\n'
        << "DRAWING_PATH=" << kDrawingPaths[options.drawingPath] << '\n'
        << "DISPLAY_LISTS=" << Switch(options.displayLists) << '\n'
        << "CULLING=" << kCullings[options.culling + 1] << '\n'
        << "TEXTURE_FILTER=" << kTextureFilters[options.textureFilter] << '\n'
        << "TRANSPARENCY=" << Switch(options.transparency) << '\n'
        << "SOFT_FOCUS=" << Switch(options.softFocus) << '\n'
        << "SHOW_GHOST=" << Switch(options.showGhost) << '\n';
    return out.str();
}

GameOptions ReplayedOptions(const GameOptions& recorded, const GameOptions& viewer) {
    // Everything that affects play comes from the recording; only the four viewer fields below are
    // replaced.
    GameOptions options = recorded;
    options.volume = viewer.volume;
    options.fullscreen = viewer.fullscreen;
    options.windowWidth = viewer.windowWidth;
    options.windowHeight = viewer.windowHeight;
    return options;
}

std::string OptionsFilePath(const std::string& xdgConfigHome, const std::string& home) {
    std::filesystem::path folder;
    // A relative XDG_CONFIG_HOME is ignored in favour of HOME/.config.
    if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/') folder = xdgConfigHome;
    else if (!home.empty()) folder = std::filesystem::path(home) / ".config";
    else return "";
    return (folder / "zumbrel" / "options.txt").string();
}

GameOptions ReadOptionsFile(const std::string& path, std::ostream& problems) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing file is no problem at all: the defaults are returned without a report.
    if (status.type() == fs::file_type::not_found) return GameOptions{};
    const char* why = nullptr;
    if (error) why = "it cannot be examined";
    else if (status.type() != fs::file_type::regular) why = "it is not a file";
    else if (fs::file_size(path, error) > kLargestFile || error) why = "it is too large";
    std::ifstream in;
    if (why == nullptr) {
        in.open(path, std::ios::binary);
        if (!in) why = std::strerror(errno);
    }
    std::ostringstream text;
    if (why == nullptr) {
        // Copying the stream buffer reads the whole file at once. bad() rather than fail() is
        // checked, so only a read error counts against the file.
        text << in.rdbuf();
        if (in.bad()) why = "it could not be read to the end";
    }
    if (why != nullptr) {
        problems << "options: cannot read " << path << " (" << why << "); using the default options\n";
        return GameOptions{};
    }
    return ParseOptions(text.str(), problems);
}

bool WriteOptionsFile(const std::string& path, const GameOptions& options, std::ostream& problems) {
    std::error_code error;
    // A folder that already exists leaves `error` clear; a failure here skips the write through
    // short-circuiting.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (!error && WriteFileSafely(path, OptionsText(options))) return true;
    // The error code from the folder step is reported when set; otherwise errno is reported for
    // the write.
    problems << "options: cannot save " << path << " ("
             << (error ? error.message() : std::string(std::strerror(errno)))
             << "); the options stay as they are for this run\n";
    return false;
}
