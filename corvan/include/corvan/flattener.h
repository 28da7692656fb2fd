// The flattener: pages drawn into an image of themselves, so that no transparency is left in them.
//
// The page's content is drawn at the flattener's resolution and replaced by that image; its annotations stay as
// they are. The fast mode leaves alone the pages that use no transparency: no constant opacity below the
// threshold, no soft mask, no blend mode but Normal, no transparency group, no image with a soft mask.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(Flattener);

/// Which pages are drawn as images.
ZDL_ENUM(ZDL_FlattenerMode){
    /// Every page.
    ZDL_FlattenerMode_Simple,
    /// The pages that use transparency.
    ZDL_FlattenerMode_Fast,
};

/// How little transparency makes a page count as transparent in the fast mode: any constant opacity below 1, below
/// 0.99, or only soft masks, blend modes and groups (opacity alone does not count).
ZDL_ENUM(ZDL_FlattenerThreshold){ZDL_FlattenerThreshold_Strict, ZDL_FlattenerThreshold_Default,
                                 ZDL_FlattenerThreshold_Loose};

/// A flattener of 150 dpi, the default threshold, at most 2^26 pixels a page, Flate-compressed pixels (JPEG
/// quality 85 when JPEG is preferred) and no path hinting.
ZDL_API ZDL_Exception ZDL_FlattenerCreate(ZDL_Flattener* result);
ZDL_API ZDL_Exception ZDL_FlattenerDestroy(ZDL_Flattener flattener);
/// From 1 to 2400.
ZDL_API ZDL_Exception ZDL_FlattenerSetDPI(ZDL_Flattener flattener, uint32_t dpi);
ZDL_API ZDL_Exception ZDL_FlattenerSetThreshold(ZDL_Flattener flattener, ZDL_FlattenerThreshold threshold);
/// A page whose image would have more pixels is drawn at the lower resolution that fits; 0 is no limit.
ZDL_API ZDL_Exception ZDL_FlattenerSetMaximumImagePixels(ZDL_Flattener flattener, uint32_t max_pixels);
/// Stores the page images as JPEG, of `quality` from 1 to 100, rather than as Flate-compressed pixels.
ZDL_API ZDL_Exception ZDL_FlattenerSetPreferJPG(ZDL_Flattener flattener, bool jpg);
ZDL_API ZDL_Exception ZDL_FlattenerSetJPGQuality(ZDL_Flattener flattener, uint32_t quality);
/// Fits thin lines to the pixel grid as they are drawn.
ZDL_API ZDL_Exception ZDL_FlattenerSetPathHinting(ZDL_Flattener flattener, bool hinting);
ZDL_API ZDL_Exception ZDL_FlattenerProcess(ZDL_Flattener flattener, ZDL_PDFDoc doc, ZDL_FlattenerMode mode);
ZDL_API ZDL_Exception ZDL_FlattenerProcessPage(ZDL_Flattener flattener, ZDL_Page page, ZDL_FlattenerMode mode);
