// Page labels (ISO 32000 12.4.2): the numbering that a reader shows for ranges of pages, kept in the number tree
// under the catalog's /PageLabels, keyed by the index (from 0) of the first page of each range.
//
// A ZDL_PageLabel names its dictionary without owning it. Functions that take it as `ZDL_PageLabel*` leave it as
// it was; the pointer lets a caller keep the label beside the result.
#pragma once

#include "corvan/core.h"

/// The numbering styles of a label's /S, in the order of ISO 32000; `None` has no /S and shows the prefix alone.
ZDL_ENUM(ZDL_PageLabelStyle){
    ZDL_PageLabelStyle_Decimal,         // D: 1, 2, 3
    ZDL_PageLabelStyle_RomanUppercase,  // R: I, II, III
    ZDL_PageLabelStyle_RomanLowercase,  // r: i, ii, iii
    ZDL_PageLabelStyle_AlphaUppercase,  // A: A to Z, then AA to ZZ
    ZDL_PageLabelStyle_AlphaLowercase,  // a: a to z, then aa to zz
    ZDL_PageLabelStyle_None,
};

/// A new label dictionary, an indirect object of `doc` that no page uses until ZDL_PDFDocSetPageLabel; its range
/// is -1 to -1. `start_at` must be at least 1; the prefix may be empty.
ZDL_API ZDL_Exception ZDL_PageLabelCreate(ZDL_PDFDoc doc, ZDL_PageLabelStyle style, ZDL_UString prefix,
                                          int32_t start_at, ZDL_PageLabel* result);
/// The label of the dictionary `l` over pages `first_page` to `last_page`, 1 <= first_page <= last_page.
ZDL_API ZDL_Exception ZDL_PageLabelCreateFromObj(ZDL_Obj l, int32_t first_page, int32_t last_page,
                                                 ZDL_PageLabel* result);
/// Equal when both number the same pages the same way: the same range, and the same style, prefix and start (or
/// both without a dictionary).
ZDL_API ZDL_Exception ZDL_PageLabelCompare(ZDL_PageLabel* l, const ZDL_PageLabel* d, bool* result);
/// True when the label has a dictionary whose entries ISO 32000 allows; false for a null label.
ZDL_API ZDL_Exception ZDL_PageLabelIsValid(const ZDL_PageLabel* l, bool* result);
/// What a reader shows for page `page_num` of the label's range: the prefix, then the number in the label's style.
ZDL_API ZDL_Exception ZDL_PageLabelGetLabelTitle(ZDL_PageLabel* l, int32_t page_num, ZDL_UString* result);
/// Changes the label's dictionary, and so every range that uses it.
ZDL_API ZDL_Exception ZDL_PageLabelSetStyle(ZDL_PageLabel* l, ZDL_PageLabelStyle style);
/// The style of /S; a missing or unknown one reads as None, as readers take it.
ZDL_API ZDL_Exception ZDL_PageLabelGetStyle(const ZDL_PageLabel* l, ZDL_PageLabelStyle* result);
/// The text of /P, empty when there is none.
ZDL_API ZDL_Exception ZDL_PageLabelGetPrefix(const ZDL_PageLabel* l, ZDL_UString* result);
/// An empty prefix removes /P.
ZDL_API ZDL_Exception ZDL_PageLabelSetPrefix(ZDL_PageLabel* l, ZDL_UString prefix);
/// The number of the range's first page, /St; 1 when it is missing or below 1.
ZDL_API ZDL_Exception ZDL_PageLabelGetStart(const ZDL_PageLabel* l, int32_t* result);
/// `start_at` must be at least 1.
ZDL_API ZDL_Exception ZDL_PageLabelSetStart(ZDL_PageLabel* l, int32_t start_at);
ZDL_API ZDL_Exception ZDL_PageLabelGetFirstPageNum(ZDL_PageLabel* l, int32_t* result);
ZDL_API ZDL_Exception ZDL_PageLabelGetLastPageNum(ZDL_PageLabel* l, int32_t* result);
/// The label's dictionary, or null.
ZDL_API ZDL_Exception ZDL_PageLabelGetSDFObj(const ZDL_PageLabel* l, ZDL_Obj* result);

/// The label of the range that holds page `page_num` (from 1); a page that no label numbers, or that the document
/// does not have, gets a label without a dictionary, over -1 to -1.
ZDL_API ZDL_Exception ZDL_PDFDocGetPageLabel(ZDL_PDFDoc doc, int32_t page_num, ZDL_PageLabel* result);
/// Makes `label`'s dictionary number the pages from `page_num` to the start of the next range. An indirect
/// dictionary is referred to, a direct one copied; it must be of `doc`. When no range holds page 1 yet, one of plain
/// decimal numbers is put there, which shows what a reader shows without labels, as ISO 32000 wants a range there.
ZDL_API ZDL_Exception ZDL_PDFDocSetPageLabel(ZDL_PDFDoc doc, int32_t page_num, const ZDL_PageLabel* label);
/// Ends the range that begins at page `page_num`, so that the range before it goes on; it is an error when no range
/// begins there. Ending the range of page 1 while others follow gives page 1 plain decimal numbers; ending the last
/// range removes /PageLabels.
ZDL_API ZDL_Exception ZDL_PDFDocRemovePageLabel(ZDL_PDFDoc doc, int32_t page_num);
