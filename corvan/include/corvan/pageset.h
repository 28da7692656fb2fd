// Page sets: an ordered list of page numbers (from 1) made of single pages and ranges, which the commands that
// work on chosen pages take. A set does not belong to a document; the numbers are checked against one when a
// command uses the set.
#pragma once

#include "corvan/core.h"

/// Which pages of a range count.
ZDL_ENUM(ZDL_PageSetFilter){ZDL_PageSetFilter_All, ZDL_PageSetFilter_Odd, ZDL_PageSetFilter_Even};

/// An empty set.
ZDL_API ZDL_Exception ZDL_PageSetCreate(ZDL_PageSet* page_set);
ZDL_API ZDL_Exception ZDL_PageSetCreateSinglePage(int32_t one_page, ZDL_PageSet* page_set);
/// The pages from `range_start` to `range_end`; a range may run downwards.
ZDL_API ZDL_Exception ZDL_PageSetCreateRange(int32_t range_start, int32_t range_end, ZDL_PageSet* page_set);
ZDL_API ZDL_Exception ZDL_PageSetCreateFilteredRange(int32_t range_start, int32_t range_end, ZDL_PageSetFilter filter,
                                                     ZDL_PageSet* page_set);
ZDL_API ZDL_Exception ZDL_PageSetDestroy(ZDL_PageSet page_set);
/// Adds at the end; a page below 1 or an unknown filter is an error and changes nothing.
ZDL_API ZDL_Exception ZDL_PageSetAddPage(ZDL_PageSet page_set, int32_t one_page);
ZDL_API ZDL_Exception ZDL_PageSetAddRange(ZDL_PageSet page_set, int32_t range_start, int32_t range_end,
                                          ZDL_PageSetFilter filter);
