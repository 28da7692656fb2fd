// Redaction: regions of pages whose content is removed from the document, not covered. Text (hidden text and
// text inside forms too), the pixels of images, vector paths and annotations in a region go; what they alone used
// goes from the file, so that no save keeps it. A negative redaction keeps its region and removes the rest.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(Redaction);
ZDL_HANDLE(RedactionAppearance);

/// A region of page `page_num` (from 1) to redact; `text` is what the overlay may show there.
ZDL_API ZDL_Exception ZDL_Redactor_RedactionCreate(int32_t page_num, const ZDL_Rect* bbox, bool negative,
                                                   ZDL_UString text, ZDL_Redaction* result);
ZDL_API ZDL_Exception ZDL_Redactor_RedactionDestroy(ZDL_Redaction auto_dealloc_obj);
ZDL_API ZDL_Exception ZDL_Redactor_RedactionCopy(ZDL_Redaction other, ZDL_Redaction* result);

/// How redacted regions look afterwards. Colours are components 0 to 1 of DeviceRGB (the first three of each
/// colour point). `font` null is Helvetica; the text of a redaction is set in the largest size from
/// `min_font_size` to `max_font_size` (0: no bound) that fits its region. Alignments: 0 left or top, 1 centre,
/// 2 right or bottom. With `show_redacted_content_regions`, the places where content was removed are filled with
/// `redacted_content_color`.
ZDL_API ZDL_Exception ZDL_RedactionAppearanceCreate(
    bool redaction_overlay, ZDL_ColorPt positive_overlay_color, ZDL_ColorPt negative_overlay_color, bool border,
    bool use_overlay_text, ZDL_Font font, double min_font_size, double max_font_size, ZDL_ColorPt text_color,
    int32_t horiz_text_alignment, int32_t vert_text_alignment, bool show_redacted_content_regions,
    ZDL_ColorPt redacted_content_color, ZDL_RedactionAppearance* result);
ZDL_API ZDL_Exception ZDL_RedactionAppearanceDestroy(ZDL_RedactionAppearance appearance);

/// Redacts the regions of `count` redactions of `doc`. Regions are in the page's user space, or with
/// `page_coord_sys` in the page as it is shown (from the crop box's lower-left corner, turned by /Rotate). Several
/// negative redactions of a page keep what lies in all of them, or with `ext_neg_mode` what lies in any. Nothing
/// changes when a redaction is refused: no region, an empty one, or a page that does not exist.
ZDL_API ZDL_Exception ZDL_RedactorRedact(ZDL_PDFDoc doc, const ZDL_Redaction* red_arr, uint32_t count,
                                         ZDL_RedactionAppearance appearance, bool ext_neg_mode, bool page_coord_sys);
