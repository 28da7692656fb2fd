// The viewer's render options, and the matrix that puts a box of a page onto a raster.
#pragma once

#include <cstdint>

#include "corvan/page.h"
#include "corvan/rendering.h"
#include "workervar/workervar.h"

namespace zandrel {

/// Sets up the rasterizer from the "renderOptions" dictionary.
void ApplyRenderOptions(ZDL_PDFRasterizer rasterizer, const WorkerDictionary& options);

/// Maps `box` (PDF user space) onto a raster with its origin at the top-left corner, for the page's own rotation
/// plus `requested` quarter turns (only 1, 2 and 3 add any). No scale.
ZDL_Matrix2D GetPageMatrix(ZDL_Page page, const ZDL_Rect& box, int32_t requested);

/// `first`, then `second`.
ZDL_Matrix2D Concat(const ZDL_Matrix2D& first, const ZDL_Matrix2D& second);
ZDL_Matrix2D Inverse(const ZDL_Matrix2D& m);
void Transform(const ZDL_Matrix2D& m, double& x, double& y);

}  // namespace zandrel
