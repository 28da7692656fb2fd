// A widget's place in the document's form, as flattening takes it out.
#pragma once

#include "annotations/annot.hpp"

namespace corvan::annotations {

/// Takes the widget out of the field tree, with each field above it that is left without kids, and out of the
/// calculation order; a form left without fields goes from the catalog. Anything else changes nothing.
void LeaveForm(const Annot& widget);

}  // namespace corvan::annotations
