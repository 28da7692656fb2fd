// Copying pages, with what they use, from one file into another or into the same one.
#pragma once

#include <vector>

#include "engine/pdf_file.hpp"

namespace corvan::engine {

/// Copies the page dictionaries `pages` of `source` into `target` and gives the numbers of the copies, in order;
/// the copies are outside the page tree. Each copy owns what it inherited.
///
/// Between two files everything a page uses is copied once, however often it is shared, and cycles end at what
/// was copied already. Annotations come along, with their /P and their links retargeted to the copies. Pages that
/// are not copied, the page tree and the catalog are never drawn in: a destination or an annotation that names a
/// page left behind is left out, and so is an action that goes nowhere then. Within one file only the pages and
/// their annotations are new; the rest is shared. With `bookmarks`, the outline items that lead to a copied page,
/// and those above them, are added at the end of the target's outline.
std::vector<int> CopyPages(PdfFile& target, PdfFile& source, const std::vector<int>& pages, bool bookmarks);

}  // namespace corvan::engine
