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
/// Destroys the redaction.
ZDL_API ZDL_Exception ZDL_Redactor_RedactionDestroy(ZDL_Redaction auto_dealloc_obj);
/// A new redaction with the same page, region and text.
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
/// Destroys the appearance.
ZDL_API ZDL_Exception ZDL_RedactionAppearanceDestroy(ZDL_RedactionAppearance appearance);

/// Redacts the regions of `count` redactions of `doc`. Regions are in the page's user space, or with
/// `page_coord_sys` in the page as it is shown (from the crop box's lower-left corner, turned by /Rotate). Several
/// negative redactions of a page keep what lies in all of them, or with `ext_neg_mode` what lies in any. Nothing
/// changes when a redaction is refused: no region, an empty one, or a page that does not exist.
ZDL_API ZDL_Exception ZDL_RedactorRedact(ZDL_PDFDoc doc, const ZDL_Redaction* red_arr, uint32_t count,
                                         ZDL_RedactionAppearance appearance, bool ext_neg_mode, bool page_coord_sys);

// Replacing page content: images and text of regions, and template text marked by start and end strings. The
// content stream is rewritten: what is replaced goes from it, and the new image or text is drawn in its place.

ZDL_HANDLE(ContentReplacer);

/// A new replacer without replacements.
ZDL_API ZDL_Exception ZDL_ContentReplacerCreate(ZDL_ContentReplacer* result);
/// Destroys the replacer.
ZDL_API ZDL_Exception ZDL_ContentReplacerDestroy(ZDL_ContentReplacer auto_dealloc_obj);
/// The images that lie in `target_region` (user space) give way to `replacement_image`, an image
/// XObject of the page's document, drawn to fill the region. Other uses of the old image stay as they are.
ZDL_API ZDL_Exception ZDL_ContentReplacer_AddImage(ZDL_ContentReplacer cr, const ZDL_Rect* target_region,
                                                   ZDL_Obj replacement_image);
/// The text in `target_region` gives way to `replacement_text`, set in Helvetica at the size that fits.
ZDL_API ZDL_Exception ZDL_ContentReplacer_AddText(ZDL_ContentReplacer cr, const ZDL_Rect* target_region,
                                                  ZDL_UString replacement_text);
/// Each occurrence of the start string, `template_text` and the end string in the page's text (across the
/// pieces and lines it is drawn in) gives way to `replacement_text`, set on the template's baseline at its size and
/// in its colour: in the template's font where that font of the page shows every character, else in Helvetica.
ZDL_API ZDL_Exception ZDL_ContentReplacer_AddString(ZDL_ContentReplacer cr, ZDL_UString template_text,
                                                    ZDL_UString replacement_text);
/// The strings around templates; "[" and "]" at first. The start string must not be empty.
ZDL_API ZDL_Exception ZDL_ContentReplacer_SetMatchStrings(ZDL_ContentReplacer cr, ZDL_UString start_str,
                                                          ZDL_UString end_str);
/// Applies every replacement to `page`.
ZDL_API ZDL_Exception ZDL_ContentReplacer_Process(ZDL_ContentReplacer cr, ZDL_Page page);
