// The page's list of annotations, /Annots, as the page functions and flattening change it.
#pragma once

#include <optional>

#include "annotations/annot.hpp"
#include "page/page.hpp"

namespace corvan::annotations {

/// The page's /Annots array, made when `create` and there is none; null otherwise.
std::shared_ptr<ObjNode> AnnotsOf(const Page& page, bool create);
size_t CountOf(const std::shared_ptr<ObjNode>& annots);
/// Where the array lists the annotation's dictionary, if it does.
std::optional<size_t> IndexOf(const std::shared_ptr<ObjNode>& annots, const Annot& annot);
/// Takes element `index` off the list; a dictionary whose /P names the page loses it.
void RemoveAt(const Page& page, const std::shared_ptr<ObjNode>& annots, size_t index);
/// Takes the annotation off the page, if the page lists it; true when it did.
bool RemoveFromPage(const Page& page, const Annot& annot);

}  // namespace corvan::annotations
