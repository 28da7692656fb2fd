// Appearances that a page's annotations lack, made for drawing alone: in a copy of the document, so that the
// document itself never changes by being drawn.
#pragma once

#include <memory>

#include "engine/pdf_file.hpp"
#include "page/page.hpp"

namespace corvan {

/// A copy of the page's document, under the same object numbers, in which the page's annotations and widgets
/// that have no appearance have the one that a save's refresh would give them; null when none of them lacks one.
std::shared_ptr<engine::PdfFile> MadeAppearances(const Page& page);

}  // namespace corvan
