// SPDX-License-Identifier: GPL-3.0-or-later
// The value syntax shared by the content files: bounded lines, key prefixes, stream-style
// numbers and comma lists.
#pragma once

#include <fstream>
#include <istream>
#include <string>
#include <vector>

// Longest line the content files may hold; longer lines are outside the format.
constexpr std::size_t kMaxLineLength = 1999;

// Opens a content file for reading only when `path` names a regular file (a link to one is
// fine). A folder, a device such as /dev/zero or a FIFO is refused like a missing file: reading
// one would fail mid-way, never end, or block until some writer comes along.
bool OpenContentFile(std::ifstream& file, const std::string& path);

// Reads one line: the text up to a line feed (or the end of the stream), without a carriage
// return right before that end. A line longer than kMaxLineLength is consumed whole but
// returned cut to kMaxLineLength + 1 characters, so IsOverlong still sees it and memory stays
// bounded. Returns false at the end of the stream when nothing was read. A read error ends the
// stream (badbit set) instead of throwing; what was read before it is returned.
bool ReadContentLine(std::istream& in, std::string& line);

inline bool IsOverlong(const std::string& line) { return line.size() > kMaxLineLength; }

// Case-sensitive prefix test: "USEGL=0" begins with "USEGL".
bool StartsWith(const std::string& line, const char* key);

// A number read from the start of `text` as a text stream reads one: white space skipped,
// sign, digits (and for ReadNumber fraction and exponent), stopping at the first character
// that cannot continue it ("12abc" gives 12). Text that does not start with a number gives 0;
// a value out of range gives the nearest representable one.
int ReadInteger(const std::string& text);
float ReadNumber(const std::string& text);

// Splits at every ","; the text after the last comma is the last item, even if empty.
std::vector<std::string> SplitList(const std::string& value);
