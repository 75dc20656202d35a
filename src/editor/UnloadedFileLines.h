// SPDX-License-Identifier: GPL-3.0-or-later
// The message lines that name the files a level could not load, packed to the window's width.
#pragma once

#include <functional>
#include <string>
#include <vector>

// "Not loaded: a, b, ..." over as many lines as the names need, each no wider than `maxWidth`
// by `widthOf` (a single name wider than that gets a line of its own). At most `maxLines`: the
// last then says how many more there are. None for no files.
std::vector<std::string> UnloadedFileLines(const std::vector<std::string>& files, float maxWidth,
                                           const std::function<float(const std::string&)>& widthOf,
                                           std::size_t maxLines);
