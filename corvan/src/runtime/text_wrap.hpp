// Text cut into lines of a width, for every writer that lays out text: appearances, fields and text pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace corvan {

/// Breaks UTF-8 text at its line breaks, and its paragraphs between words where `width_of` a line would pass
/// `width`; ideographs break between any two. A word wider than the line is cut where it no longer fits. Spaces
/// stay as they are, but for those where a line breaks; tabs count as spaces.
std::vector<std::string> WrapLines(const std::string& utf8, double width,
                                   const std::function<double(const std::string&)>& width_of);

}  // namespace corvan
