// A set of free-standing objects: they live as the objects of a document of their own that no caller sees, and
// their handles say that they are direct and of no document.
#pragma once

#include <memory>

#include "corvan/objects.h"
#include "open_document/document.hpp"

namespace corvan {

struct ObjSet {
    std::shared_ptr<Document> values;
};

template <>
struct HandleObject<ZDL_ObjSet> {
    using type = ObjSet;
};

}  // namespace corvan
