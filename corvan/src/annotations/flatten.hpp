// Burning annotations into page content.
#pragma once

#include "annotations/annot.hpp"
#include "page/page.hpp"

namespace corvan::annotations {

/// Draws the normal appearance over the page's content, its BBox and Matrix mapped onto /Rect and the page's
/// leftover graphics state kept out, and takes the annotation (with its pop-up) off the page.
void Flatten(const Annot& annot, const Page& page);

}  // namespace corvan::annotations
