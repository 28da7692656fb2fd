// Drawing pages into pixels.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(PDFRasterizer);

/// The engines that can draw; there is one.
ZDL_ENUM(ZDL_RasterizerType){ZDL_RasterizerType_BuiltIn};

ZDL_API ZDL_Exception ZDL_PDFRasterizerCreate(ZDL_RasterizerType type, ZDL_PDFRasterizer* result);
ZDL_API ZDL_Exception ZDL_PDFRasterizerDestroy(ZDL_PDFRasterizer rasterizer);

/// Keeps each page's interpreted content, so that drawing it again skips the interpretation. On by default.
ZDL_API ZDL_Exception ZDL_PDFRasterizerEnableDisplayListCaching(ZDL_PDFRasterizer rasterizer, bool enabled);
/// Draws the normal appearances of annotations. On by default.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetDrawAnnotations(ZDL_PDFRasterizer rasterizer, bool enabled);
/// Draws annotations as a printer would: those with the Print flag, the NoView ones included.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetPrintMode(ZDL_PDFRasterizer rasterizer, bool printing);
/// Smooth edges of paths, text and images. On by default.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetAntiAliasing(ZDL_PDFRasterizer rasterizer, bool enabled);
/// Keeps lines thinner than a pixel visible: `grid_fit` widens them to one pixel; `stroke_adjust` also without
/// anti-aliasing of their edges.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetThinLineAdjustment(ZDL_PDFRasterizer rasterizer, bool grid_fit,
                                                             bool stroke_adjust);
/// `smoothing` interpolates images that are drawn larger than their pixels; `high_quality` also filters those
/// drawn smaller.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetImageSmoothing(ZDL_PDFRasterizer rasterizer, bool smoothing,
                                                         bool high_quality);
/// Keeps decoded images and glyphs after a drawing, for the next one. On by default; off, a drawing frees them.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetCaching(ZDL_PDFRasterizer rasterizer, bool enabled);
/// Raises each colour component (0..1) to this power after drawing; 1 changes nothing. Must be above 0.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetGamma(ZDL_PDFRasterizer rasterizer, double exponent);

/// Draws `page` into `buffer`: `height` rows of `stride` bytes, each pixel B, G, R, A (`num_comps` 4) or B, G, R
/// (3). Drawing composes over what the buffer holds. `device_mtx` maps page space to pixels. `clip`, in pixels,
/// limits what is touched; `scroll_region` must be null. While `cancel` (may be null) reads true, drawing stops
/// early. With `demult` the alpha is not premultiplied in the result.
ZDL_API ZDL_Exception ZDL_PDFRasterizerRasterizeToMemory(ZDL_PDFRasterizer rasterizer, ZDL_Page page, uint8_t* buffer,
                                                         int32_t width, int32_t height, int32_t stride,
                                                         int32_t num_comps, bool demult, const ZDL_Matrix2D* device_mtx,
                                                         const ZDL_Rect* clip, const ZDL_Rect* scroll_region,
                                                         const volatile bool* cancel);
/// Makes the buffer of a drawing in progress, on another thread, hold what has been drawn so far.
ZDL_API ZDL_Exception ZDL_PDFRasterizerUpdateBuffer(ZDL_PDFRasterizer rasterizer);
