// CAD drawings in DXF, read by dxflib and drawn as one page of vectors and text.
#pragma once

#include <string>

#include "open_document/document.hpp"

namespace corvan::conversion::cad {

/// Appends a page that shows the model space of the DXF drawing at `path`: lines, arcs, circles, ellipses,
/// polylines (with their bulges), splines, solids, points, texts and the blocks that it inserts, in their layers'
/// or their own colours. The drawing is scaled to fit a page whose longer side is 842 points. A DWG file, and a
/// file that is not DXF, is an error.
void AppendDrawing(Document& document, const std::string& path);

}  // namespace corvan::conversion::cad
