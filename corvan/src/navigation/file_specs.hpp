// What the functions of file specifications and of a document's attachments share.
#pragma once

#include "corvan/navigation.h"

namespace corvan::navigation {

/// The object of a file specification: a dictionary or a string, while it still is one.
ZDL_Obj SpecOf(ZDL_FileSpec fs);

}  // namespace corvan::navigation
