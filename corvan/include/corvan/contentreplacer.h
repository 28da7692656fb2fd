// Replacing page content: images and text of regions, and template text marked by start and end strings. The
// content stream is rewritten: what is replaced goes from it, and the new image or text is drawn in its place.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(ContentReplacer);

ZDL_API ZDL_Exception ZDL_ContentReplacerCreate(ZDL_ContentReplacer* result);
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
