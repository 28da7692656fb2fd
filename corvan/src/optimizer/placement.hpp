// How large the pages draw each image: the resolution of its largest placement, from the content's CTM.
#pragma once

#include <map>

#include "open_document/document.hpp"

namespace corvan::optimizer {

/// The least pixels per inch, along either axis, at which any page (forms included) draws each image object, by
/// its number. Images that no page's content draws are not in it.
std::map<int, double> PlacedResolutions(Document& document);

}  // namespace corvan::optimizer
