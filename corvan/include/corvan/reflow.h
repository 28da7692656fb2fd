// Reflow: the text and pictures of a page as HTML that flows to any width, in reading order.
//
// Paragraphs become <p> elements, with their line-end hyphens joined; runs of one style become <span>s with their
// font family, size, weight, slant and colour (unless the text markup is off). Pictures come as <img> elements with
// their pixels as PNG data, before the paragraph that follows them on the page. Zones, when given, are the parts of
// the page that are reflowed, each a <div> of its own in the order given.
//
// Zones are JSON: an array of rectangles {"x1", "y1", "x2", "y2"} in the page's user space. Annotations are JSON
// too: {"id", "type" (a /Subtype name), "rect": [x1, y1, x2, y2], "quads": [[8 numbers], ...], "contents",
// "color": [r, g, b] (0 to 1)}.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(Reflow);

/// A reflow of the page as it is now; `json_zones` empty is the whole page.
ZDL_API ZDL_Exception ZDL_ConvertCreateReflow(ZDL_Page in_page, ZDL_UString json_zones, ZDL_Reflow* result);
ZDL_API ZDL_Exception ZDL_ReflowDestroy(ZDL_Reflow reflow);
/// The HTML: a whole document, with its own styles and the custom ones.
ZDL_API ZDL_Exception ZDL_ReflowGetHtml(ZDL_Reflow reflow, ZDL_UString* result);
/// The annotation of the page whose /NM is `in_id`, as JSON; an unknown id is an error.
ZDL_API ZDL_Exception ZDL_ReflowGetAnnot(ZDL_Reflow reflow, ZDL_UString in_id, ZDL_UString* result);
/// Changes the annotation of the page named by the JSON's "id", or adds one of its "type" (with a new id when it
/// has none), from the entries the JSON holds; gives the annotation as JSON, as ZDL_ReflowGetAnnot does.
ZDL_API ZDL_Exception ZDL_ReflowSetAnnot(ZDL_Reflow reflow, ZDL_UString in_json, ZDL_UString* result);
/// Pictures in the HTML (true to begin with).
ZDL_API ZDL_Exception ZDL_ReflowSetIncludeImages(ZDL_Reflow reflow, bool include);
/// Styles of the text as <span>s (true to begin with); without, the paragraphs hold plain text.
ZDL_API ZDL_Exception ZDL_ReflowSetHTMLOutputTextMarkup(ZDL_Reflow reflow, bool include);
/// The HTML given when the page has no text and no picture, and when reading it fails.
ZDL_API ZDL_Exception ZDL_ReflowSetMessageWhenNoReflowContent(ZDL_Reflow reflow, ZDL_UString content);
ZDL_API ZDL_Exception ZDL_ReflowSetMessageWhenReflowFailed(ZDL_Reflow reflow, ZDL_UString content);
/// Leaves out pictures that cover most (four fifths) of the page.
ZDL_API ZDL_Exception ZDL_ReflowSetHideBackgroundImages(ZDL_Reflow reflow, bool hide_background_images);
/// Leaves out pictures that text is drawn over, and those under invisible text (text of render mode 3, as scans
/// with recognised text have).
ZDL_API ZDL_Exception ZDL_ReflowSetHideImagesUnderText(ZDL_Reflow reflow, bool hide_images_under_text);
ZDL_API ZDL_Exception ZDL_ReflowSetHideImagesUnderInvisibleText(ZDL_Reflow reflow,
                                                                bool hide_images_under_invisible_text);
/// Leaves the text that lies over a picture out of the paragraphs: it stays part of the picture.
ZDL_API ZDL_Exception ZDL_ReflowSetDoNotReflowTextOverImages(ZDL_Reflow reflow, bool do_not_reflow_text_over_images);
/// One font family for all the text; empty: each run its own.
ZDL_API ZDL_Exception ZDL_ReflowSetFontOverrideName(ZDL_Reflow reflow, ZDL_UString font_family);
/// CSS added after the HTML's own styles.
ZDL_API ZDL_Exception ZDL_ReflowSetCustomStyles(ZDL_Reflow reflow, ZDL_UString styles);
/// Gives each zone's <div> its rectangle, as data-bbox="x1 y1 x2 y2".
ZDL_API ZDL_Exception ZDL_ReflowSetIncludeBBoxForRecognizedZones(ZDL_Reflow reflow, bool include);
