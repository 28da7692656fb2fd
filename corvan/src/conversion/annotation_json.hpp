// Annotations as JSON, as the reflow and the viewer formats give them: {"id", "type", "rect", "quads", "contents",
// "color"}.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "annotations/annot.hpp"
#include "page/page.hpp"

namespace corvan::conversion {

/// The annotation dictionaries of the page, in order.
std::vector<ZDL_Obj> AnnotsOf(const Page& page);

nlohmann::json JsonOf(const annotations::Annot& annot);

}  // namespace corvan::conversion
